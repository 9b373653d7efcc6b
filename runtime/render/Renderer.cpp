#include "render/Renderer.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Trace.h"
#include "platform/FileUtils.h"
#include "render/FrameDamage.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/RenderContext.h"
#include "render/RenderQueue.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

namespace {

// The three vertex attributes read the bound vertex buffer as Vertex records.
void pointAttributesAtVertices() {
    // The offsets count from the start of the buffer bound to GL_ARRAY_BUFFER, so the vertex
    // buffer must be bound first. Colour bytes are normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
}

// Maps design points to GL's -1..1 range with the origin at the bottom left, in column-major
// order. For a view 960 wide, x = 0 gives -1, x = 480 gives 0 and x = 960 gives 1.
void orthographic(float* m, Size view) {
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = 2 / view.width;
    m[5] = 2 / view.height;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
}

} // namespace

Renderer& Renderer::instance() {
    // Never destroyed: textures and programs released during static teardown still find it.
    static Renderer* renderer = new Renderer();
    return *renderer;
}

void Renderer::attachOnDemand(ContextMaker make) {
    ready_ = false;
    dropContextTargets();
    context_.reset();
    makeContext_ = std::move(make);
}

void Renderer::dropContextTargets() {
    // Their GL objects belong to the context being replaced.
    frame_.reset();
    base_ = nullptr;
}

bool Renderer::isReady() {
    if (makeContext_) {
        // The maker is taken out before it runs, so a nested call to isReady cannot start a second
        // attach. It also gets one try only: after a failure this stays false until something new
        // is attached.
        ContextMaker make = std::move(makeContext_);
        makeContext_ = nullptr;
        attach(make());
    }
    return ready_;
}

bool Renderer::attach(std::unique_ptr<RenderContext> context) {
    makeContext_ = nullptr;
    ready_ = false;
    dropContextTargets();
    context_ = std::move(context);
    if (!context_ || !context_->makeCurrent()) {
        log("renderer: no GL context; nothing is drawn");
        context_.reset();
        return false;
    }
    ready_ = true;
#if defined(__GLIBC__)
    // A software rasteriser (Mesa's llvmpipe) allocates and frees large blocks for each draw call; with
    // glibc's default the freed top of the heap goes back to the system and the next draw faults its pages
    // in again, which cost more than the drawing of a small sprite. Freed memory is kept for reuse instead.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    glGenBuffers(1, &vertexBuffer_);
    batcher_.attach();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setColorMask(true, true, true, true);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
    log("renderer: %s, %s, %d pictures a draw call", context_->describe(),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), batcher_.units());
    return true;
}

void Renderer::bindTarget(const RenderTarget* target) {
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        glViewport(0, 0, target->width(), target->height());
        view_ = target->viewSize();
        targetPixels_ = {static_cast<float>(target->width()), static_cast<float>(target->height())};
        orthographic(projection_, view_);
    } else {
        Size size = context_ ? context_->drawableSize() : Size{};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(size.width), static_cast<int>(size.height));
        view_ = design_;
        targetPixels_ = size;
        orthographic(projection_, view_);
    }
}

void Renderer::pushTarget(const RenderTarget* target) {
    targets_.push_back(target);
    bindTarget(target);
}

void Renderer::popTarget() {
    if (!targets_.empty()) targets_.pop_back();
    bindTarget(targets_.empty() ? base_ : targets_.back());
}

void Renderer::drawingOutsideFrame() {
    // Drawing into the kept frame target between frames: what it holds is no longer the last frame.
    if (!inFrame_ && targets_.empty() && base_ && base_ == frame_.get()) {
        frameValid_ = false;
        damage_.invalidate();
    }
}

void Renderer::flushBatch() {
    if (batcher_.empty()) return;
    drawingOutsideFrame();
    batcher_.flush();
}

void Renderer::runCommands(RenderQueue& queue, size_t from, size_t to, const PixelRect* clip,
                           const Occlusion::Cover* cover) {
    const std::vector<Vertex>& vertices = queue.vertices();
    const std::vector<RenderQueue::Command>& commands = queue.sorted();
    to = std::min(to, commands.size());
    // The pixels of the target a design point covers.
    Vec2 scale{targetPixels_.width / std::max(view_.width, 1.f),
               targetPixels_.height / std::max(view_.height, 1.f)};
    int width = static_cast<int>(targetPixels_.width), height = static_cast<int>(targetPixels_.height);
    PixelRect drawn = clip ? *clip : PixelRect{0, 0, width, height};
    auto touchesClip = [&](const Vertex* v, uint32_t n) {
        return !clip || FrameDamage::boundsOf(v, n, scale, width, height).intersects(*clip);
    };
    auto add = [&](const RenderQueue::Command& c, const Material& m, const Vertex* v, uint32_t n) {
        int64_t filled = FrameDamage::boundsOf(v, n, scale, width, height).intersection(drawn).area();
        stats_.filledPixels += filled;
        if (!(m.blend == BlendFunc::kDisable)) stats_.blendedPixels += filled;
        batcher_.add(c.kind, m, v, n);
    };
    // What comes before the cover is hidden; the cover itself is opaque here and needs no blending.
    size_t hiddenUpTo = cover ? cover->command : 0;
    for (size_t i = std::max(from, hiddenUpTo); i < to; ++i) {
        const RenderQueue::Command& c = commands[i];
        switch (c.kind) {
        case RenderQueue::Kind::Quads:
        case RenderQueue::Kind::Triangles: {
            const Vertex* v = vertices.data() + c.firstVertex;
            if (c.kind == RenderQueue::Kind::Triangles) {
                if (touchesClip(v, c.vertexCount)) add(c, c.material, v, c.vertexCount);
                break;
            }
            bool covering = cover && i == cover->command;
            uint32_t first = covering ? cover->vertex : 0;
            if (covering) {
                Material replaced = c.material;
                replaced.blend = BlendFunc::kDisable;
                add(c, replaced, v + first, 4);
                first += 4;
            }
            // Runs of quads that touch what is drawn go to the batch as they are.
            for (uint32_t q = first; q < c.vertexCount;) {
                uint32_t end = q;
                while (end < c.vertexCount && touchesClip(v + end, 4))
                    end += 4;
                if (end > q) add(c, c.material, v + q, end - q);
                q = end == q ? q + 4 : end;
            }
            break;
        }
        case RenderQueue::Kind::Custom:
        case RenderQueue::Kind::Barrier:
            flushBatch();
            if (auto& f = queue.function(c.function)) f();
            break;
        }
    }
    flushBatch();
}

void Renderer::drawArea(RenderQueue& queue, size_t to, const PixelRect& area) {
    int width = static_cast<int>(targetPixels_.width), height = static_cast<int>(targetPixels_.height);
    bool whole = area == PixelRect{0, 0, width, height};
    if (occlusionOn_)
        occlusion_.plan(area, true, passes_);
    else
        passes_.assign(1, {area, -1});
    bool scissor = !whole || passes_.size() > 1;
    if (scissor) glEnable(GL_SCISSOR_TEST);
    for (const Occlusion::Pass& pass : passes_) {
        const PixelRect& r = pass.rect;
        if (scissor) glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        // A cover writes every pixel of its pass.
        if (pass.cover < 0) clear({0, 0, 0, 255});
        runCommands(queue, 0, to, scissor ? &r : nullptr, occlusion_.cover(pass));
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void Renderer::execute(RenderQueue& queue) {
    if (!isReady()) {
        queue.clear();
        return;
    }
    if (targets_.empty()) bindTarget(base_);
    // Drawn whole into whatever the target holds: only a cover of all of it hides anything.
    Vec2 scale{targetPixels_.width / std::max(view_.width, 1.f),
               targetPixels_.height / std::max(view_.height, 1.f)};
    int width = static_cast<int>(targetPixels_.width), height = static_cast<int>(targetPixels_.height);
    executeOcclusion_.gather(queue, scale, width, height);
    executeOcclusion_.plan({0, 0, width, height}, false, executePasses_);
    runCommands(queue, 0, queue.size(), nullptr,
                occlusionOn_ ? executeOcclusion_.cover(executePasses_[0]) : nullptr);
    queue.clear();
}

void Renderer::takeCaptures() {
    std::vector<Capture> captures;
    captures.swap(captures_);
    for (Capture& c : captures) {
        std::string path =
            c.file.empty() || c.file[0] == '/' ? c.file : FileUtils::instance().getWritablePath() + c.file;
        std::string error;
        bool ok = writeFrame(path, error);
        if (!ok) log("capture %s: %s", path.c_str(), error.c_str());
        MainThreadQueue::instance().post([c = std::move(c), ok, path] {
            trace().emit("capture", {{"file", c.file}, {"ok", ok}});
            if (c.done) c.done(ok, path);
        });
    }
}

void Renderer::drawFrame(const FrameContent& frame) {
    if (!isReady() || !context_->makeCurrent()) return;
    stats_ = {};
    const Size frameSize = frame.pixels, design = frame.design;
    design_ = design;
    int width = std::max(1, static_cast<int>(frameSize.width));
    int height = std::max(1, static_cast<int>(frameSize.height));
    // Something reads this frame back (a capture, a shot): it must be drawn into the frame target.
    bool reads = !captures_.empty() || holdNextFrame_;
    holdNextFrame_ = false;

    static RenderQueue queue;
    queue.clear();
    if (frame.queue) frame.queue(queue);
    if (float darkness = frame.darkness; darkness > 0) {
        // The fade's black goes over everything the scene queued, whatever its global z.
        queue.addBarrier(nullptr);
        auto a = static_cast<uint8_t>(std::lround(std::clamp(darkness, 0.f, 1.f) * 255));
        Vertex quad[4] = {{0, 0, 0, 0, 0, a, 0, 0},
                          {design.width, 0, 0, 0, 0, a, 1, 0},
                          {0, design.height, 0, 0, 0, a, 0, 1},
                          {design.width, design.height, 0, 0, 0, a, 1, 1}};
        queue.addQuad(0, {Texture::white().get(), ShaderProgram::standard().get(), BlendFunc::kPremultiplied},
                      quad);
    }
    // What the platform shows over the game comes after the scene (and after the captures, which leave it
    // out).
    size_t overlayFrom = queue.size();
    if (overlay_) {
        queue.addBarrier(nullptr);
        overlay_(queue, design);
    }

    // Another scene is drawn whole.
    if (frame.scene != lastShown_) damage_.invalidate();
    lastShown_ = frame.scene;
    damage_.compare(queue, design, width, height);
    if (!captures_.empty()) damage_.damageWhole();
    bool window = context_->hasWindow();
    if (window && context_->takeExposed()) shown_ = false;
    stats_.damagedPixels = damage_.damagedArea();
    stats_.wholeFrame = damage_.whole();
    if (damage_.none() && (!reads || frameValid_) && (!window || shown_)) {
        // Nothing changed: nothing is drawn, and the window keeps showing the frame it shows.
        frameHeld_ = frameValid_;
        queue.clear();
        return;
    }

    // What opaque pictures hide, for the frame that is drawn.
    occlusion_.gather(queue, {width / std::max(design.width, 1.f), height / std::max(design.height, 1.f)},
                      width, height);
    inFrame_ = true;
    if (reads || !window) {
        drawIntoFrameTarget(queue, overlayFrom, width, height, design);
        if (window) {
            presentToWindow();
            context_->present();
            backValid_ = context_->bufferAge() == 1;
            shown_ = true;
        }
    } else if (context_->bufferAge() == 1) {
        // The window's back buffer still holds the last frame: it is repaired where damaged, and only that
        // is shown.
        base_ = nullptr;
        bindTarget(nullptr);
        if (!backValid_ || damage_.whole()) {
            drawArea(queue, queue.size(), {0, 0, width, height});
            context_->present();
        } else {
            drawDamage(queue);
            if (checkDamage_) compareWithWholeRedraw(queue);
            context_->presentRects(damage_.rects());
        }
        backValid_ = shown_ = true;
        frameValid_ = frameHeld_ = false;
    } else if (damage_.whole() || (!frameValid_ && damage_.none())) {
        // A window whose back buffer is lost at each present: a whole frame goes straight to it.
        base_ = nullptr;
        bindTarget(nullptr);
        drawArea(queue, queue.size(), {0, 0, width, height});
        context_->present();
        shown_ = true;
        frameValid_ = frameHeld_ = false;
    } else {
        // Any other frame repairs the frame target, kept from the last frame, and the target is shown.
        drawIntoFrameTarget(queue, overlayFrom, width, height, design);
        presentToWindow();
        context_->present();
        shown_ = true;
    }
    inFrame_ = false;
    queue.clear();
    context_->endFrame();
}

void Renderer::drawDamage(RenderQueue& queue) {
    for (const PixelRect& r : damage_.rects())
        drawArea(queue, queue.size(), r);
}

void Renderer::drawIntoFrameTarget(RenderQueue& queue, size_t overlayFrom, int width, int height,
                                   Size design) {
    if (!frame_ || frame_->width() != width || frame_->height() != height) {
        frame_ = RenderTarget::create(width, height, design);
        frameValid_ = false;
    }
    if (!frame_) return;
    base_ = frame_.get();
    bindTarget(base_);
    if (damage_.whole() || !frameValid_) {
        drawArea(queue, overlayFrom, {0, 0, width, height});
        frameValid_ = frameHeld_ = true;
        takeCaptures();
        runCommands(queue, overlayFrom, queue.size(), nullptr, nullptr);
    } else {
        drawDamage(queue);
        if (checkDamage_) compareWithWholeRedraw(queue);
    }
    frameValid_ = frameHeld_ = true;
}

void Renderer::compareWithWholeRedraw(RenderQueue& queue) {
    int width = static_cast<int>(targetPixels_.width), height = static_cast<int>(targetPixels_.height);
    std::vector<uint8_t> repaired(static_cast<size_t>(width) * height * 4), whole(repaired.size());
    if (!readPixels(0, 0, width, height, repaired.data())) return;
    // The whole frame is drawn again into the same buffer: a window's buffer and an offscreen target may
    // place the odd pixel on a triangle's edge differently, so only the same buffer compares. It then holds
    // the whole redraw, which is what it should have held. Nothing is left out under opaque pictures there,
    // so the check sees what that leaves out as well.
    Stats kept = stats_;
    clear({0, 0, 0, 255});
    runCommands(queue, 0, queue.size(), nullptr, nullptr);
    bool read = readPixels(0, 0, width, height, whole.data());
    stats_ = kept;
    if (!read) return;
    ++damageCheck_.checked;
    size_t first = std::mismatch(repaired.begin(), repaired.end(), whole.begin()).first - repaired.begin();
    if (first == repaired.size()) return;
    ++damageCheck_.differing;
    int count = 0, most = 0;
    for (size_t i = 0; i < repaired.size(); i += 4) {
        count += std::memcmp(&repaired[i], &whole[i], 4) != 0;
        for (size_t c = i; c < i + 4; ++c)
            most = std::max(most, std::abs(repaired[c] - whole[c]));
    }
    // A software rasteriser may round a pixel differently when what else it draws with it differs (Mesa's
    // llvmpipe: its fixed-point path for simple pictures), by 1/255; what missed damage leaves mostly differs
    // by more.
    log("damage check: the frame drawn where damaged differs from a whole redraw in %d pixels, "
        "by up to %d/255, the first at (%d, %d) from the bottom left",
        count, most, static_cast<int>(first / 4 % width), static_cast<int>(first / 4 / width));
}

void Renderer::clear(Color4B colour) {
    drawingOutsideFrame();
    bool masked = !(colorMask_[0] && colorMask_[1] && colorMask_[2] && colorMask_[3]);
    if (masked) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, colour.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (masked) glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
}

void Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    colorMask_[0] = red, colorMask_[1] = green, colorMask_[2] = blue, colorMask_[3] = alpha;
    glColorMask(red, green, blue, alpha);
}

void Renderer::presentToWindow() {
    // The frame target, stretched over the whole drawable.
    Size d = design_;
    bindTarget(nullptr);
    clear({0, 0, 0, 255});
    const Vertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                            {d.width, 0, 255, 255, 255, 255, 1, 0},
                            {0, d.height, 255, 255, 255, 255, 0, 1},
                            {d.width, d.height, 255, 255, 255, 255, 1, 1}};
    ShaderProgram::standard()->use(projection_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    pointAttributesAtVertices();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_->texture());
    glBlendFunc(GL_ONE, GL_ZERO);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    bindTarget(frame_.get());
}

bool Renderer::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (!isReady() || !out || w <= 0 || h <= 0) return false;
    // Reads from whichever framebuffer is bound, so the wanted target must be bound first, and
    // waits until the drawing before it has finished.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::readFrame(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!ready_ || !frame_ || !frameHeld_) return false;
    width = frame_->width();
    height = frame_->height();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    if (!frame_->readPixels(0, 0, width, height, bottomUp.data())) return false;
    rgba.resize(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first and this hands out the top row first: with a height of 3,
    // output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
    return true;
}

bool Renderer::writeFrame(const std::string& path, std::string& error) {
    if (!isReady()) {
        error =
            "no GL renderer on this machine (EGL could not be initialised), so there is no frame to write";
        return false;
    }
    if (!frame_ || !frameHeld_) {
        error = "no frame has been drawn yet";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(frame_->width()) * frame_->height() * 4);
    if (!frame_->readPixels(0, 0, frame_->width(), frame_->height(), pixels.data())) {
        error = "reading the frame back failed";
        return false;
    }
    error = writePng(path, frame_->width(), frame_->height(), pixels.data(), true);
    return error.empty();
}

void Renderer::captureNextFrame(const std::string& file, std::function<void(bool, const std::string&)> done) {
    if (isReady()) {
        // A waiting capture makes the next drawFrame go through the frame target instead of
        // straight to the window, so there is something to read.
        captures_.push_back({file, std::move(done)});
        return;
    }
    std::string path = FileUtils::instance().getWritablePath() + file;
    log("capture %s: no GL renderer, nothing captured", file.c_str());
    MainThreadQueue::instance().post([file, path, done = std::move(done)] {
        trace().emit("capture", {{"file", file}, {"ok", false}});
        if (done) done(false, path);
    });
}

} // namespace rt
