// Short builders so that game code reads as the sequences it runs:
//   node->runAction(sequence(wait(2.16), call([this] { ... })));
#pragma once

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/Ease.h"
#include "action/ProgressTo.h"

#include <functional>
#include <memory>
#include <vector>

namespace rt::actions {

// Wraps the construction of each action in a short function that returns an owning pointer. Leaf
// builders take a duration and an end value or a change; the combining ones take ownership of the
// actions passed in and return one action that holds them. The result is thus a tree with a single
// owner, which is handed over whole when it is run.
inline ActionPtr wait(double seconds) {
    return std::make_unique<DelayTime>(seconds);
}
inline ActionPtr call(std::function<void()> fn) {
    return std::make_unique<CallFunc>(std::move(fn));
}
inline ActionPtr moveTo(double d, Vec2 p) {
    return std::make_unique<MoveTo>(d, p);
}
inline ActionPtr moveBy(double d, Vec2 delta) {
    return std::make_unique<MoveBy>(d, delta);
}
inline ActionPtr scaleTo(double d, float s) {
    return std::make_unique<ScaleTo>(d, s);
}
inline ActionPtr scaleTo(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy);
}
inline ActionPtr scaleBy(double d, float s) {
    return std::make_unique<ScaleBy>(d, s);
}
inline ActionPtr rotateBy(double d, float degrees) {
    return std::make_unique<RotateBy>(d, degrees);
}
inline ActionPtr rotateTo(double d, float degrees) {
    return std::make_unique<RotateTo>(d, degrees);
}
inline ActionPtr fadeIn(double d) {
    return std::make_unique<FadeIn>(d);
}
inline ActionPtr fadeOut(double d) {
    return std::make_unique<FadeOut>(d);
}
inline ActionPtr fadeTo(double d, uint8_t opacity) {
    return std::make_unique<FadeTo>(d, opacity);
}
inline ActionPtr tintTo(double d, Color3B c) {
    return std::make_unique<TintTo>(d, c);
}
// A ProgressBar's percentage to `percent` over `d` seconds.
inline ActionPtr progressTo(double d, float percent) {
    return std::make_unique<ProgressTo>(d, percent);
}
inline ActionPtr place(Vec2 p) {
    return std::make_unique<Place>(p);
}
inline ActionPtr show() {
    return std::make_unique<Show>();
}
inline ActionPtr hide() {
    return std::make_unique<Hide>();
}

// Takes a parameter pack because the owning pointers can only be moved, and a braced initializer
// list would have to copy them. The comma fold runs from left to right, so the steps keep the
// order in which they are written.
template <class... A> ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(steps)), ...);
    return std::make_unique<Sequence>(std::move(list));
}
// For step lists built at run time. A moved vector also matches the template above, but overload
// resolution prefers this non-template function.
inline ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}

// With wait(1) and fadeIn(3) the result lasts 3 seconds, where sequence() would take 4.
template <class... A> ActionPtr together(A&&... steps) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(steps)), ...);
    return std::make_unique<Spawn>(std::move(list));
}

inline ActionPtr repeat(ActionPtr a, unsigned times) {
    return std::make_unique<Repeat>(std::move(a), times);
}
// Returns a plain Action pointer, since RepeatForever does not derive from FiniteTimeAction and
// has no duration.
inline std::unique_ptr<Action> repeatForever(ActionPtr a) {
    return std::make_unique<RepeatForever>(std::move(a));
}

inline ActionPtr easeBounceInOut(ActionPtr a) {
    return std::make_unique<ActionEase>(std::move(a), easing::bounceInOut);
}
inline ActionPtr easeExponentialInOut(ActionPtr a) {
    return std::make_unique<ActionEase>(std::move(a), easing::exponentialInOut);
}
// The duration stays that of the inner action. Around progressTo(2, 80) on a bar at 0, half the
// time gives 0.5 cubed, or 0.125, so the bar shows 10 after one second.
inline ActionPtr easeCubicIn(ActionPtr a) {
    return std::make_unique<ActionEase>(std::move(a), easing::cubicIn);
}
inline ActionPtr easeCubicInOut(ActionPtr a) {
    return std::make_unique<ActionEase>(std::move(a), easing::cubicInOut);
}

} // namespace rt::actions
