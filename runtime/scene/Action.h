// Timed actions on nodes: the base the scene graph schedules (scene/Scheduler.h); the actions themselves are
// in runtime/action. An action is started on a target, stepped by the frame's delta and stopped when
// done. Interval actions map elapsed time to progress t in [0, 1] and apply update(t); instant actions
// apply once. Composites (sequence, together, repeat, easings) drive their children through update(t),
// so leftover time carries from one step into the next within the same frame.
#pragma once

#include <memory>

namespace rt {

class Node;

class Action {
public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() {}
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    // Applies progress t (0..1).
    virtual void update(double t) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// An action with a known duration (possibly zero).
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }

protected:
    explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
};

using ActionPtr = std::unique_ptr<FiniteTimeAction>;

// Time comparisons tolerate the rounding of summed frame intervals (30 × 1/30 is 1 s, not 0.99999).
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace rt
