// A frame animation: shows the pictures of `frames` one after the other on a sprite, `delayPerFrame`
// seconds each, `loops` times; the last picture stays when it ends. Frame i of a loop shows from
// i × delay on. On a node that is not a sprite it only takes its time.
#pragma once

#include "action/ActionInterval.h"

#include <string>
#include <vector>

namespace rt {

class Sprite;

class Animate : public ActionInterval {
public:
    Animate(std::vector<std::string> frames, double delayPerFrame, unsigned loops = 1);
    void startWithTarget(Node* target) override;
    void update(double t) override;

    const std::vector<std::string>& frames() const { return frames_; }

private:
    std::vector<std::string> frames_;
    unsigned loops_;
    Sprite* sprite_ = nullptr;
    long shown_ = -1; // index into the whole run (all loops) of the picture shown last
};

} // namespace rt
