/*
 * Turns elapsed time into progress and progress into changes on a node. A timed action that runs
 * by itself gets step(), which adds the frame's seconds and calls update() with a share from 0 to
 * 1. Composites never call step() on their children: they drive them through startWithTarget(),
 * update() and stop(), so a timed child's own elapsed time stays at 0 there. Start values are read
 * from the node in startWithTarget(), which must therefore come before update(); a restarted
 * action sets out from wherever the node stands by then.
 */
#include "action/ActionInterval.h"

#include "action/ActionInstant.h"
#include "scene/Node.h"

#include <algorithm>

namespace rt {

namespace {
double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}
// Rounds half away from zero, as lround does, without the library call it costs every fade every frame.
uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
    // From 255 to 0 at t = 0.5 this is 127.5; adding 0.5 and cutting the fraction gives 128.
    double v = a + (b - a) * t;
    return static_cast<uint8_t>(static_cast<long>(v < 0 ? v - 0.5 : v + 0.5));
}
} // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(double dt) {
    elapsed_ += dt;
    // Within kTimeEpsilon of the end the progress is exactly 1, so the last frame lands on the end
    // value in step with isDone(). Testing the duration first also keeps a zero length out of the
    // division.
    double t = duration_ <= kTimeEpsilon || elapsed_ >= duration_ - kTimeEpsilon ? 1 : elapsed_ / duration_;
    update(clamp01(t));
}

// --- Movement, scale, rotation, opacity, colour -----------------------------------------------------------

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
    // Relative to where the node is now, so other actions moving it at the same time add up.
    Vec2 current = target_->getPosition();
    // Whatever moved the node since the last update shifts the start too. Moving by 100 from 0,
    // the node is at 50 at t = 0.5; if something pushes it to 60, start_ becomes 10 and t = 0.75
    // gives 85.
    start_ = start_ + (current - previous_);
    Vec2 p{lerp(start_.x, start_.x + delta_.x, t), lerp(start_.y, start_.y + delta_.y, t)};
    target_->setPosition(p);
    previous_ = p;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, after the base has noted the position, so the same action can run
    // again from another place. Other movement during the run still adds up, and the node then
    // ends off end_ by that much.
    delta_ = end_ - target->getPosition();
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(double t) {
    target_->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(double t) {
    target_->setRotation(lerp(start_, start_ + angle_, t));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(double t) {
    // Plain interpolation, not the shortest way round: from 350 to 10 the node turns back through
    // 180.
    target_->setRotation(lerp(start_, end_, t));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(double t) {
    target_->setOpacity(lerpByte(start_, end_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double t) {
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

// --- Sequence ----------------------------------------------------------------------------------------------

namespace {
double totalDuration(const std::vector<ActionPtr>& actions) {
    double sum = 0;
    for (const auto& a : actions)
        if (a) sum += a->getDuration();
    return sum;
}
double longestDuration(const std::vector<ActionPtr>& actions) {
    double longest = 0;
    for (const auto& a : actions)
        if (a) longest = std::max(longest, a->getDuration());
    return longest;
}
} // namespace

// The base is built first, from a list that may still hold nulls, so totalDuration() has to skip
// them itself.
Sequence::Sequence(std::vector<ActionPtr> actions) : ActionInterval(totalDuration(actions)) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
    double end = 0;
    // Steps of 1, 0 and 2 seconds give the ends 1, 1 and 3.
    for (const auto& a : actions_)
        ends_.push_back(end += a->getDuration());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No step has begun; the first update() starts the one it needs.
    last_ = -1;
}

void Sequence::stop() {
    // Only the current step can be running: update() stops the others as it leaves them.
    if (last_ >= 0 && last_ < static_cast<int>(actions_.size())) actions_[last_]->stop();
}

void Sequence::update(double t) {
    if (actions_.empty()) return;
    const int n = static_cast<int>(actions_.size());
    double time = t * duration_;
    // The last step is the fallback, so t = 1 reaches it even when it has no length. Otherwise the
    // first step ending after `time` is taken, which passes over instants in the middle.
    int found = n - 1;
    if (t < 1)
        for (int i = 0; i < n; ++i)
            if (time < ends_[i] - kTimeEpsilon) {
                found = i;
                break;
            }
    if (found > last_) {
        // Finish every step passed over, in order (their instants fire now).
        for (int i = std::max(last_, 0); i < found; ++i) {
            // Step last_ is already running and must not start again; the ones after it have not
            // been started.
            if (i > last_) actions_[i]->startWithTarget(target_);
            actions_[i]->update(1);
            actions_[i]->stop();
        }
        actions_[found]->startWithTarget(target_);
    } else if (found < last_) {
        // Eased progress may run backwards: unwind to the earlier step.
        for (int i = last_; i > found; --i) {
            // Steps between were stopped earlier, so they need their target again before
            // update(0).
            if (i != last_) actions_[i]->startWithTarget(target_);
            actions_[i]->update(0);
            actions_[i]->stop();
        }
        actions_[found]->startWithTarget(target_);
    }
    last_ = found;
    double start = found > 0 ? ends_[found - 1] : 0;
    double length = actions_[found]->getDuration();
    // With steps of 1 and 3 seconds, t = 0.5 is second 2, a third of the way through the second
    // step. The clamp covers a step entered up to kTimeEpsilon early.
    actions_[found]->update(length <= kTimeEpsilon ? 1 : clamp01((time - start) / length));
}

// --- Together ----------------------------------------------------------------------------------------------

Spawn::Spawn(std::vector<ActionPtr> actions) : ActionInterval(longestDuration(actions)) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (auto& a : actions_)
        a->stop();
}

void Spawn::update(double t) {
    double time = t * duration_;
    for (auto& a : actions_) {
        double d = a->getDuration();
        // A 1-second child of a 4-second spawn reaches 1 at t = 0.25 and is then updated with 1
        // until the spawn ends, holding its end value. A child of no length gets 1 from the first
        // update.
        a->update(d <= kTimeEpsilon ? 1 : clamp01(time / d));
    }
}

// --- Repeat ------------------------------------------------------------------------------------------------

Repeat::Repeat(ActionPtr inner, unsigned times)
    : ActionInterval(inner ? inner->getDuration() * times : 0), inner_(std::move(inner)),
      times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last pass update() has already stopped the inner action.
    if (inner_ && done_ < times_) inner_->stop();
}

void Repeat::update(double t) {
    if (!inner_ || done_ >= times_) return;
    double length = inner_->getDuration();
    double time = t * duration_;
    // A long frame may finish several passes. With 4 passes of 0.5 seconds, second 1.2 ends two of
    // them and leaves the third at 0.4. An inner action of no length runs all its passes here, so
    // the division below never meets a zero length.
    while (done_ < times_ && (length <= kTimeEpsilon || time >= (done_ + 1) * length - kTimeEpsilon)) {
        inner_->update(1);
        inner_->stop();
        if (++done_ < times_) inner_->startWithTarget(target_);
    }
    if (done_ < times_) inner_->update(clamp01((time - done_ * length) / length));
}

// --- Repeat for ever ---------------------------------------------------------------------------------------

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(double dt) {
    if (!inner_) return;
    double length = inner_->getDuration();
    if (length <= kTimeEpsilon) {
        // A loop of no length runs once a frame rather than spinning for ever.
        inner_->update(1);
        inner_->stop();
        // Starting again rearms an instant, which otherwise fires only once.
        inner_->startWithTarget(target_);
        return;
    }
    elapsed_ += dt;
    while (elapsed_ >= length - kTimeEpsilon) {
        inner_->update(1);
        inner_->stop();
        // The remainder carries over so that the loop keeps time: 2.2 seconds of a 1-second action
        // end two passes and leave 0.2. A pass ended within kTimeEpsilon of its end would leave a
        // value below zero, hence the max.
        elapsed_ = std::max(0.0, elapsed_ - length);
        inner_->startWithTarget(target_);
    }
    inner_->update(elapsed_ / length);
}

// --- Instants ----------------------------------------------------------------------------------------------

void Place::execute() {
    // A MoveBy running on the same node takes this jump into its start and goes on from there.
    target_->setPosition(p_);
}
void Show::execute() {
    target_->setVisible(true);
}
void Hide::execute() {
    target_->setVisible(false);
}

} // namespace rt
