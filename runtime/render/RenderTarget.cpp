/*
 * Makes a texture-backed framebuffer and switches the renderer to and from it. The queued calls
 * only record barriers; the renderer's target stack changes when those barriers run, so each begin
 * needs a matching end, properly nested. The read-back uses the same stack, but at once, so it
 * sees only drawing that has already run.
 */
#include "render/RenderTarget.h"

#include "core/Log.h"
#include "render/GL.h"
#include "render/RenderQueue.h"
#include "render/Renderer.h"

#include <algorithm>

namespace rt {

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height, Size view) {
    if (!Renderer::instance().isReady() || width <= 0 || height <= 0) return nullptr;
    std::shared_ptr<RenderTarget> target(new RenderTarget());
    target->width_ = width;
    target->height_ = height;
    target->view_ = view.width > 0 && view.height > 0 ? view : Size(float(width), float(height));

    GLint previous = 0;
    // Creation may happen while another target is bound, so that binding is put back below whether
    // or not the new framebuffer is complete.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &target->texture_);
    glBindTexture(GL_TEXTURE_2D, target->texture_);
    // GL's default minifying filter reads mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &target->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("render target %d x %d: framebuffer incomplete (0x%x)", width, height, status);
        // Dropping the only reference runs the destructor, which deletes both GL objects.
        return nullptr;
    }
    return target;
}

RenderTarget::~RenderTarget() {
    if (!Renderer::instance().hasContext()) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void RenderTarget::beginWithClear(RenderQueue& queue, Color4B clear) {
    // The barrier keeps a bare `this`, so the target must live until the queue has run.
    queue.addBarrier([this, clear] {
        Renderer::instance().pushTarget(this);
        Renderer::instance().clear(clear);
    });
}

void RenderTarget::begin(RenderQueue& queue) {
    queue.addBarrier([this] { Renderer::instance().pushTarget(this); });
}

void RenderTarget::end(RenderQueue& queue) {
    queue.addBarrier([] { Renderer::instance().popTarget(); });
}

bool RenderTarget::readPixels(int x, int y, int w, int h, uint8_t* out) const {
    if (!Renderer::instance().isReady() || !out) return false;
    Renderer::instance().pushTarget(this);
    bool ok = Renderer::instance().readPixels(x, y, w, h, out);
    Renderer::instance().popTarget();
    return ok;
}

} // namespace rt
