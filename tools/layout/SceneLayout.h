// Where the sprites of a scene file stand at its first frame, as the runtime would draw them: each
// sprite's transform from its own space (0..w, 0..h) into the scene's, whether it shows (visible, with
// some opacity, and so are its parents), and its place in the drawing order. Nested files take their
// node's place, as they do when loaded. The pack generator places labels with it and the checker's
// label report reads it; neither loads a picture.
#pragma once

#include "core/Geometry.h"
#include "scene/SceneFile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sceneLayout {

struct Sprite {
    std::string path;    // node names from the root, joined by '/', nested files included
    std::string picture; // the file it shows
    rt::Size size;       // its content size (the description's, 64 x 64 when it gives none)
    rt::AffineTransform toScene;
    bool shown = false; // at the first frame
    size_t order = 0;   // later sprites draw above earlier ones
    // Its box in the scene's space.
    rt::Rect box() const { return toScene.apply(rt::Rect{0, 0, size.width, size.height}); }
};

// The description of a nested file, or null when there is none.
using NestedFiles = std::function<const rt::SceneDescription*(const std::string& file)>;

std::vector<Sprite> layOut(const rt::SceneDescription& scene, const NestedFiles& nested);

// What keeps the label of sprites[i], lying at `label` in the sprite's own space, from being read: the first
// sprite drawn above it that shows when it does (both at the first frame) and covers the label or comes
// within two points of it (`covered`), or the first other sprite whose label (`labelOf`: its text, and where
// it lies in that sprite's space) lies over it or as near, one of the two shown at the first frame and the
// other shown then or later; the same words in the same place read as one. Boxes are compared in the
// sprite's own space, so that the parts of a turned thing are as straight as it is. Two pictures
// both hidden at first are not held against each other: they are often alternatives that never show
// together (the house shapes, the items of a board). `by` is -1 when the label is clear.
struct Blocked {
    int by = -1;
    bool covered = false;
};
struct Label {
    std::string text;
    rt::Rect box; // in its sprite's own space
};
Blocked labelBlockedBy(const std::vector<Sprite>& sprites, size_t i, const Label& label,
                       const std::function<const Label*(size_t)>& labelOf);

} // namespace sceneLayout
