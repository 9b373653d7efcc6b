// Checks that a file on disk is a whole, valid PNG picture before anything uses it: the signature, every
// chunk's CRC and all image data are read with libpng (row by row, so a huge picture costs one row of
// memory). Safe to call on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// The largest picture side the game loads, whatever the renderer could take: a picture's pixels are decoded
// whole into memory, and a phone has little of it.
constexpr int kMaxPictureSide = 4096;

// Why a picture of `width` x `height` pixels is refused before it is decoded, in words for the log; empty
// when it is not. `maxSide`: the smaller of kMaxPictureSide and the renderer's texture limit. The one rule of
// the texture cache, the downloader and the pack checker.
std::string pictureSizeProblem(int64_t width, int64_t height, int maxSide = kMaxPictureSide);

// The size the PNG header of `path` claims, read before anything is decoded; false when it has none.
bool readPngFileSize(const std::string& path, int64_t& width, int64_t& height);

struct PngLimits {
    size_t maxFileBytes = 8 * 1024 * 1024;
    int maxSide = kMaxPictureSide;
};

// Empty when `path` holds a PNG within the limits (its size by pictureSizeProblem, read from its header
// before anything is decoded); otherwise what is wrong with it.
std::string checkPngFile(const std::string& path, const PngLimits& limits = {});

} // namespace rt
