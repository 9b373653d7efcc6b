/*
 * Creates an OpenGL ES 2 context on Mesa's surfaceless EGL platform and paces the frames drawn
 * with it. create() goes through the setup in the order EGL demands: platform check, display, API,
 * config, context, optional fences, and finally making the context current. The resulting object
 * owns display and context and releases them in its destructor. endFrame() works on the current
 * context, so makeCurrent() has to have succeeded on the calling thread.
 */
#include "desktop/EglOffscreenContext.h"

#include "render/GL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace rt {

struct EglOffscreenContext::Fences {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
    EGLSyncKHR lastFrame = EGL_NO_SYNC_KHR;
};

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(std::string& error) {
    // Without a display this asks for the client extensions; an EGL that does not support that
    // query returns null, hence the check before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return nullptr;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "eglInitialize failed on the surfaceless platform";
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        // No object owns the display yet, so each failure between eglInitialize and the
        // construction of the result has to terminate it by hand.
        eglTerminate(display);
        error = "EGL cannot bind OpenGL ES";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    // Starts at 0 so that a failed eglChooseConfig reads the same as no match.
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // With no matching config, a config-less context (EGL_KHR_no_config_context) still works.
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = "eglCreateContext failed for OpenGL ES 2.0";
        return nullptr;
    }
    // From here on the destructor cleans up: if makeCurrent() fails below, dropping result
    // releases the context and the display.
    std::unique_ptr<EglOffscreenContext> result(new EglOffscreenContext());
    result->display_ = display;
    result->context_ = context;
    const char* displayExtensions = eglQueryString(display, EGL_EXTENSIONS);
    if (displayExtensions && std::strstr(displayExtensions, "EGL_KHR_fence_sync")) {
        auto fences = std::make_unique<Fences>();
        fences->create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        fences->wait =
            reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        fences->destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        // Kept only when all three functions were found; otherwise fences_ stays null and
        // endFrame() falls back to glFinish.
        if (fences->create && fences->wait && fences->destroy) result->fences_ = std::move(fences);
    }
    if (!result->makeCurrent()) {
        error = "eglMakeCurrent without a surface failed";
        return nullptr;
    }
    return result;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    if (fences_ && fences_->lastFrame != EGL_NO_SYNC_KHR) fences_->destroy(display_, fences_->lastFrame);
    // The context is released from the thread first, because EGL puts off destroying a context
    // that is still current. The display goes last, as the calls before it need it.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

void EglOffscreenContext::endFrame() {
    if (!fences_) {
        glFinish();
        return;
    }
    // A fence after this frame; then the wait for the one after the frame before.
    EGLSyncKHR previous = fences_->lastFrame;
    fences_->lastFrame = fences_->create(display_, EGL_SYNC_FENCE_KHR, nullptr);
    glFlush();
    // After frame 5 this waits for the fence of frame 4, so the CPU runs at most about one frame
    // ahead while the two still overlap. The first frame has no earlier fence and does not wait.
    if (previous != EGL_NO_SYNC_KHR) {
        fences_->wait(display_, previous, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        fences_->destroy(display_, previous);
    }
}

bool EglOffscreenContext::makeCurrent() {
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

} // namespace rt
