// Actions that take time, and the composites that combine actions.
#pragma once

#include "core/Geometry.h"
#include "scene/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// Base of the timed actions: keeps the clock and leaves the effect to update(), which subclasses
// write as a function of progress alone, not of frame time.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Reads the clock that step() advances, so it tells nothing about an action driven by update()
    // alone. With no duration it is true from the start.
    bool isDone() const override { return elapsed_ >= duration_ - kTimeEpsilon; }
    void step(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;
};

// Wait.
class DelayTime : public ActionInterval {
public:
    explicit DelayTime(double d) : ActionInterval(d) {}
};

// Moves by an offset, applied on top of any other movement of the node during the run.
class MoveBy : public ActionInterval {
public:
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    // previous_ is the position this action set last; the node's distance from it is what others
    // have moved it since.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    // The offset stays empty until startWithTarget() knows where the node is.
    MoveTo(double d, Vec2 end) : MoveBy(d, {}), end_(end) {}
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Scales to absolute values, each axis on its own, from the scale found at the start.
class ScaleTo : public ActionInterval {
public:
    ScaleTo(double d, float s) : ActionInterval(d), endX_(s), endY_(s) {}
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

// Multiplies the scale found at the start: from 2, a factor of 1.5 ends at 3. Running it again
// multiplies again.
class ScaleBy : public ActionInterval {
public:
    ScaleBy(double d, float s) : ActionInterval(d), byX_(s), byY_(s) {}
    ScaleBy(double d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float byX_, byY_, startX_ = 1, startY_ = 1;
};

// Degrees, clockwise.
class RotateBy : public ActionInterval {
public:
    RotateBy(double d, float angle) : ActionInterval(d), angle_(angle) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float angle_, start_ = 0;
};

class RotateTo : public ActionInterval {
public:
    RotateTo(double d, float angle) : ActionInterval(d), end_(angle) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float end_, start_ = 0;
};

// Fades from whatever opacity the node has at the start, so FadeIn on an opaque node changes
// nothing visible.
class FadeTo : public ActionInterval {
public:
    FadeTo(double d, uint8_t opacity) : ActionInterval(d), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    uint8_t end_, start_ = 255;
};

class FadeIn : public FadeTo {
public:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    TintTo(double d, Color3B c) : ActionInterval(d), end_(c) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // Red, green and blue are blended separately, each rounded to a whole byte.
    Color3B end_, start_;
};

// Steps run one after the other.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    std::vector<ActionPtr> actions_;
    std::vector<double> ends_; // cumulative end time of each step
    // Index of the step that is started and not yet stopped; -1 before the first update().
    int last_ = -1;
};

// Steps run at the same time; done when the longest is.
class Spawn : public ActionInterval {
public:
    // Null entries are dropped; an empty list gives an action of no length.
    explicit Spawn(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    std::vector<ActionPtr> actions_;
};

// The inner action `times` times in a row.
class Repeat : public ActionInterval {
public:
    Repeat(ActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // Counts finished passes instead of seconds, so an inner action of no length still gets its
    // passes before this is done.
    bool isDone() const override { return done_ >= times_; }

private:
    // Must stay declared before times_: the constructor moves the action in here, then sets times_
    // to 0 if it is null.
    ActionPtr inner_;
    unsigned times_;
    // Passes finished; also the index of the pass now running.
    unsigned done_ = 0;
};

// The inner action again and again; never done.
class RepeatForever : public Action {
public:
    // With a null action step() does nothing, yet this still never reports done.
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return false; }

private:
    ActionPtr inner_;
    // Seconds into the current pass, not since the start.
    double elapsed_ = 0;
};

} // namespace rt
