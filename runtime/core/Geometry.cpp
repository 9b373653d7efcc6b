/*
 * Computes bounding rectangles, and combines and inverts affine transforms.
 */
#include "core/Geometry.h"

#include <algorithm>

namespace rt {

Rect Rect::unionWith(const Rect& r) const {
    // An empty rectangle still counts through its origin, which the result is stretched to reach.
    float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                 apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    // Rotation can swap or flip corners, so all four are compared: a quarter turn (a=0, b=1, c=-1,
    // d=0) takes {0, 0, 2, 1} to {-1, 0, 1, 2}.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::concat(const AffineTransform& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; identity is returned instead.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace rt
