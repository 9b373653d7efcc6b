/*
 * Flattens a scene description into a list of sprites in draw order, then tells whether a label on
 * one of them would be covered or crowded. The walk goes depth first, carrying the transform and
 * visibility of the parents down, and replaces file nodes by the scenes they name. A sprite's
 * place in the list is its draw order, so the test reads "above" from it. The test works in the
 * labelled sprite's own space, and the caller supplies the labels placed so far.
 */
#include "SceneLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sceneLayout {

namespace {

struct Walker {
    const NestedFiles& nested;
    std::vector<Sprite> out;
    std::vector<std::string> files; // nested files being walked, against cycles

    // The node's own values over those of the nested root it stands for, as loading merges them.
    static rt::NodeDescription merged(const rt::NodeDescription& node, const rt::NodeDescription& root) {
        // Kind, picture and children come from the nested root; children of the node itself are
        // not carried over.
        rt::NodeDescription m = root;
        m.name = node.name;
        if (node.position) m.position = node.position;
        if (node.anchor) m.anchor = node.anchor;
        if (node.scale) m.scale = node.scale;
        if (node.size) m.size = node.size;
        if (node.rotation) m.rotation = node.rotation;
        if (node.zOrder) m.zOrder = node.zOrder;
        if (node.visible) m.visible = node.visible;
        if (node.opacity) m.opacity = node.opacity;
        return m;
    }

    // Puts the anchor point at the node's position: with size 100x40, anchor 0.5, scale 2 and
    // position (10, 20), the pivot is (50, 20) and the translation (-90, -20), so the pivot lands
    // on (10, 20).
    static rt::AffineTransform toParent(const rt::NodeDescription& n) {
        const bool centred = n.kind == rt::NodeKind::Sprite || n.kind == rt::NodeKind::Button ||
                             n.kind == rt::NodeKind::Particle;
        const rt::Vec2 anchor = n.anchor.value_or(centred ? rt::Vec2{0.5f, 0.5f} : rt::Vec2{0, 0});
        const rt::Size size = n.size.value_or(rt::Size{0, 0});
        const rt::Vec2 scale = n.scale.value_or(rt::Vec2{1, 1});
        const rt::Vec2 at = n.position.value_or(rt::Vec2{0, 0});
        // Negated because y points up here and positive rotation turns clockwise: 90 degrees sends
        // the x axis to (0, -1).
        const float rad = -n.rotation.value_or(0.0f) * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const rt::Vec2 pivot{anchor.x * size.width, anchor.y * size.height};
        rt::AffineTransform t;
        t.a = cs * scale.x;
        t.b = sn * scale.x;
        t.c = -sn * scale.y;
        t.d = cs * scale.y;
        t.tx = at.x - (t.a * pivot.x + t.c * pivot.y);
        t.ty = at.y - (t.b * pivot.x + t.d * pivot.y);
        return t;
    }

    void walk(const rt::NodeDescription& given, const std::string& path, const rt::AffineTransform& parent,
              bool parentShown) {
        rt::NodeDescription node = given;
        bool pushed = false;
        if (node.kind == rt::NodeKind::File) {
            const rt::SceneDescription* file = nested ? nested(node.file) : nullptr;
            // Returning before the push keeps the stack balanced. Only files still being walked
            // are refused, so siblings may show the same file.
            if (!file || std::find(files.begin(), files.end(), node.file) != files.end()) return;
            files.push_back(node.file);
            pushed = true;
            node = merged(given, file->root);
        }
        const rt::AffineTransform world = parent.concat(toParent(node));
        const rt::Vec2 scale = node.scale.value_or(rt::Vec2{1, 1});
        // Hidden nodes are still walked and listed, merely marked, and everything beneath them is
        // marked hidden too.
        const bool shown = parentShown && node.visible.value_or(true) && node.opacity.value_or(255) > 0 &&
                           scale.x != 0 && scale.y != 0;
        // Children below zero draw before the node, the others after it; among equals, in child order.
        std::vector<const rt::NodeDescription*> children;
        for (const auto& c : node.children)
            children.push_back(&c);
        std::stable_sort(children.begin(), children.end(),
                         [](auto* a, auto* b) { return a->zOrder.value_or(0) < b->zOrder.value_or(0); });
        auto childPath = [&](const rt::NodeDescription& c) {
            return path.empty() ? c.name : path + "/" + c.name;
        };
        size_t i = 0;
        // The index carries over to the second loop: z orders 1, -1, 0 give -1, the node itself,
        // 0, 1.
        for (; i < children.size() && children[i]->zOrder.value_or(0) < 0; ++i)
            walk(*children[i], childPath(*children[i]), world, shown);
        if (!node.picture.empty())
            out.push_back({.path = path,
                           .picture = node.picture,
                           .size = node.size.value_or(rt::Size{64, 64}),
                           .toScene = world,
                           .shown = shown,
                           .order = out.size()});
        for (; i < children.size(); ++i)
            walk(*children[i], childPath(*children[i]), world, shown);
        if (pushed) files.pop_back();
    }
};

} // namespace

std::vector<Sprite> layOut(const rt::SceneDescription& scene, const NestedFiles& nested) {
    Walker w{nested, {}, {}};
    w.walk(scene.root, "", rt::AffineTransform::identity(), true);
    return std::move(w.out);
}

namespace {
constexpr float kClearance = 2; // points between a label and what would crowd it

// The comparison is strict: a box ending at 10 is near one starting at 11.9, but not one starting
// at 12.
bool near(const rt::Rect& a, const rt::Rect& b) {
    return a.minX() < b.maxX() + kClearance && b.minX() < a.maxX() + kClearance &&
           a.minY() < b.maxY() + kClearance && b.minY() < a.maxY() + kClearance;
}
} // namespace

// Reports the first blocker in list order, with true when a picture covers the label and false
// when another label crowds it.
Blocked labelBlockedBy(const std::vector<Sprite>& sprites, size_t i, const Label& label,
                       const std::function<const Label*(size_t)>& labelOf) {
    const Sprite& self = sprites[i];
    const rt::AffineTransform toSelf = self.toScene.inverse();
    for (size_t k = 0; k < sprites.size(); ++k) {
        if (k == i) continue;
        const Sprite& other = sprites[k];
        const rt::AffineTransform otherToSelf = toSelf.concat(other.toScene);
        if (self.shown && other.shown && other.order > self.order &&
            near(label.box, otherToSelf.apply(rt::Rect{0, 0, other.size.width, other.size.height})))
            return {static_cast<int>(k), true};
        if (!self.shown && !other.shown) continue; // alternatives, often: the house shapes, the board's items
        // Labels not placed yet block nothing, so those placed earlier keep their spot.
        const Label* theirs = labelOf(k);
        if (!theirs) continue;
        const rt::Rect there = otherToSelf.apply(theirs->box);
        // Equal texts whose lower corners differ by less than one unit read as one label, so they
        // don't clash.
        const bool same = theirs->text == label.text && std::abs(there.minX() - label.box.minX()) < 1 &&
                          std::abs(there.minY() - label.box.minY()) < 1;
        if (!same && near(label.box, there)) return {static_cast<int>(k), false};
    }
    return {};
}

} // namespace sceneLayout
