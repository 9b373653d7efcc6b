// The page's canvas: a WebGL 1 context (OpenGL ES 2.0) that the renderer presents to, sized to the canvas
// as the page lays it out (stretched to fill the window), and the input the page collected since the last
// frame: pointer and touch as one finger in canvas pixels, the back key (Escape, the browser's back
// button).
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
    void present() override;
    const char* describe() const override { return "WebGL canvas"; }

    struct Handlers {
        // phase: 0 down, 1 move, 2 up, 3 cancel; the point in canvas pixels, origin top left.
        std::function<void(int phase, Vec2 pixel)> pointer;
        std::function<void()> back;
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
