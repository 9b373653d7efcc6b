/*
 * Paints thick lines into an RGBA pixel buffer by stamping overlapping round dots along them.
 * markBox and markArrow only choose the end points; stroked() draws the whole shape twice, wide
 * and dark first, then narrower in yellow, so the edge of one line never cuts across the mark of
 * another. Pixels outside the picture are dropped in put(), so shapes may hang over its borders.
 */
#include "ShotMarks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kMark[3] = {255, 230, 0};
constexpr uint8_t kEdge[3] = {20, 20, 20};

// Checks only width and height, so `rgba` must hold width * height * 4 bytes. In a shot 100 wide,
// pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
void put(ShotPixels& shot, int x, int y, const uint8_t (&colour)[3]) {
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return;
    uint8_t* p = shot.rgba.data() + (static_cast<size_t>(y) * shot.width + x) * 4;
    p[0] = colour[0], p[1] = colour[1], p[2] = colour[2], p[3] = 255;
}

// A round dot of `radius`, so that lines of dots have round ends and joints.
void dot(ShotPixels& shot, rt::Vec2 at, float radius, const uint8_t (&colour)[3]) {
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (static_cast<float>(dx * dx + dy * dy) <= radius * radius)
                put(shot, static_cast<int>(std::lround(at.x)) + dx, static_cast<int>(std::lround(at.y)) + dy,
                    colour);
}

void line(ShotPixels& shot, rt::Vec2 a, rt::Vec2 b, float radius, const uint8_t (&colour)[3]) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Dots lie at most a pixel apart; the minimum of 1 avoids dividing by zero when both ends
    // coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        dot(shot, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, radius, colour);
    }
}

// Each stroke twice: the dark edge, then the mark over it.
template <class Draw> void stroked(int thickness, Draw draw) {
    // A thickness of 4 gives a mark of radius 2 over an edge of radius 3.5.
    const float mark = static_cast<float>(thickness) / 2;
    draw(mark + 1.5f, kEdge);
    draw(mark, kMark);
}

} // namespace

void markBox(ShotPixels& shot, rt::Rect box, int thickness) {
    const rt::Vec2 corners[] = {{box.minX(), box.minY()},
                                {box.maxX(), box.minY()},
                                {box.maxX(), box.maxY()},
                                {box.minX(), box.maxY()}};
    stroked(thickness, [&](float radius, const uint8_t(&colour)[3]) {
        for (int i = 0; i < 4; ++i)
            line(shot, corners[i], corners[(i + 1) % 4], radius, colour);
    });
}

void markArrow(ShotPixels& shot, rt::Vec2 from, rt::Vec2 to, int thickness) {
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Too short to have a direction; dividing by a zero length would also spoil the points.
    if (length < 1) return;
    const rt::Vec2 along{(to.x - from.x) / length, (to.y - from.y) / length};
    // An arrow 40 long gets a head of 20, a long one stops at 28.
    const float head = std::min(28.0f, length / 2);
    auto wing = [&](float side) {
        return rt::Vec2{to.x - along.x * head - along.y * head * 0.6f * side,
                        to.y - along.y * head + along.x * head * 0.6f * side};
    };
    stroked(thickness, [&](float radius, const uint8_t(&colour)[3]) {
        line(shot, from, to, radius, colour);
        line(shot, to, wing(1), radius, colour);
        line(shot, to, wing(-1), radius, colour);
    });
}
