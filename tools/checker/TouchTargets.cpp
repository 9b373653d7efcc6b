/*
 * Works in two passes that feed one Checker. The first goes over the activity rows: it measures
 * each row's frame buttons, compares them with one another and indexes the row by its scene file.
 * The second goes over the manifests: it builds each scene file that declares touches, turns the
 * declared nodes and pictures into boxes in that scene's space, then checks their sizes, their
 * gaps to each other and their gaps to the frame buttons of the row found in the index. Nothing
 * stops at a finding; each adds a warning line to the report that is returned at the end.
 */
#include "TouchTargets.h"

#include "platform/FileUtils.h"
#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Target {
    std::string name;
    rt::Rect box; // in the scene file's space, which is the screen's for a file that fills it
};

// One decimal at most, and none when it is zero: 37.26 gives "37.3", 44 gives "44".
std::string points(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
    return text;
}

// The gap between two boxes, 0 when they touch or overlap.
float gap(const rt::Rect& a, const rt::Rect& b) {
    // At most one of the two differences is positive, and both are negative where the boxes
    // overlap on this axis, hence the 0. Boxes 3 apart across and 4 apart up are 5 apart in all,
    // measured corner to corner.
    const float dx = std::max({0.0f, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const float dy = std::max({0.0f, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::hypot(dx, dy);
}

// `box` is in the parent's space; a node without a parent is the root, whose box needs no
// conversion.
rt::Rect inSceneSpace(const rt::Node* parent, const rt::Rect& box) {
    return parent ? parent->nodeToWorldTransform().apply(box) : box;
}

rt::Size pictureSize(std::string_view picture) {
    return rt::Sprite::create(std::string(picture))->getContentSize();
}

rt::Rect centredAt(rt::Vec2 at, rt::Size size) {
    return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

// The frame's buttons of an activity, where its row puts them.
std::vector<Target> frameButtons(const ActivityTraits& row, const assets::FrameButtonPictures& pictures) {
    std::vector<Target> out = {{"home", centredAt(row.home, pictureSize(pictures.home))},
                               {"next", centredAt(row.next, pictureSize(pictures.next))},
                               {"sound", centredAt(row.soundButton, pictureSize(pictures.sound))}};
    if (row.capture)
        out.push_back({"capture", centredAt(row.capturePosition, pictureSize(pictures.capture))});
    return out;
}

struct Checker {
    TouchReport report;

    void size(const std::string& where, const Target& t) {
        // Counted before the test, so targets that pass are in the total too.
        ++report.targets;
        // A hundredth of a point is the transforms' rounding, not the art's.
        const float side = std::min(t.box.size.width, t.box.size.height);
        // The smaller side decides: 120 x 30 is reported however wide it is.
        if (side + 0.01f >= kTouchTargetSide) return;
        report.warnings.push_back(where + ": '" + t.name + "' is " + points(t.box.size.width) + " x " +
                                  points(t.box.size.height) + " points; a finger needs " +
                                  points(kTouchTargetSide) + " across");
    }
    void spacing(const std::string& where, const Target& a, const Target& b) {
        const float g = gap(a.box, b.box);
        if (g + 0.01f >= kTouchTargetSpacing) return;
        report.warnings.push_back(where + ": '" + a.name + "' and '" + b.name + "' are " + points(g) +
                                  " points apart; a finger needs " + points(kTouchTargetSpacing) +
                                  " between");
    }
    // Starting j after i takes each pair once and never a target with itself.
    void among(const std::string& where, const std::vector<Target>& targets) {
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j)
                spacing(where, targets[i], targets[j]);
    }
};

} // namespace

TouchReport checkTouchTargets(std::span<const assets::Manifest* const> manifests,
                              std::span<const ActivityTraits> rows,
                              const assets::FrameButtonPictures& pictures) {
    Checker c;
    std::map<std::string, const ActivityTraits*> rowOf;
    for (const ActivityTraits& row : rows) {
        // The pointer stays good because `rows` outlives the map; if two rows name the same scene
        // file, the later one is kept.
        rowOf[std::string(row.sceneFile)] = &row;
        const std::vector<Target> buttons = frameButtons(row, pictures);
        const std::string where = std::string(row.className) + "'s buttons";
        for (const Target& b : buttons)
            c.size(where, b);
        c.among(where, buttons);
    }
    for (const assets::Manifest* m : manifests)
        for (const assets::SceneFileNeeds& scene : m->scenes) {
            if (scene.touches.empty()) continue;
            const std::string file(scene.file);
            const std::string where = file + " (" + std::string(m->module) + ")";
            auto text = rt::FileUtils::instance().getStringFromFile(file);
            std::string error;
            auto description = rt::parseSceneFile(text ? *text : "", error);
            if (!description) continue; // the pack check reports it
            // The tree lives until the end of this scene's turn, and its groups share it; the node
            // pointers below are borrowed from it.
            std::unique_ptr<rt::Node> root = rt::SceneFile::instantiate(*description, file);
            for (const assets::TouchGroup& group : scene.touches) {
                std::vector<Target> targets;
                for (std::string_view path : group.nodes) {
                    rt::Node* n = rt::SceneFile::find(root.get(), path);
                    if (!n) {
                        c.report.warnings.push_back(where + ": '" + std::string(path) +
                                                    "' is not there to touch");
                        continue;
                    }
                    const float sx = n->getScaleX(), sy = n->getScaleY();
                    // A node that grows in is measured at full scale: one 60 points wide and
                    // stored at scale 0.1 would otherwise measure 6.
                    if (group.grownIn) n->setScale(1, 1);
                    targets.push_back({std::string(path), inSceneSpace(n->getParent(), n->getBoundingBox())});
                    // Put back at once, since nodes below this one, and later groups, are measured
                    // in the same tree.
                    n->setScale(sx, sy);
                }
                for (const assets::PlacedPicture& p : group.pictures) {
                    rt::Node* parent =
                        p.parent.empty() ? root.get() : rt::SceneFile::find(root.get(), p.parent);
                    if (!parent) continue;
                    // A placed picture has no node in the file, so its box comes from the
                    // picture's own size around (x, y) in the parent's space.
                    targets.push_back({std::string(p.picture),
                                       inSceneSpace(parent, centredAt({p.x, p.y}, pictureSize(p.picture)))});
                }
                for (const Target& t : targets)
                    c.size(where, t);
                // Without `together` the targets are not compared with each other, but they still
                // are with the frame's buttons below.
                if (group.together) c.among(where, targets);
                // `frameOf` is looked up as a scene file, not as a class name; a group that
                // matches no row skips the comparison with the frame.
                auto row = rowOf.find(std::string(group.frameOf));
                if (row == rowOf.end()) continue;
                // Only target against button here: the buttons' own sizes and gaps were checked
                // once per row above, and repeating them would double their warnings and counts.
                for (const Target& t : targets)
                    for (const Target& b : frameButtons(*row->second, pictures))
                        c.spacing(where, t, b);
            }
        }
    return c.report;
}
