// PNG files in and out (libpng). Pixels are RGBA, 8 bits a channel, rows top first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, straight (not premultiplied) alpha
};

// Decodes any PNG libpng understands into RGBA; false with a short reason in `error` otherwise.
bool readPng(const std::string& path, Image& out, std::string& error);
// The same for the bytes of a PNG file held in memory.
bool decodePng(std::string_view png, Image& out, std::string& error);
// Reads only the header of the PNG in `png`: its size, and whether it is a PNG at all (false with a reason).
bool readPngSize(std::string_view png, int& width, int& height, std::string& error);
// Multiplies the colour channels by alpha, as the renderer's blending expects.
void premultiplyAlpha(Image& image);
// The `width` x `height` pixels at `rgba` inside a frame of their own edge pixels repeated `border` pixels
// outwards: (width + 2 border) x (height + 2 border) pixels. On a shared page, smooth sampling at the
// picture's edges then reads what it would read at the edges of a texture of its own.
std::vector<uint8_t> withRepeatedEdges(const uint8_t* rgba, int width, int height, int border);
// Writes `rgba` (rows top first, or bottom first when `bottomUp`) as a PNG file, atomically: a kill or a full
// disk at any moment leaves the old file or the whole new one. Empty when written; otherwise why not.
std::string writePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp);

} // namespace rt
