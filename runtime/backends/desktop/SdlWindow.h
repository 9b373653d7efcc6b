// The desktop window: SDL2 with an OpenGL ES 2.0 context. It is the renderer's context (presenting by
// swapping), and it turns SDL's events into what the platform needs: drawable size, mouse and fingers as
// one touch in window pixels, the back key, the close button, and the window minimised or hidden and back.
#pragma once

#include "input/PrimaryPointer.h"
#include "render/RenderContext.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace rt {

struct SdlApi;

class SdlWindow : public RenderContext {
public:
    // Whether a window can be opened here: a display is named (DISPLAY or WAYLAND_DISPLAY), SDL2 loads and
    // its video starts.
    static bool displayAvailable();
    // A resizable window of `width` x `height` with a GLES2 context; null with the reason in `error`.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height,
                                             std::string& error);
    ~SdlWindow() override;

    bool makeCurrent() override;
    bool hasWindow() const override { return true; }
    Size drawableSize() const override;
    void present() override;
    int bufferAge() const override { return glx_.copySubBuffer ? 1 : 0; }
    void presentRects(const std::vector<PixelRect>& rects) override;
    bool takeExposed() override { return std::exchange(exposed_, false); }
    const char* describe() const override { return "SDL2 window, OpenGL ES 2.0"; }

    struct Handlers {
        // phase: 0 down, 1 move, 2 up; the point in drawable pixels, origin top left.
        std::function<void(int phase, Vec2 pixel)> pointer;
        std::function<void()> back;
        std::function<void()> close;
        // The window was minimised or hidden / is back on the screen (each may come more than once).
        std::function<void()> hidden;
        std::function<void()> shown;
    };
    // Delivers the events that arrived since the last call.
    void pollEvents(const Handlers& handlers);

private:
    explicit SdlWindow(const SdlApi& sdl) : sdl_(sdl) {}
    Vec2 toDrawable(int x, int y) const;
    const SdlApi& sdl_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    PrimaryPointer pointer_;
    bool exposed_ = false;
    // On X11 through GLX with GLX_MESA_copy_sub_buffer, the window is shown by copying from its back
    // buffer, which is then never swapped and so keeps the last frame: only the damage is drawn and copied.
    struct Glx {
        void* display = nullptr;
        unsigned long drawable = 0;
        void (*copySubBuffer)(void* display, unsigned long drawable, int x, int y, int width,
                              int height) = nullptr;
    } glx_;
    // The drawable's size at the last present: a copy from a back buffer that has not yet followed a resize
    // would reach past it (an X error ends the process), so the first present at a new size swaps.
    Size presented_;
    void findCopySubBuffer();
};

} // namespace rt
