// The shapes of an activity's stages, as ActivityScene declares and plays them. A stage is a ready flag,
// a hit test and a reaction; the frame tests the stages on every touch in the order they were declared
// and clears a stage's flag before its reaction runs, so a stage cannot start twice.
//
//   Tap   a touch down on the node starts the reaction.
//   Drag  a tool is grabbed, follows the finger and is dropped onto a target (on the first touching move
//         whose box overlaps the target's, or on release where the activity says so); dropped elsewhere
//         it goes back to its rest position over time and the stage's hint loops again.
//   Rub   a tool (or the bare finger) over a target: every touching move is counted, the count is kept
//         across releases, a sound plays every Nth counted move, a step runs per move, and the reaction
//         starts on the move that completes the rub. The count is reset when the stage is done.
//
// Declared with designated initialisers; only what differs from the defaults is written:
//
//   dragStage({.tool = {.node = net, .heldPicture = "mainDress/jali.png", .restPicture =
//   "mainDress/btn.png"},
//              .target = dumy0, .hint = "ready_0", .react = [this] { ... }});
#pragma once

#include "base/AssetManifest.h"
#include "core/Geometry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Node;
class Timeline;
} // namespace rt

// A picture, sound or animation name a stage or a step keeps, as its own copy: made from a name constant
// (std::string_view), a name built at run time (std::string) or a literal alike, and never left pointing
// at a string that has gone.
struct StageName : std::string {
    StageName() = default;
    StageName(std::string name) : std::string(std::move(name)) {}
    StageName(std::string_view name) : std::string(name) {}
    StageName(const char* name) : std::string(name) {}
};

// A numbered family of sounds a step keeps (prefix + k + suffix, k from first to last), with its own copy
// of the names: made from a family constant (assets::NumberedFiles) or from names built at run time.
struct StageFamily {
    StageFamily(const assets::NumberedFiles& family)
        : prefix(family.prefix), first(family.first), last(family.last), suffix(family.suffix) {}
    StageName prefix;
    int first = 0;
    int last = -1;
    StageName suffix;

    std::string name(int k) const { return prefix + std::to_string(k) + suffix; }
};

// How a touch point is tested against a node (the point arrives in the activity layer's space).
enum class HitRule {
    ParentBox,   // the point taken into the node's parent's space, against the node's bounding box
    ReportedBox, // the point as it is, against the bounding box as the node reports it (no conversion)
    ChildRect,   // the point taken into the node's own space, against the bounding box of `Hit::child`
};

struct Hit {
    HitRule rule = HitRule::ParentBox;
    rt::Node* child = nullptr; // ChildRect: the child whose rectangle counts
};

// How a tool is tested against its target.
enum class Overlap {
    Reported, // each bounding box as its own parent reports it, without conversion
    World,    // both bounding boxes taken into world space
};

// Where a held tool is placed on a touch move.
enum class Follow {
    ParentSpace, // at the touch point taken into the tool's parent's space
    ScenePoint,  // at the touch point as it is (layer space), without conversion
};

enum class DropOn {
    Move,    // the first touching move whose boxes overlap drops the tool
    Release, // only the release decides: over the target it is a drop, elsewhere a miss
};

// What a touch down does after a tap stage has reacted.
enum class AfterTap {
    Continue, // the later stages are still tested on the same touch
    End,      // no further stage is tested; the touch is accepted
    Refuse,   // no further stage is tested; the touch is refused
};

// What the child touches, in words a parent reads ("flour"; "net" and "pool"): the storyboard's captions
// say the act with them ("tap: flour", "drag: net → pool", "rub: brush on hut 1"). A word left empty is
// made from the node's name.
struct ActWords {
    StageName thing;  // the node tapped, or the tool (nothing for a rub with the bare finger)
    StageName target; // drag and rub: where the tool goes
};

// The tool of a drag or rub stage.
struct Tool {
    rt::Node* node = nullptr;     // null for a rub with the bare finger (the target is touched)
    std::optional<rt::Vec2> rest; // where it goes back to, in its parent's space; default: where it
                                  // stands when the stage is declared
    double backSeconds = 0.2;     // the way back to rest
    double pauseAfterBack = 0;    // then this long before the hint loops again
    Follow follow = Follow::ParentSpace;
    Hit grab;                      // the grab's hit test on the tool (a bare-finger rub: on the target)
    StageName heldPicture;         // the tool's picture while held ("" leaves it)
    StageName restPicture;         // the picture it takes back when it leaves the hand ("" leaves it)
    bool restPictureOnDrop = true; // false: a drop leaves the held picture (the reaction decides)
    StageName grabHint;            // played once on the stage's timeline when grabbed, before the held hint
    StageName heldHint;            // played on the stage's timeline when grabbed ("" plays nothing)
    bool heldHintLoops = true;
    bool heldHintEveryMove = false; // played again on every move while held
    bool grabEndsTouchDown = false; // a grab ends the touch-down handling: no later stage is tested
    // What goes back to rest when the tool leaves the hand before its stage is done; null: the tool. With
    // another node here the tool stays where it was let go and is grabbed there again.
    rt::Node* goesBack = nullptr;
};

// The counting of a rub stage.
struct Progress {
    int soundEvery = 0; // a sound on every Nth counted move (0: none)
    StageName sound;
    std::function<void(int count)> step; // after each counted move (opacity up, a scale, ...)
    std::function<bool(int count)> done; // tested after the step; true completes the stage
};

struct TapSpec {
    ActWords words;
    rt::Node* node = nullptr;
    StageName hint;                   // looped on `timeline` when the stage opens ("" plays nothing)
    rt::Timeline* timeline = nullptr; // null: the scene timeline
    Hit hit;
    AfterTap after = AfterTap::Continue;
    std::function<void()> react;
};

struct DragSpec {
    ActWords words;
    Tool tool;
    rt::Node* target = nullptr;
    Overlap overlap = Overlap::Reported;
    DropOn dropOn = DropOn::Move;
    StageName hint;
    rt::Timeline* timeline = nullptr;
    std::function<void()> grabbed; // after the frame's part of a grab (picture, held hint)
    std::function<void()> missed;  // after the tool left the hand elsewhere, before it goes back
    std::function<void()> rested;  // back at rest after a miss, the stage still open (beside the hint)
    std::function<void()> react;   // the drop: the stage's flag is already cleared
};

struct RubSpec {
    ActWords words;
    Tool tool;
    rt::Node* target = nullptr;
    Overlap overlap = Overlap::Reported;
    Progress progress;
    StageName hint;
    rt::Timeline* timeline = nullptr;
    std::function<void()> grabbed;
    std::function<void()> missed; // the tool released before the rub was done, before it goes back
    std::function<void()> rested; // back at rest after a miss, the stage still open (beside the hint)
    std::function<void()> react;  // the rub is done: the flag is cleared, the count back at 0
};

// One declared stage, as the frame keeps it. Activities declare stages through the specs above and
// read them only in tests.
struct Stage {
    enum class Shape { Tap, Drag, Rub };
    Shape shape = Shape::Tap;
    ActWords words;
    rt::Node* node = nullptr; // Tap: the node tapped; Drag, Rub: the target
    StageName hint;
    rt::Timeline* timeline = nullptr;
    Hit hit;
    AfterTap after = AfterTap::Continue;
    Tool tool;
    rt::Vec2 rest;
    Overlap overlap = Overlap::Reported;
    DropOn dropOn = DropOn::Move;
    Progress progress;
    std::function<void()> grabbed, missed, rested, react;

    bool ready = false;
    bool held = false; // the tool is in the hand (or the finger rubs)
    int count = 0;     // Rub: moves counted so far
};

// The act of a stage in words: "tap: flour", "drag: net → pool", "rub: brush on hut 1" ("rub: drops" with
// the bare finger).
std::string actInWords(const Stage& stage);

// A stage's place in declaration order, as the declarations return it.
using StageId = int;
