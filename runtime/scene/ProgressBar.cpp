/*
 * Turns a percentage into the part of the sprite's picture to show, which draw works out afresh
 * each time and passes to the sprite's drawPart.
 */
#include "scene/ProgressBar.h"

#include "render/TextureCache.h"

#include <algorithm>

namespace rt {

ProgressBar::ProgressBar() = default;

std::unique_ptr<ProgressBar> ProgressBar::create(std::string_view file) {
    auto bar = std::make_unique<ProgressBar>();
    bar->setTexture(file);
    return bar;
}

void ProgressBar::setPercentage(float percent) {
    percent_ = std::clamp(percent, 0.f, 100.f);
}

// At 25 percent, with rate 1 and mid-point 0.5, shown is 0.25 and the axis runs from 0.375 to
// 0.625.
Rect ProgressBar::shownPart() const {
    float t = percent_ / 100;
    auto axis = [t](float mid, float rate, float& lo, float& hi) {
        float rateClamped = std::clamp(rate, 0.f, 1.f);
        float shown = 1 - rateClamped * (1 - t); // a rate of 0 keeps the axis whole
        float m = std::clamp(mid, 0.f, 1.f);
        lo = m * (1 - shown);
        hi = lo + shown;
    };
    float x0, x1, y0, y1;
    axis(midpoint_.x, rate_.x, x0, x1);
    axis(midpoint_.y, rate_.y, y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressBar::draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) {
    drawPart(queue, world, opacity, color, shownPart());
}

} // namespace rt
