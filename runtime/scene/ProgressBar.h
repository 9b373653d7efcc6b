// A horizontal (or vertical) progress bar: shows the part of its sprite's picture that the percentage
// uncovers. The mid-point is where the bar grows from (0..1 of the content in x and y: (0, y) grows from
// the left edge, (1, y) from the right, (0.5, y) from the middle outwards); the change rate says which
// axes follow the percentage ((1, 0): only the width, a horizontal bar).
#pragma once

#include "scene/Sprite.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class ProgressBar : public Sprite {
public:
    ProgressBar();
    // A bar showing `file`; empty (0 %) until setPercentage. A missing picture draws nothing.
    static std::unique_ptr<ProgressBar> create(std::string_view file);

    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 getBarChangeRate() const { return rate_; }
    // 0..100, clamped.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }

    // The part of the content shown, in 0..1 of the content, origin bottom left.
    Rect shownPart() const;

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) override;

private:
    Vec2 midpoint_{0, 0.5f};
    Vec2 rate_{1, 0};
    float percent_ = 0;
};

} // namespace rt
