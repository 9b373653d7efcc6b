#include "desktop/SdlWindow.h"

#include "desktop/SdlLibrary.h"

#include <cstdlib>

namespace rt {

bool SdlWindow::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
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
    sdl->SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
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
    return result;
}

SdlWindow::~SdlWindow() {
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

void SdlWindow::present() {
    sdl_.SDL_GL_SwapWindow(window_);
}

Vec2 SdlWindow::toDrawable(int x, int y) const {
    // Mouse positions come in window units, which differ from drawable pixels on high-density screens.
    int ww = 1, wh = 1;
    sdl_.SDL_GetWindowSize(window_, &ww, &wh);
    Size d = drawableSize();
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
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                if (handlers.pointer) handlers.pointer(0, toDrawable(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && handlers.pointer) handlers.pointer(1, toDrawable(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                if (handlers.pointer) handlers.pointer(2, toDrawable(e.button.x, e.button.y));
            }
            break;
        case SDL_WINDOWEVENT:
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
