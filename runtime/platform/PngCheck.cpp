/*
 * Judges a picture file by tests of rising cost: its byte count, the size its header claims, then
 * a full decode whose pixels are thrown away. libpng reports errors by jumping out of the decode,
 * so the message travels in a struct owned by the caller. The verdict is a reason in words, with
 * an empty string for a file that passed.
 */
#include "platform/PngCheck.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rt {

namespace {

struct PngErrorText {
    char text[160] = {};
};

// libpng requires that an error handler never return, so the message is copied first and control
// then jumps to the setjmp in decodeWholeFile. Text beyond 159 characters is cut.
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Plain C-style body: nothing with a destructor lives across the setjmp.
bool decodeWholeFile(std::FILE* file, const PngLimits& limits, PngErrorText& error) {
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::snprintf(error.text, sizeof error.text, "no PNG signature");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(error.text, sizeof error.text, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Assigned after setjmp, so it must be volatile for its value to be defined after a jump back;
    // null tells the cleanup that there is no row to free.
    png_bytep volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        if (row) png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!info) png_error(png, "libpng could not start");
    png_init_io(png, file);
    // The 8 signature bytes are already consumed; without this call libpng would expect them
    // again.
    png_set_sig_bytes(png, sizeof signature);
    png_read_info(png, info);
    // Must precede png_read_update_info. An interlaced picture gives 7 passes, any other gives 1,
    // and each pass walks the full height.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row, nullptr);
    // Reads on through the end chunk, so damage after the last row is found too.
    png_read_end(png, nullptr);
    png_free(png, row);
    row = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool readPngFileSize(const std::string& path, int64_t& width, int64_t& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return true;
}

std::string pictureSizeProblem(int64_t width, int64_t height, int maxSide) {
    if (width <= 0 || height <= 0) return "a picture without pixels";
    // The limit itself passes: with maxSide 4096, 4096 x 4096 is accepted and 4097 x 10 is
    // refused.
    if (width <= maxSide && height <= maxSide) return {};
    return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
           std::to_string(maxSide) + " a side";
}

std::string checkPngFile(const std::string& path, const PngLimits& limits) {
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read " + path;
    if (size > limits.maxFileBytes)
        return "file of " + std::to_string(size) + " bytes, more than " + std::to_string(limits.maxFileBytes);
    int64_t width = 0, height = 0;
    // An unreadable header is not reported here; the decode below supplies the reason.
    if (readPngFileSize(path, width, height))
        if (std::string problem = pictureSizeProblem(width, height, limits.maxSide); !problem.empty())
            return problem;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot read " + path;
    PngErrorText error;
    bool ok = decodeWholeFile(file, limits, error);
    std::fclose(file);
    return ok ? std::string() : std::string("not a valid PNG picture: ") + error.text;
}

} // namespace rt
