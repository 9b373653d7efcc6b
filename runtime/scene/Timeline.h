// The timeline object of a scene file: named animations over key frames for any node of the file's tree.
// Load it with SceneFile::loadTimeline, start it on the root of a tree loaded from the same file, then
// play animations by name. One animation runs at a time; playing another replaces it. It steps on the
// virtual clock through an action on the node it was started on, so it runs only while that node is
// running. The caller owns the timeline; it may outlive its node or die first. Main thread only.
#pragma once

#include "core/WeakRef.h"
#include "scene/SceneFile.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Node;

class Timeline : public Trackable {
public:
    // `description` is shared with the loader's cache; null gives a timeline without animations.
    Timeline(std::string file, std::shared_ptr<const SceneDescription> description);
    ~Timeline() override;
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    const std::string& file() const { return file_; }
    double fps() const { return fps_; }

    // Attaches to `root`: track paths are resolved below it (a path missing there is logged once) and
    // stepping starts. Starting does not play anything. Starting on another node detaches from the first.
    void startOn(Node* root);
    Node* target() const { return target_.get(); }

    // Plays `name` from its first frame, once or looped, replacing whatever was running; traced as
    // `anim`. An unknown name is logged once per timeline and changes nothing.
    void play(std::string_view name, bool loop);
    // Shows frame `frame` of the file's timeline and stops playing.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume();

    bool isPlaying() const { return playing_; }
    // The animation playing or last played ("" before the first play).
    const std::string& currentAnimation() const;
    bool isLooping() const { return loop_; }
    // The frame shown, on the file's timeline.
    int currentFrame() const;

    bool hasAnimation(std::string_view name) const { return findAnimation(name) != nullptr; }
    std::vector<std::string> animationNames() const;
    // Length in seconds; 0 for an unknown name.
    double duration(std::string_view name) const;
    int lengthInFrames(std::string_view name) const;

    // Called when a once-played animation has shown its last frame.
    void setFinishedCallback(std::function<void(const std::string& name)> cb) { onFinished_ = std::move(cb); }

    // Advances the running animation by dt seconds (the stepping action calls this every frame).
    void step(double dt);

private:
    struct Binding {
        const Track* track;
        WeakRef<Node> node;
    };
    const AnimationDescription* findAnimation(std::string_view name) const;
    void apply(const AnimationDescription& anim, double localFrame);
    void bind();

    std::string file_;
    std::shared_ptr<const SceneDescription> description_;
    double fps_;
    WeakRef<Node> target_;
    int stepperGeneration_ = 0;
    std::vector<Binding> bindings_; // one per track, parallel to each animation's tracks
    std::vector<size_t> bindingStart_;
    const AnimationDescription* current_ = nullptr;
    double elapsed_ = 0; // seconds into the current animation
    int pausedFrame_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    std::vector<std::string> reportedMissing_;
    std::function<void(const std::string&)> onFinished_;
};

} // namespace rt
