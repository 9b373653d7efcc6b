// Scene files: a node tree and a timeline of named animations, in our own JSON format (assets/README.md).
// The same file is loaded twice: once as the node tree (SceneFile::load) and once as its timeline object
// (SceneFile::loadTimeline), which is then started on the tree's root. Bad content never crashes: a
// missing or malformed file gives one log line naming the file and an empty node in its place.
// Main thread only.
#pragma once

#include "core/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Node;
class Timeline;

// --- The parsed description ---------------------------------------------------------------------------

enum class NodeKind { Node, Sprite, Button, Particle, File };

struct NodeDescription {
    std::string name;
    NodeKind kind = NodeKind::Node;
    std::string picture;  // Sprite, Button
    std::string file;     // File: the nested scene file
    std::string particle; // Particle: the particle file
    bool active = true;   // Particle: emitting from the start
    // Unset values keep the defaults of the node's kind (for a nested file: the nested root's own values).
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<int> zOrder, tag;
    std::optional<bool> visible;
    std::optional<uint8_t> opacity;
    std::optional<Color3B> color;
    std::vector<NodeDescription> children;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Picture };
enum class Ease { Linear, Step, In, Out, InOut };

struct KeyFrame {
    int frame = 0; // from the start of its animation
    Ease ease = Ease::Linear;
    std::variant<Vec2, float, bool, std::string> value;
};

struct Track {
    std::string node; // path below the root ("" is the root itself)
    TrackProperty property = TrackProperty::Position;
    std::vector<KeyFrame> keys; // sorted by frame
};

struct AnimationDescription {
    std::string name;
    int start = 0;  // first frame on the file's timeline
    int length = 0; // in frames
    std::vector<Track> tracks;
};

struct SceneDescription {
    double fps = 60;
    NodeDescription root;
    std::vector<AnimationDescription> animations;
};

// Parses the text of a scene file; on failure returns nothing and says what is wrong in `error`.
std::optional<SceneDescription> parseSceneFile(std::string_view text, std::string& error);

// Every node path of a description, as SceneFile::node() resolves them ("bg", "bg/next", ...), without
// looking into nested files.
std::vector<std::string> nodePaths(const NodeDescription& root);

// --- Loading ------------------------------------------------------------------------------------------

class SceneFile {
public:
    // The node tree of `file` (found through the search paths). Its root carries the file's name
    // (Node::getSourceFile), and so does the root of each nested file inside it. Never null.
    static std::unique_ptr<Node> load(std::string_view file);
    // The tree of an already parsed description (`file` names it in log lines).
    static std::unique_ptr<Node> instantiate(const SceneDescription& description, const std::string& file);
    // The timeline object of `file`. Never null: a bad file gives a timeline without animations.
    static std::unique_ptr<Timeline> loadTimeline(std::string_view file);
    // While set, a file whose new text is malformed loads as it last was read well (the player's --watch,
    // where files are edited while the game runs); the file's error is then the watcher's to say.
    static void setKeepLastGood(bool keep);

    // The node at `path` below `from`: segments joined by '/', each searched breadth-first below the
    // previous match (the shallowest wins, then the first in child order); a segment may also name a
    // scene file, matching the root loaded from it. Returns null when it is not there.
    static Node* find(Node* from, std::string_view path);
    // The same, for nodes the code needs: when the node is missing (or not a T), logs once with the file
    // that should hold it and adds an empty, hidden T under that name, which stands in from then on.
    template <class T = Node> static T* node(Node* from, std::string_view path) {
        if (auto* found = dynamic_cast<T*>(find(from, path))) return found;
        auto standIn = std::make_unique<T>();
        return static_cast<T*>(addStandIn(from, path, std::move(standIn)));
    }

private:
    static Node* addStandIn(Node* from, std::string_view path, std::unique_ptr<Node> standIn);
};

} // namespace rt
