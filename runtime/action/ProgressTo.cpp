/*
 * Reads the bar's percentage at the start and blends linearly from there to end_, so 20 to 80
 * passes 50 halfway.
 */
#include "action/ProgressTo.h"

#include "scene/ProgressBar.h"

namespace rt {

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<ProgressBar*>(target);
    if (bar_) start_ = bar_->getPercentage();
}

void ProgressTo::update(double t) {
    if (bar_) bar_->setPercentage(static_cast<float>(start_ + (end_ - start_) * t));
}

} // namespace rt
