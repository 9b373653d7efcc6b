// An offscreen picture to draw into: a framebuffer with an RGBA 8888 colour texture. Drawing into it is
// queued like any other drawing: begin() and end() queue the switch to and from the target as barriers,
// and whatever is queued in between lands in the target once the queue runs. Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <memory>

namespace rt {

class RenderQueue;

class RenderTarget {
public:
    // A target of `width` x `height` pixels showing `view` design points (default: one point a pixel).
    // Null when the renderer is not ready or the framebuffer cannot be made.
    static std::shared_ptr<RenderTarget> create(int width, int height, Size view = {});
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Size viewSize() const { return view_; }

    // Queues: draw into this target from here on, first clearing it to `clear`.
    void beginWithClear(RenderQueue& queue, Color4B clear);
    void begin(RenderQueue& queue);
    // Queues: go back to the target that was current before begin.
    void end(RenderQueue& queue);

    // Reads a block of pixels now (synchronously): RGBA, rows bottom first, `w * h * 4` bytes into `out`.
    // Coordinates are pixels from the bottom-left corner; the block is clipped to the target.
    bool readPixels(int x, int y, int w, int h, uint8_t* out) const;

    unsigned framebuffer() const { return framebuffer_; }
    unsigned texture() const { return texture_; }

private:
    RenderTarget() = default;
    int width_ = 0, height_ = 0;
    Size view_;
    unsigned framebuffer_ = 0, texture_ = 0;
};

} // namespace rt
