/*
 * Provides easing curves and the action that applies them. ActionEase passes each progress value
 * through its curve and hands the result to the inner action's update(), so the inner step() and
 * isDone() play no part.
 */
#include "action/Ease.h"

#include <cmath>

namespace rt {

namespace easing {

namespace {
double bounceOut(double t) {
    // 7.5625 is 2.75 squared, so each arc meets the next at exactly 1.
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
} // namespace

double bounceInOut(double t) {
    if (t < 0.5) return (1 - bounceOut(1 - t * 2)) * 0.5;
    return bounceOut(t * 2 - 1) * 0.5 + 0.5;
}

double exponentialInOut(double t) {
    // Pins the ends: the formulas below would give about 0.0005 at 0 and 0.9995 at 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (t < 0.5) return 0.5 * std::pow(2, 10 * (t * 2 - 1));
    return 0.5 * (2 - std::pow(2, -10 * (t * 2 - 1)));
}

double cubicIn(double t) {
    return t * t * t;
}

double cubicInOut(double t) {
    t *= 2;
    if (t < 1) return 0.5 * t * t * t;
    t -= 2;
    return 0.5 * (t * t * t + 2);
}

} // namespace easing

ActionEase::ActionEase(ActionPtr inner, Curve curve)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), curve_(curve) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
}

void ActionEase::update(double t) {
    if (inner_) inner_->update(curve_(t));
}

} // namespace rt
