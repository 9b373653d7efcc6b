#include "render/OpaqueArea.h"

#include <algorithm>

namespace rt {

namespace {

// Rectangles beyond the first with fewer texels than this (after shrinking) hide too little to be worth
// drawing apart.
constexpr int64_t kSmallestRect = 32 * 32;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t area() const { return int64_t(x1 - x0) * (y1 - y0); }
};

// The largest rectangle of texels marked in `solid` (one byte a texel, rows top first), by the histogram of
// solid texels above each one, row after row.
Box largestSolid(const std::vector<uint8_t>& solid, int width, int height) {
    Box best;
    std::vector<int> heights(static_cast<size_t>(width) + 1, 0); // the last one stays 0: it empties the stack
    std::vector<int> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            heights[x] = solid[static_cast<size_t>(y) * width + x] ? heights[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                int h = heights[stack.back()];
                stack.pop_back();
                int left = stack.empty() ? 0 : stack.back() + 1;
                if (int64_t(h) * (x - left) > best.area()) best = {left, y + 1 - h, x, y + 1};
            }
            stack.push_back(x);
        }
    }
    return best;
}

} // namespace

std::vector<Rect> opaqueArea(const uint8_t* rgba, int rowBytes, int width, int height) {
    std::vector<Rect> rects;
    if (!rgba || width <= 0 || height <= 0) return rects;
    std::vector<uint8_t> solid(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            solid[static_cast<size_t>(y) * width + x] =
                rgba[static_cast<size_t>(y) * rowBytes + x * 4 + 3] == 255;
    for (int i = 0; i < kMaxOpaqueRects; ++i) {
        Box b = largestSolid(solid, width, height);
        if (b.area() == 0) break;
        for (int y = b.y0; y < b.y1; ++y)
            std::fill_n(solid.begin() + static_cast<std::ptrdiff_t>(y) * width + b.x0, b.x1 - b.x0, 0);
        // Bilinear sampling reads half a texel beyond a pixel's centre: one texel in from a side that may
        // border transparency.
        Box inner{b.x0 > 0 ? b.x0 + 1 : 0, b.y0 > 0 ? b.y0 + 1 : 0, b.x1 < width ? b.x1 - 1 : width,
                  b.y1 < height ? b.y1 - 1 : height};
        if (inner.x1 <= inner.x0 || inner.y1 <= inner.y0 || (i > 0 && inner.area() < kSmallestRect)) break;
        rects.push_back(Rect{static_cast<float>(inner.x0), static_cast<float>(inner.y0),
                             static_cast<float>(inner.x1 - inner.x0),
                             static_cast<float>(inner.y1 - inner.y0)});
    }
    return rects;
}

} // namespace rt
