/*
 * Turns the progress of a timed action into a picture index and changes the sprite's texture only
 * when that index changes.
 */
#include "action/Animate.h"

#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace rt {

Animate::Animate(std::vector<std::string> frames, double delayPerFrame, unsigned loops)
    : ActionInterval(static_cast<double>(frames.size()) * std::max(delayPerFrame, 0.0) * loops),
      frames_(std::move(frames)), loops_(loops) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
}

void Animate::update(double t) {
    if (!sprite_ || frames_.empty() || loops_ == 0) return;
    const long total = static_cast<long>(frames_.size() * loops_);
    // Rounding guard: a frame boundary reached by summed frame intervals counts as reached.
    long index = std::min(static_cast<long>(std::floor(t * total + kTimeEpsilon)), total - 1);
    // With 4 frames and 2 loops, t = 0.5 gives index 4, the first picture again; t = 1 gives 8,
    // capped to 7, so the last picture stays.
    if (index == shown_) return;
    shown_ = index;
    sprite_->setTexture(frames_[static_cast<size_t>(index) % frames_.size()]);
}

} // namespace rt
