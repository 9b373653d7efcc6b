// A node that draws filled shapes in its own space: convex polygons and rectangles, in the order they were
// added, until cleared.
#pragma once

#include "render/RenderQueue.h"
#include "scene/Node.h"

#include <memory>
#include <vector>

namespace rt {

class DrawNode : public Node {
public:
    static std::unique_ptr<DrawNode> create() { return std::make_unique<DrawNode>(); }

    // A filled convex polygon (points in order, either winding); fewer than three points draw nothing.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill);
    // A filled axis-aligned rectangle between two opposite corners.
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F fill);
    void clear() { triangles_.clear(); }
    bool isEmpty() const { return triangles_.empty(); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) override;

private:
    struct Corner {
        Vec2 p;
        Color4F c;
    };
    std::vector<Corner> triangles_; // three corners a triangle
    std::vector<Vertex> scratch_;
    BlendFunc blend_ = BlendFunc::kPremultiplied;
};

} // namespace rt
