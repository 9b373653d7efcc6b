#include "desktop/SdlWindow.h"

#include "desktop/SdlLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace rt {

bool SdlWindow::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and SDL is not even loaded then.
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    std::string error;
    const SdlApi* sdl = sdlApi(error);
    return sdl && sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height,
                                             std::string& error) {
    const SdlApi* sdl = sdlApi(error);
    if (!sdl) return nullptr;
    if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl->SDL_GetError();
        return nullptr;
    }
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl->SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl->SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // No SDL_HINT_OPENGL_ES_DRIVER: on X11 SDL then makes the ES context through GLX, whose copy of a part of
    // the back buffer lets a frame show only what changed (see present()).
    SDL_Window* window = sdl->SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        error = sdl->SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = sdl->SDL_GL_CreateContext(window);
    if (!context) {
        error = sdl->SDL_GetError();
        sdl->SDL_DestroyWindow(window);
        return nullptr;
    }
    // The player paces frames itself on the wall clock.
    sdl->SDL_GL_SetSwapInterval(0);
    std::unique_ptr<SdlWindow> result(new SdlWindow(*sdl));
    result->window_ = window;
    result->context_ = context;
    result->findCopySubBuffer();
    return result;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for.
    if (context_) sdl_.SDL_GL_DeleteContext(context_);
    if (window_) sdl_.SDL_DestroyWindow(window_);
}

bool SdlWindow::makeCurrent() {
    if (sdl_.SDL_GL_GetCurrentContext() == context_) return true;
    return sdl_.SDL_GL_MakeCurrent(window_, context_) == 0;
}

Size SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    sdl_.SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::findCopySubBuffer() {
    if (const char* off = std::getenv("LUMORA_SWAP_WINDOW"); off && *off) return; // to compare, by hand
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void*, int);
    // GLX's own functions from the library SDL loaded for it (none when it loaded none); the extension's
    // through GLX's look-up, as SDL does.
    void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!glx) return;
    auto getDisplay = reinterpret_cast<GetDisplay>(dlsym(glx, "glXGetCurrentDisplay"));
    auto getDrawable = reinterpret_cast<GetDrawable>(dlsym(glx, "glXGetCurrentDrawable"));
    auto query = reinterpret_cast<QueryExtensions>(dlsym(glx, "glXQueryExtensionsString"));
    dlclose(glx);
    auto copy =
        reinterpret_cast<decltype(glx_.copySubBuffer)>(sdl_.SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // Only when the window's context is GLX's (SDL may have chosen EGL).
    void* display = getDisplay ? getDisplay() : nullptr;
    unsigned long drawable = getDrawable ? getDrawable() : 0;
    if (!display || !drawable || !query || !copy) return;
    const char* extensions = query(display, 0);
    if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer")) return;
    glx_ = {display, drawable, copy};
}

void SdlWindow::present() {
    const Size d = drawableSize();
    const bool resized = !(d == presented_);
    presented_ = d;
    if (!glx_.copySubBuffer || resized) return sdl_.SDL_GL_SwapWindow(window_);
    glx_.copySubBuffer(glx_.display, glx_.drawable, 0, 0, static_cast<int>(d.width),
                       static_cast<int>(d.height));
}

void SdlWindow::presentRects(const std::vector<PixelRect>& rects) {
    if (!glx_.copySubBuffer || !(drawableSize() == presented_)) return present();
    for (const PixelRect& r : rects)
        glx_.copySubBuffer(glx_.display, glx_.drawable, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

Vec2 SdlWindow::toDrawable(int x, int y) const {
    // Mouse positions come in window units, which differ from drawable pixels on high-density screens.
    int ww = 1, wh = 1;
    sdl_.SDL_GetWindowSize(window_, &ww, &wh);
    Size d = drawableSize();
    // With a window 800 wide and a drawable 1600 wide, x = 100 becomes 100 * 1600 / 800 = 200. A
    // window size of zero is replaced by 1 to avoid dividing by zero.
    return {x * d.width / static_cast<float>(ww > 0 ? ww : 1),
            y * d.height / static_cast<float>(wh > 0 ? wh : 1)};
}

void SdlWindow::pollEvents(const Handlers& handlers) {
    SDL_Event e;
    while (sdl_.SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (handlers.close) handlers.close();
            break;
        // The mouse and the fingers of touch screens are pointers; the game follows one of them at a time.
        // A finger's own events stand for it, not the mouse events SDL makes of them as well.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                pointer_.down({e.button.which}) && handlers.pointer)
                handlers.pointer(0, toDrawable(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && pointer_.move({e.motion.which}) && handlers.pointer)
                handlers.pointer(1, toDrawable(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                pointer_.up({e.button.which}) && handlers.pointer)
                handlers.pointer(2, toDrawable(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PrimaryPointer::Id finger{e.tfinger.touchId, e.tfinger.fingerId};
            const bool followed = e.type == SDL_FINGERDOWN ? pointer_.down(finger)
                                  : e.type == SDL_FINGERUP ? pointer_.up(finger)
                                                           : pointer_.move(finger);
            if (followed && handlers.pointer) {
                // A finger's place comes as a share of the window.
                const Size d = drawableSize();
                handlers.pointer(e.type == SDL_FINGERDOWN ? 0
                                 : e.type == SDL_FINGERUP ? 2
                                                          : 1,
                                 {e.tfinger.x * d.width, e.tfinger.y * d.height});
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // The window's pixels may be gone: the next frame shows the whole frame again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                exposed_ = true;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (handlers.hidden) handlers.hidden();
                break;
            // Out of the minimised state a window comes back restored, or maximised if it was before.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                if (handlers.shown) handlers.shown();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
                if (handlers.back) handlers.back();
            break;
        default:
            break;
        }
    }
}

} // namespace rt
