// The page's canvas: a WebGL 1 context (OpenGL ES 2.0) that the renderer presents to, its drawing buffer
// kept between frames (a frame draws only where it changed) and sized to the canvas as the page lays it
// out (stretched to fill the window) in device pixels (up to a cap, on very large screens), and the input
// the page collected since the last frame: pointer and touch as one finger in canvas pixels, the back key
// (Escape, the browser's back button), the window going away and coming back.
#pragma once

#include "render/RenderContext.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

class WebCanvas : public RenderContext {
public:
    // The context on the page's element `selector` ("#canvas"); null with the reason in `error`.
    static std::unique_ptr<WebCanvas> create(const char* selector, std::string& error);
    ~WebCanvas() override;

    bool makeCurrent() override;
    bool hasWindow() const override { return true; }
    Size drawableSize() const override;
    // The drawing buffer for a canvas of `css` CSS pixels at `pixelRatio` device pixels each: at most
    // kMaxPixels, the aspect kept.
    static Size bufferSize(Size css, double pixelRatio);
    static constexpr double kMaxPixels = 2532.0 * 1170.0;
    void present() override;
    // The drawing buffer is preserved: it still holds the last frame drawn into it.
    int bufferAge() const override { return 1; }
    const char* describe() const override { return "WebGL canvas"; }

    struct Handlers {
        // phase: 0 down, 1 move, 2 up, 3 cancel; the point in canvas pixels, origin top left.
        std::function<void(int phase, Vec2 pixel)> pointer;
        std::function<void()> back;
        // The page's window went away (a hidden tab, a window taller than wide: true) or came back.
        std::function<void(bool away)> away;
    };
    // Delivers the input that arrived since the last call, in order.
    void pollEvents(const Handlers& handlers);

private:
    WebCanvas() = default;
    std::string selector_;
    int context_ = 0;
    bool presented_ = false;
};

} // namespace rt
