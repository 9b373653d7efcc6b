// Easing: the inner action runs with its progress reshaped by an easing curve.
#pragma once

#include "action/ActionInterval.h"

namespace rt {

namespace easing {
double bounceInOut(double t);
double exponentialInOut(double t);
double cubicIn(double t);
double cubicInOut(double t);
} // namespace easing

class ActionEase : public ActionInterval {
public:
    using Curve = double (*)(double);
    ActionEase(ActionPtr inner, Curve curve);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    ActionPtr inner_;
    Curve curve_;
};

} // namespace rt
