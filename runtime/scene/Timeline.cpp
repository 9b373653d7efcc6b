/*
 * Poses the nodes of a tree from key frames as time passes. startOn resolves tracks to nodes and
 * gives the root an action that calls step; step advances elapsed_, in seconds, and apply turns
 * that into a frame counted from the animation's own start, blends the keys around it and writes
 * the result to the nodes. play and gotoFrameAndPause set the same current_ and elapsed_ and pose
 * the nodes at once. Before startOn there are no bindings, so play only records its state.
 */
#include "scene/Timeline.h"

#include "core/Log.h"
#include "core/Trace.h"
#include "scene/Action.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

namespace {

// Steps a timeline every frame for as long as the timeline lives and is still started on this node.
class TimelineStepper : public FiniteTimeAction {
public:
    TimelineStepper(Timeline* timeline, const int* generation)
        : FiniteTimeAction(std::numeric_limits<double>::max()), timeline_(timeline), generation_(generation),
          mine_(*generation) {}
    // The null test must come first: generation_ points into the timeline and dangles once that is
    // gone.
    bool isDone() const override { return !timeline_ || *generation_ != mine_; }
    void step(double dt) override {
        if (Timeline* t = timeline_.get(); t && *generation_ == mine_) t->step(dt);
    }

private:
    WeakRef<Timeline> timeline_;
    const int* generation_; // read only while timeline_ is alive (it points into the timeline)
    // The generation at construction; a later startOn raises the timeline's count, and the
    // mismatch ends this stepper.
    int mine_;
};

// Maps progress 0..1 between two keys to the share of the way covered. Step stays at 0, holding
// the earlier key's value until the next key is reached. InOut joins two parabolas at the middle:
// 0.25 gives 0.125, 0.75 gives 0.875.
double eased(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::Step:
        return 0;
    case Ease::In:
        return t * t;
    case Ease::Out:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOut:
        return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// Plain interpolation, also for angles: from 350 to 10 a rotation runs back through 180, not over
// 360.
template <class T> T lerp(const T& a, const T& b, double t) {
    return a + (b - a) * static_cast<float>(t);
}

} // namespace

// fps_ reads the member, not the parameter, which has been moved from by then; this relies on
// description_ being declared before fps_.
Timeline::Timeline(std::string file, std::shared_ptr<const SceneDescription> description)
    : file_(std::move(file)),
      description_(description ? std::move(description) : std::make_shared<const SceneDescription>()),
      fps_(description_->fps) {}

Timeline::~Timeline() = default;

// The count goes up before the new stepper copies it, or the old stepper would go on beside it.
// current_ and elapsed_ are kept, so an animation under way carries on with the new nodes. A null
// root only detaches.
void Timeline::startOn(Node* root) {
    ++stepperGeneration_; // ends the stepper on the previous node
    target_ = root;
    bind();
    if (root) root->runAction(std::make_unique<TimelineStepper>(this, &stepperGeneration_));
}

// Lays the tracks of all animations end to end in bindings_, with bindingStart_ holding where each
// animation begins: with 3 and 2 tracks the starts are 0 and 3.
void Timeline::bind() {
    bindings_.clear();
    bindingStart_.clear();
    Node* root = target_.get();
    for (const auto& anim : description_->animations) {
        bindingStart_.push_back(bindings_.size());
        for (const auto& track : anim.tracks) {
            Node* node = nullptr;
            if (root) {
                node = track.node.empty() ? root : SceneFile::find(root, track.node);
                if (!node && std::find(reportedMissing_.begin(), reportedMissing_.end(),
                                       "node:" + track.node) == reportedMissing_.end()) {
                    reportedMissing_.push_back("node:" + track.node);
                    log("%s: animation '%s' moves node '%s', which is not in the tree it was started on",
                        file_.c_str(), anim.name.c_str(), track.node.c_str());
                }
            }
            // Pushed even when the node is null, since apply finds a binding by its track's
            // position.
            bindings_.push_back({&track, node});
        }
    }
}

const AnimationDescription* Timeline::findAnimation(std::string_view name) const {
    for (const auto& a : description_->animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::vector<std::string> Timeline::animationNames() const {
    std::vector<std::string> out;
    for (const auto& a : description_->animations)
        out.push_back(a.name);
    return out;
}

double Timeline::duration(std::string_view name) const {
    const AnimationDescription* a = findAnimation(name);
    return a ? a->length / fps_ : 0;
}

int Timeline::lengthInFrames(std::string_view name) const {
    const AnimationDescription* a = findAnimation(name);
    return a ? a->length : 0;
}

const std::string& Timeline::currentAnimation() const {
    static const std::string kNone;
    return current_ ? current_->name : kNone;
}

int Timeline::currentFrame() const {
    if (!current_) return pausedFrame_;
    // The small addition keeps a time such as frame / fps, multiplied back to just under a whole
    // number, from being floored to the frame before.
    return current_->start + std::min(current_->length, static_cast<int>(std::floor(elapsed_ * fps_ + 1e-6)));
}

void Timeline::play(std::string_view view, bool loop) {
    const std::string name(view);
    const AnimationDescription* anim = findAnimation(name);
    if (!anim) {
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), "anim:" + name) ==
            reportedMissing_.end()) {
            reportedMissing_.push_back("anim:" + name);
            log("%s: animation '%s' not found; nothing is played", file_.c_str(), name.c_str());
        }
        return;
    }
    Node* node = target_.get();
    trace().emit("anim", {{"timeline", file_},
                          {"node", node ? node->getName() : std::string()},
                          {"name", name},
                          {"loop", loop}});
    current_ = anim;
    loop_ = loop;
    elapsed_ = 0;
    playing_ = true;
    apply(*anim, 0);
}

// `frame` counts on the file's timeline, so with a start of 10 frame 15 is local frame 5. Both
// ends of a range count, and where ranges share a frame the first animation listed wins. A frame
// outside them all leaves the nodes as they are and clears current_, so resume then does nothing.
void Timeline::gotoFrameAndPause(int frame) {
    playing_ = false;
    pausedFrame_ = frame;
    for (const auto& a : description_->animations)
        if (frame >= a.start && frame <= a.start + a.length) {
            current_ = &a;
            elapsed_ = (frame - a.start) / fps_;
            apply(a, frame - a.start);
            return;
        }
    current_ = nullptr;
}

void Timeline::resume() {
    if (current_) playing_ = true;
}

void Timeline::step(double dt) {
    if (!playing_ || !current_) return;
    const AnimationDescription& anim = *current_;
    double length = anim.length / fps_;
    elapsed_ += dt;
    // Summed frame times may fall a hair short of the length; within kTimeEpsilon of it the end
    // counts as reached.
    if (elapsed_ < length - kTimeEpsilon) {
        apply(anim, elapsed_ * fps_);
        return;
    }
    // A looped animation of zero length takes the path below and finishes, as fmod by zero would
    // give NaN.
    if (loop_ && length > 0) {
        // Keeps the overshoot so that loops don't drift: 1.25 s into a 1 s loop goes on at 0.25 s.
        elapsed_ = std::fmod(elapsed_, length);
        // A time just under the length passes through fmod unchanged; it has to show the first
        // frame, not the last.
        if (elapsed_ > length - kTimeEpsilon) elapsed_ = 0;
        apply(anim, elapsed_ * fps_);
        return;
    }
    // A once-played animation ends on its last frame exactly.
    elapsed_ = length;
    apply(anim, anim.length);
    // Cleared before the callback, so that a play() made inside it stays in force.
    playing_ = false;
    if (onFinished_) {
        auto cb = onFinished_; // the callback may replace itself
        cb(anim.name);
    }
}

// `anim` must be an element of description_->animations, because its index comes from its address.
// A track needs at least one key, its keys sorted by frame, and values of the type its property
// reads, or std::get throws.
void Timeline::apply(const AnimationDescription& anim, double localFrame) {
    size_t index = static_cast<size_t>(&anim - description_->animations.data());
    if (index >= bindingStart_.size()) return; // never started
    for (size_t i = 0; i < anim.tracks.size(); ++i) {
        const Binding& b = bindings_[bindingStart_[index] + i];
        Node* node = b.node.get();
        // The node was not found when binding, or has died since.
        if (!node) continue;
        const auto& keys = b.track->keys;
        // The key at or before the frame, and the one after it.
        auto after = std::upper_bound(keys.begin(), keys.end(), localFrame + 1e-6,
                                      [](double f, const KeyFrame& k) { return f < k.frame; });
        // Before the first key both ends are that key, and after the last key both are the last,
        // so the value holds there. Otherwise `to` lies strictly later than `from`, which keeps
        // the division below from being by zero.
        const KeyFrame& from = after == keys.begin() ? keys.front() : *(after - 1);
        const KeyFrame& to = after == keys.end() ? from : *after;
        double t = 0;
        if (&from != &to) t = eased(from.ease, (localFrame - from.frame) / double(to.frame - from.frame));
        // A frame of 9.9999999 already picks the key at 10 as `from`, which makes the progress
        // slightly negative.
        t = std::clamp(t, 0.0, 1.0);
        switch (b.track->property) {
        case TrackProperty::Position:
            node->setPosition(lerp(std::get<Vec2>(from.value), std::get<Vec2>(to.value), t));
            break;
        case TrackProperty::Scale: {
            Vec2 s = lerp(std::get<Vec2>(from.value), std::get<Vec2>(to.value), t);
            node->setScale(s.x, s.y);
            break;
        }
        case TrackProperty::Rotation:
            node->setRotation(lerp(std::get<float>(from.value), std::get<float>(to.value), t));
            break;
        case TrackProperty::Opacity: {
            float o = lerp(std::get<float>(from.value), std::get<float>(to.value), t);
            node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(o, 0.0f, 255.0f))));
            break;
        }
        case TrackProperty::Visible:
            // Visibility and pictures can't be blended: the earlier key's value holds until the
            // next key, whatever the ease.
            node->setVisible(std::get<bool>(from.value));
            break;
        case TrackProperty::Picture:
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                const auto& file = std::get<std::string>(from.value);
                // showPicture resets the texture rectangle and content size, so it runs only on a
                // change. The sprite keeps the file name even of a missing picture, so that one
                // isn't requested again every frame.
                if (sprite->getPictureFile() != file) sprite->showPicture(file);
            }
            break;
        }
    }
}

} // namespace rt
