// Points, sizes, rectangles, colours and 2D affine transforms in design space.
#pragma once

#include <cmath>
#include <cstdint>

namespace rt {

// A point or an offset, passed by value. Equality compares the floats exactly, so results of
// different calculations may differ by rounding.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// An origin and a size, with the far edges computed on demand. The tests below expect width and
// height not to be negative, since minX() would otherwise exceed maxX().
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    constexpr Vec2 center() const { return {midX(), midY()}; }
    // Edges count as inside, as touch tests expect.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Looks for a gap on either axis and negates the answer. Touching edges count as meeting: x
    // ranges 0..10 and 10..20 intersect, because 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& r) const;
    constexpr bool operator==(const Rect&) const = default;
};

// Eight bits a channel without alpha; the default is white.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};
inline constexpr Color3B kWhite{255, 255, 255};

// As Color3B with alpha added; the default is opaque white.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Colour with alpha, 0..1 a channel (straight alpha).
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults leave points unchanged, which is why identity() can return an empty
    // initializer.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    // With a = d = 2, b = c = 0, tx = 5 and ty = 0, the point (3, 4) becomes (2*3 + 5, 2*4) = (11,
    // 8): scaling comes before the translation.
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect apply(const Rect& r) const; // bounding box of the transformed rectangle
    // this applied after `inner`: result(p) == this->apply(inner.apply(p))
    AffineTransform concat(const AffineTransform& inner) const;
    // Undoes apply() up to float rounding. When a*d - b*c is exactly zero the result is identity,
    // so a caller that must tell the two apart has to check the determinant itself.
    AffineTransform inverse() const;
};

} // namespace rt
