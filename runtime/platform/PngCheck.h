// Checks that a file on disk is a whole, valid PNG picture before anything uses it: the signature, every
// chunk's CRC and all image data are read with libpng (row by row, so a huge picture costs one row of
// memory). Safe to call on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

struct PngLimits {
    size_t maxFileBytes = 8 * 1024 * 1024;
    uint32_t maxWidth = 4096;
    uint32_t maxHeight = 4096;
};

// Empty when `path` holds a PNG within the limits; otherwise what is wrong with it.
std::string checkPngFile(const std::string& path, const PngLimits& limits = {});

} // namespace rt
