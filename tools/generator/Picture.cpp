#include "Picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Rows of this struct go to libpng as raw bytes, so it must stay four unpadded 8-bit members in
// this order. Alpha is straight, not premultiplied.
struct Rgba {
    uint8_t r, g, b, a;
};

// A colour of its own for each label: the hue comes from the label's hash.
uint32_t colorFor(const std::string& label) {
    uint32_t h = 2166136261u;
    for (unsigned char c : label)
        h = (h ^ c) * 16777619u;
    // Hue runs from 0 to 359.9 degrees in tenths, saturation from 0.45 to 0.74 and brightness from
    // 0.80 to 0.94, so no label gives a grey or dark fill.
    double hue = (h % 3600) / 10.0, s = 0.45 + (h >> 12) % 30 / 100.0, v = 0.80 + (h >> 20) % 15 / 100.0;
    // HSV to RGB: c and x are the strongest and middle channel's lead over the weakest, and m is
    // added to all three. At hue 90, x is c / 2 and sector 1 gives r = c / 2, g = c.
    double c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    int sector = static_cast<int>(hue / 60) % 6;
    switch (sector) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    auto byte = [&](double t) { return static_cast<uint32_t>(std::lround((t + m) * 255)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Coverage (0..1) of the point (px, py) by an ellipse and by a rounded box, with a one-pixel soft edge.
double inEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    double dx = (px - cx) / rx, dy = (py - cy) / ry;
    double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry); // about pixels outside the edge
    return std::clamp(0.5 - d, 0.0, 1.0);
}

double inRounded(double px, double py, double cx, double cy, double w, double h) {
    double r = std::min({w, h}) * 0.2;
    double qx = std::max(std::fabs(px - cx) - (w / 2 - r), 0.0);
    double qy = std::max(std::fabs(py - cy) - (h / 2 - r), 0.0);
    double d = std::sqrt(qx * qx + qy * qy) - r;
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// Coverage (0..1) of pixel (x, y) by the shape, with a one-pixel soft edge.
double coverage(const PictureLook& s, int x, int y) {
    double w = s.width, h = s.height, px = x + 0.5, py = y + 0.5;
    switch (s.shape) {
    case PictureLook::Shape::Hand: // a fist with the index finger up, pointing
        return std::max(inEllipse(px, py, w * 0.5, h * 0.7, w * 0.45, h * 0.3),
                        inRounded(px, py, w * 0.38, h * 0.32, w * 0.26, h * 0.62));
    case PictureLook::Shape::Eyes: { // two, side by side, as far apart as the picture's quarters
        const double rx = std::min(w * 0.22, h * 0.66);
        return std::max(inEllipse(px, py, w * 0.25, h / 2, rx, h / 2),
                        inEllipse(px, py, w * 0.75, h / 2, rx, h / 2));
    }
    case PictureLook::Shape::Band:
        return 1;
    case PictureLook::Shape::Frame: {
        int border = std::max(4, std::min(s.width, s.height) / 20);
        return x < border || y < border || x >= s.width - border || y >= s.height - border ? 1 : 0;
    }
    case PictureLook::Shape::Ellipse:
        return inEllipse(px, py, w / 2, h / 2, w / 2, h / 2);
    case PictureLook::Shape::Rounded:
        return inRounded(px, py, w / 2, h / 2, w, h);
    }
    return 1;
}

int border(const PictureLook& s) {
    return std::max(1, std::min(s.width, s.height) / 24);
}

// Probes the four points `border` pixels away instead of measuring a second, smaller shape, so the
// edge band follows curves too. Pixels nearer than that to the picture's rim fail the range tests
// first.
bool insideBorder(const PictureLook& s, int x, int y, int border) {
    return x >= border && y >= border && x < s.width - border && y < s.height - border &&
           coverage(s, x - border, y) > 0.5 && coverage(s, x + border, y) > 0.5 &&
           coverage(s, x, y - border) > 0.5 && coverage(s, x, y + border) > 0.5;
}

// Text is never drawn smaller than this (pixels of font size, which are design points at 960 x 640).
constexpr int kSmallestLabel = 14;

// The label as lines that fit `width` at `size` pixels, breaking at spaces; empty when a word is too wide.
std::vector<std::string> wrap(FT_Face face, const std::string& label, int size, int width) {
    // The size stays set on the face after returning; layOut's metrics depend on that.
    FT_Set_Pixel_Sizes(face, 0, size);
    auto measure = [&](const std::string& text) {
        int w = 0;
        // Advances are in 1/64 pixel, hence the shift. A glyph that fails to load adds no width,
        // and drawLabel skips it likewise.
        for (unsigned char c : text)
            if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT)) w += static_cast<int>(face->glyph->advance.x >> 6);
        return w;
    };
    std::vector<std::string> lines;
    std::string line, word;
    // Moves the pending word onto the current line, or onto a new one when the joined text is too
    // wide. An empty line is never pushed: with nothing on the line, joined equals the word, so
    // the second branch cannot be reached. Repeated spaces give an empty word, which is accepted.
    auto place = [&]() {
        if (word.empty()) return true;
        std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width)
            line = joined;
        else if (measure(word) <= width) {
            lines.push_back(line);
            line = word;
        } else
            return false;
        word.clear();
        return true;
    };
    for (char c : label) {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (!place()) return {};
    }
    // The last word has no space after it to trigger its placing.
    if (!place()) return {};
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Where a label goes: `lines` at `size` pixels, across the picture or turned a quarter up its height.
struct LabelLayout {
    int size = 0;
    bool turned = false;
    std::vector<std::string> lines;
};

// The largest layout that fits; size 0 when the label cannot be drawn at kSmallestLabel pixels or more.
// In a strip (the top or the bottom) the label takes at most a third of the height.
LabelLayout layOut(FT_Face face, const PictureLook& s, bool strip) {
    int largest = strip ? std::min(28, static_cast<int>(s.height * 0.2))
                        : std::min(48, static_cast<int>(s.height * 0.45));
    largest = std::max(largest, kSmallestLabel);
    auto fits = [&](int size, int across, int room, bool turned) -> LabelLayout {
        std::vector<std::string> lines = wrap(face, s.label, size, across - 8);
        int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
        int inked = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
        int margin = room >= 40 ? 8 : 0; // clear of the border, where there is room for one
        if (lines.empty() || static_cast<int>(lines.size() - 1) * lineHeight + inked > room - margin)
            return {};
        return {size, turned, lines};
    };
    for (int size = largest; size >= kSmallestLabel; --size)
        if (auto l = fits(size, s.width, strip ? s.height / 3 : s.height, false); l.size) return l;
    if (s.height * 2 > s.width * 3) // a tall, narrow thing (a pencil, a knife): the label runs up it
        for (int size = std::min(largest, s.width - 2); size >= kSmallestLabel; --size)
            if (auto l = fits(size, s.height, s.width, true); l.size) return l;
    return {};
}

// The face must go before the library that owns it; the null checks cover a start that got only
// part of the way.
struct FtLibrary {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~FtLibrary() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

LabelPlace placeOf(const PictureLook& s) {
    if (s.place) return *s.place;
    // Large pictures carry children on top of their middle: their label goes along the bottom edge.
    return s.labelAtBottom || s.height > 160 ? LabelPlace::Bottom : LabelPlace::Middle;
}

// The label set out on an upright strip (the picture itself, or the picture turned a quarter): its
// lines, their pen positions and the top of the block; `layout.size` is 0 when it does not fit.
struct Arranged {
    LabelLayout layout;
    int stripW = 0, stripH = 0;
    int top = 0, ascent = 0, lineHeight = 0, block = 0;
    std::vector<int> penX, widths;
};

Arranged arrange(FT_Face face, const PictureLook& s) {
    Arranged a;
    const LabelPlace place = placeOf(s);
    a.layout = layOut(face, s, place != LabelPlace::Middle);
    if (!a.layout.size) return a;
    FT_Set_Pixel_Sizes(face, 0, a.layout.size);
    a.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    a.lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    a.stripW = a.layout.turned ? s.height : s.width;
    a.stripH = a.layout.turned ? s.width : s.height;
    a.block = static_cast<int>(a.layout.lines.size()) * a.lineHeight - (a.lineHeight - a.ascent - descent);
    // Clear of the picture's border.
    const int edge = std::max(6 + border(s), a.stripH / 40);
    a.top = a.layout.turned || place == LabelPlace::Middle || place == LabelPlace::Small
                ? (a.stripH - a.block) / 2
            : place == LabelPlace::Bottom ? a.stripH - edge - a.block
                                          : edge;
    for (const std::string& line : a.layout.lines) {
        int width = 0;
        for (unsigned char c : line)
            if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT))
                width += static_cast<int>(face->glyph->advance.x >> 6);
        a.widths.push_back(width);
        a.penX.push_back((a.stripW - width) / 2);
    }
    return a;
}

bool openFont(FtLibrary& ft, const std::string& font) {
    return !FT_Init_FreeType(&ft.lib) && !FT_New_Face(ft.lib, font.c_str(), 0, &ft.face);
}

// Draws `label` where it is placed, as large as fits, never smaller than kSmallestLabel pixels; a label
// that cannot fit is left out and reported in `note`.
bool drawLabel(std::vector<Rgba>& px, const PictureLook& s, Rgba ink, const std::string& font,
               std::string& error, std::string& note) {
    if (s.label.empty()) return true;
    FtLibrary ft;
    if (!openFont(ft, font)) {
        error = "cannot open the font " + font;
        return false;
    }
    const Arranged a = arrange(ft.face, s);
    if (!a.layout.size) {
        note = "label '" + s.label + "' does not fit " + std::to_string(s.width) + " x " +
               std::to_string(s.height) + " at " + std::to_string(kSmallestLabel) +
               " px; it is left out (give a shorter label, or \"\" for none)";
        return true;
    }
    for (size_t i = 0; i < a.layout.lines.size(); ++i) {
        const std::string& line = a.layout.lines[i];
        int penX = a.penX[i];
        int baseline = a.top + a.ascent + static_cast<int>(i) * a.lineHeight;
        for (unsigned char c : line) {
            if (FT_Load_Char(ft.face, c, FT_LOAD_RENDER)) continue;
            FT_GlyphSlot g = ft.face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    int u = penX + g->bitmap_left + static_cast<int>(col);
                    int v = baseline - g->bitmap_top + static_cast<int>(row);
                    if (u < 0 || v < 0 || u >= a.stripW || v >= a.stripH) continue;
                    // Turned text reads from the bottom up.
                    int x = a.layout.turned ? v : u, y = a.layout.turned ? s.height - 1 - u : v;
                    double alpha = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0;
                    Rgba& p = px[static_cast<size_t>(y) * s.width + x];
                    p.r = static_cast<uint8_t>(p.r + (ink.r - p.r) * alpha);
                    p.g = static_cast<uint8_t>(p.g + (ink.g - p.g) * alpha);
                    p.b = static_cast<uint8_t>(p.b + (ink.b - p.b) * alpha);
                    p.a = static_cast<uint8_t>(std::max<double>(p.a, 255 * alpha));
                }
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }
    return true;
}

} // namespace

std::vector<LabelPlace> labelPlaces(const PictureLook& look) {
    const LabelPlace usual = placeOf(look);
    std::vector<LabelPlace> out = {usual};
    for (LabelPlace p : {LabelPlace::Middle, LabelPlace::Bottom, LabelPlace::Top, LabelPlace::Small})
        if (p != usual) out.push_back(p);
    return out;
}

std::optional<rt::Rect> labelBox(const PictureLook& s, const std::string& fontFile) {
    if (s.label.empty()) return std::nullopt;
    FtLibrary ft;
    if (!openFont(ft, fontFile)) return std::nullopt;
    const Arranged a = arrange(ft.face, s);
    if (!a.layout.size) return std::nullopt;
    int left = a.stripW, right = 0;
    for (size_t i = 0; i < a.penX.size(); ++i) {
        left = std::min(left, a.penX[i]);
        right = std::max(right, a.penX[i] + a.widths[i]);
    }
    const auto f = [](int v) { return static_cast<float>(v); };
    if (!a.layout.turned) return rt::Rect{f(left), f(a.top), f(right - left), f(a.block)};
    // Turned a quarter: along the strip is up the picture, across it is along.
    return rt::Rect{f(a.top), f(s.height - right), f(a.block), f(right - left)};
}

bool writePicture(const PictureLook& s, const std::string& fontFile, const std::string& path,
                  std::string& error, std::string& note) {
    if (s.width <= 0 || s.height <= 0 || s.width > 4096 || s.height > 4096) {
        error = "picture size must be 1 to 4096 pixels each way";
        return false;
    }
    uint32_t rgb = s.color.value_or(colorFor(s.label));
    Rgba fill{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
              255};
    Rgba edge{static_cast<uint8_t>(fill.r * 0.6), static_cast<uint8_t>(fill.g * 0.6),
              static_cast<uint8_t>(fill.b * 0.6), 255};
    double luminance = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
    Rgba ink = luminance > 140 ? Rgba{20, 20, 20, 255} : Rgba{250, 250, 250, 255};

    std::vector<Rgba> px(static_cast<size_t>(s.width) * s.height);
    const int edgeWidth = border(s);
    bool framed = s.shape != PictureLook::Shape::Band && s.shape != PictureLook::Shape::Frame &&
                  std::min(s.width, s.height) >= 16;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            double a = coverage(s, x, y);
            Rgba c = framed && !insideBorder(s, x, y, edgeWidth) ? edge : fill;
            c.a = static_cast<uint8_t>(std::lround(255 * a));
            px[static_cast<size_t>(y) * s.width + x] = c;
        }
    if (!drawLabel(px, s, ink, fontFile, error, note)) return false;

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "libpng failed on " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&px[static_cast<size_t>(y) * s.width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}
