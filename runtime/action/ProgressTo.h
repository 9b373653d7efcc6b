// Moves a ProgressBar's percentage to a value over time (linearly; wrap in an easing for other curves).
// On a node that is not a ProgressBar it does nothing.
#pragma once

#include "action/ActionInterval.h"

namespace rt {

class ProgressBar;

class ProgressTo : public ActionInterval {
public:
    ProgressTo(double duration, float percent) : ActionInterval(duration), end_(percent) {}
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    ProgressBar* bar_ = nullptr;
    float start_ = 0, end_;
};

} // namespace rt
