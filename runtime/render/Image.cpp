/*
 * Moves pixels between PNG data and RGBA byte buffers through libpng's simplified API, and
 * prepares those buffers for drawing. Each reader goes through beginRead, which parses the header;
 * the full decoders go on to finishRead for the pixels, while the size query stops there. Failures
 * come back as text, taken from libpng's message or from the file writer.
 */
#include "render/Image.h"

#include "platform/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace rt {

namespace {

// Begins reading the file at `path`, or the bytes `png` when there is no path.
bool beginRead(png_image& image, const char* path, std::string_view png, std::string& error) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    bool begun = path ? png_image_begin_read_from_file(&image, path)
                      : png_image_begin_read_from_memory(&image, png.data(), png.size());
    if (!begun) error = image.message;
    return begun;
}

// Needs an image that beginRead has opened. The format is set before PNG_IMAGE_SIZE, which derives
// the bytes per pixel from it. On failure `out` is emptied, so no half-decoded picture is left in
// it.
bool finishRead(png_image& image, Image& out, std::string& error) {
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        out = {};
        return false;
    }
    return true;
}

} // namespace

bool readPng(const std::string& path, Image& out, std::string& error) {
    png_image image;
    return beginRead(image, path.c_str(), {}, error) && finishRead(image, out, error);
}

bool decodePng(std::string_view png, Image& out, std::string& error) {
    png_image image;
    return beginRead(image, nullptr, png, error) && finishRead(image, out, error);
}

bool readPngSize(std::string_view png, int& width, int& height, std::string& error) {
    png_image image;
    if (!beginRead(image, nullptr, png, error)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // Without finishRead, the read state libpng allocated in beginRead has to be released here.
    png_image_free(&image);
    return true;
}

// Adding 127 before dividing rounds to the nearest value: colour 200 at alpha 128 gives 25727 /
// 255 = 100. Alpha itself is kept, so a second call would darken translucent pixels again.
void premultiplyAlpha(Image& image) {
    uint8_t* p = image.rgba.data();
    for (size_t i = 0, n = image.rgba.size(); i < n; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        p[i] = static_cast<uint8_t>((p[i] * a + 127) / 255);
        p[i + 1] = static_cast<uint8_t>((p[i + 1] * a + 127) / 255);
        p[i + 2] = static_cast<uint8_t>((p[i + 2] * a + 127) / 255);
    }
}

std::vector<uint8_t> withRepeatedEdges(const uint8_t* rgba, int width, int height, int border) {
    int outWidth = width + 2 * border;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * (height + 2 * border) * 4);
    uint8_t* to = out.data();
    for (int y = -border; y < height + border; ++y) {
        // Rows outside the picture clamp to the first or last one, which also fills the corners.
        // Width and height must be at least 1.
        const uint8_t* row = rgba + static_cast<size_t>(std::clamp(y, 0, height - 1)) * width * 4;
        for (int x = -border; x < 0; ++x, to += 4)
            std::memcpy(to, row, 4);
        std::memcpy(to, row, static_cast<size_t>(width) * 4);
        to += static_cast<size_t>(width) * 4;
        for (int x = 0; x < border; ++x, to += 4)
            std::memcpy(to, row + static_cast<size_t>(width - 1) * 4, 4);
    }
    return out;
}

std::string writePng(const std::string& path, int width, int height, const uint8_t* rgba, bool bottomUp) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_int_32 stride = width * 4;
    // A negative stride tells libpng the rows are stored bottom first.
    if (bottomUp) stride = -stride;
    // With no buffer, the first call only reports the size needed; the second encodes into a
    // string of that size and updates `size` to the bytes written.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, stride, nullptr))
        return std::string("cannot encode the picture: ") + image.message;
    std::string png(size, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba, stride, nullptr))
        return std::string("cannot encode the picture: ") + image.message;
    png.resize(size);
    std::string error = FileUtils::writeFileAtomically(path, png);
    return error.empty() ? error : "cannot write " + path + ": " + error;
}

} // namespace rt
