// Where the renderer's GL context comes from: an offscreen context (tests, headless runs) or a window.
// The backend creates and owns the context; the renderer only asks it to be current and to present.
// Main thread only.
#pragma once

#include "core/Geometry.h"
#include "render/FrameDamage.h"

#include <vector>

namespace rt {

class RenderContext {
public:
    virtual ~RenderContext() = default;
    // Makes the context current on the calling thread; false when it has been lost.
    virtual bool makeCurrent() = 0;
    // True when there is a default framebuffer to present to (a window).
    virtual bool hasWindow() const { return false; }
    // The window's drawable size in pixels (a window only).
    virtual Size drawableSize() const { return {}; }
    // Shows the default framebuffer (a window only).
    virtual void present() {}
    // How many presents ago the default framebuffer last held what is drawn into it now: 1 when it keeps
    // the last frame (a window shown without swapping), 0 when that is not known (it must be drawn whole).
    virtual int bufferAge() const { return 0; }
    // Shows only `rects` of the default framebuffer (pixels, origin bottom left) when the window can.
    virtual void presentRects(const std::vector<PixelRect>& rects) { present(); }
    // Whether the window's pixels were lost since the last call (uncovered, restored): it must be shown
    // again even when nothing in the game changed.
    virtual bool takeExposed() { return false; }
    // Called once a frame's drawing has been issued: returns when the frame before it has been drawn, so
    // that at most two frames are in flight. A window's present throttles by itself; without one, nothing
    // else would, and the driver's queue (and memory) would grow with every frame.
    virtual void endFrame() {}
    // A short description for the log ("EGL surfaceless: llvmpipe ...").
    virtual const char* describe() const { return "GL context"; }
};

} // namespace rt
