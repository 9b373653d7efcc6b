/*
 * Collects filled shapes as coloured triangles in the node's own space and queues them on each
 * draw. The stored corners stay untouched; draw() writes transformed, tinted copies to scratch_,
 * so moving or fading the node needs no rebuilding.
 */
#include "scene/DrawNode.h"

#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace rt {

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill) {
    if (points.size() < 3) return;
    // A fan from the first point covers a convex polygon exactly.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // n points give n - 2 triangles: five points add three, or nine corners.
        triangles_.push_back({points[0], fill});
        triangles_.push_back({points[i], fill});
        triangles_.push_back({points[i + 1], fill});
    }
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F fill) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, fill);
}

void DrawNode::draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) {
    if (triangles_.empty() || opacity == 0) return;
    // Clamped first, as a float outside 0..255 does not convert reliably to a byte. 0.5 becomes
    // 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    float o = opacity / 255.f;
    scratch_.clear();
    for (const Corner& k : triangles_) {
        Vec2 p = world.apply(k.p);
        float a = k.c.a * o;
        // Premultiplied, tinted by the node's displayed colour.
        scratch_.push_back({p.x, p.y, byte(k.c.r * a * color.r / 255.f), byte(k.c.g * a * color.g / 255.f),
                            byte(k.c.b * a * color.b / 255.f), byte(a), 0.5f, 0.5f});
    }
    // The bare pointers stay valid because static shared pointers own both objects.
    queue.addTriangles(getGlobalZOrder(), {Texture::white().get(), ShaderProgram::standard().get(), blend_},
                       scratch_);
}

} // namespace rt
