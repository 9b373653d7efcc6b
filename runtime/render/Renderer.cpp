#include "render/Renderer.h"

#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Trace.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/RenderContext.h"
#include "render/RenderQueue.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace rt {

namespace {

// The largest batch one 16-bit index buffer can address.
constexpr size_t kMaxBatchVertices = 65532;

// The three vertex attributes read the bound vertex buffer as Vertex records.
void pointAttributesAtVertices() {
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
}

struct Batch {
    Material material;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};
Batch& batch() {
    static Batch b;
    return b;
}

// Whether the quad at `v` (four corners, as queued) is an axis-aligned rectangle covering all of `view`.
bool coversView(const Vertex* v, Size view) {
    float minX = std::min({v[0].x, v[1].x, v[2].x, v[3].x}),
          maxX = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    float minY = std::min({v[0].y, v[1].y, v[2].y, v[3].y}),
          maxY = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    bool axisAligned = v[0].x == v[2].x && v[1].x == v[3].x && v[0].y == v[1].y && v[2].y == v[3].y;
    return axisAligned && minX <= 0 && minY <= 0 && maxX >= view.width && maxY >= view.height;
}

// The geometry of one segment that need not be drawn: what the segment's last opaque quad of the standard
// program covering the whole view paints over. It reaches back to the last custom command before that
// quad (a custom command may change what a draw touches), and ends at the quad itself: command `cover`,
// vertex `coverVertex` within it. Empty (from == cover) when there is no such quad.
struct Hidden {
    size_t from = 0, cover = 0;
    uint32_t coverVertex = 0;
    bool contains(size_t command) const { return command >= from && command < cover; }
};

Hidden hiddenInSegment(const std::vector<RenderQueue::Command>& commands, size_t first,
                       const std::vector<Vertex>& vertices, Size view) {
    Hidden hidden{first, first, 0};
    size_t floor = first;
    const ShaderProgram* standard = ShaderProgram::standard().get();
    for (size_t i = first; i < commands.size() && commands[i].segment == commands[first].segment; ++i) {
        const RenderQueue::Command& c = commands[i];
        if (c.kind == RenderQueue::Kind::Custom || c.kind == RenderQueue::Kind::Barrier) {
            floor = i + 1;
            continue;
        }
        if (c.kind != RenderQueue::Kind::Quads || !(c.material.blend == BlendFunc::kDisable) ||
            c.material.program != standard)
            continue;
        for (uint32_t q = c.vertexCount; q >= 4; q -= 4)
            if (coversView(vertices.data() + c.firstVertex + q - 4, view)) {
                hidden = {floor, i, q - 4};
                break;
            }
    }
    return hidden;
}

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
    frame_.reset();
    base_ = nullptr;
    context_.reset();
    makeContext_ = std::move(make);
}

bool Renderer::isReady() {
    if (makeContext_) {
        ContextMaker make = std::move(makeContext_);
        makeContext_ = nullptr;
        attach(make());
    }
    return ready_;
}

bool Renderer::attach(std::unique_ptr<RenderContext> context) {
    makeContext_ = nullptr;
    ready_ = false;
    frame_.reset();
    base_ = nullptr;
    context_ = std::move(context);
    if (!context_ || !context_->makeCurrent()) {
        log("renderer: no GL context; nothing is drawn");
        context_.reset();
        return false;
    }
    ready_ = true;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    log("renderer: %s, %s", context_->describe(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Renderer::bindTarget(const RenderTarget* target) {
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
        glViewport(0, 0, target->width(), target->height());
        view_ = target->viewSize();
        orthographic(projection_, view_);
    } else {
        Size size = context_ ? context_->drawableSize() : Size{};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<int>(size.width), static_cast<int>(size.height));
        view_ = Director::instance().getDesignSize();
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

void Renderer::flushBatch() {
    Batch& b = batch();
    if (b.indices.empty()) return;
    Material& m = b.material;
    GLuint texture = m.texture ? m.texture->glName() : 0;
    if (texture && m.program && m.program->use(projection_)) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)),
                     b.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint16_t)),
                     b.indices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(ShaderProgram::kPosition);
        glEnableVertexAttribArray(ShaderProgram::kColor);
        glEnableVertexAttribArray(ShaderProgram::kTexCoord);
        pointAttributesAtVertices();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        m.texture->setNearest(m.nearest);
        // Replacing needs no blending at all: the rasteriser then never reads what is there.
        bool replace = m.blend == BlendFunc::kDisable;
        if (replace)
            glDisable(GL_BLEND);
        else
            glBlendFunc(m.blend.src, m.blend.dst);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        if (replace) glEnable(GL_BLEND);
        ++stats_.drawCalls;
        stats_.vertices += static_cast<int>(b.vertices.size());
    }
    b.vertices.clear();
    b.indices.clear();
}

void Renderer::execute(RenderQueue& queue) {
    if (!isReady()) {
        queue.clear();
        return;
    }
    if (targets_.empty()) bindTarget(base_);
    Batch& b = batch();
    const std::vector<Vertex>& vertices = queue.vertices();
    const std::vector<RenderQueue::Command>& commands = queue.sorted();
    Hidden hidden;
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderQueue::Command& c = commands[i];
        // A segment starts once the barrier before it has run, so the view it draws into is known.
        if (i == 0 || c.segment != commands[i - 1].segment)
            hidden = hiddenInSegment(commands, i, vertices, view_);
        switch (c.kind) {
        case RenderQueue::Kind::Quads:
        case RenderQueue::Kind::Triangles: {
            if (hidden.contains(i)) break;
            if (!(b.material == c.material) || b.vertices.size() + c.vertexCount > kMaxBatchVertices) {
                flushBatch();
                b.material = c.material;
            }
            const Vertex* v = vertices.data() + c.firstVertex;
            // Long runs are split so that one batch never outgrows 16-bit indices.
            for (uint32_t done = i == hidden.cover ? hidden.coverVertex : 0; done < c.vertexCount;) {
                uint32_t room = static_cast<uint32_t>(kMaxBatchVertices - b.vertices.size());
                uint32_t step = c.kind == RenderQueue::Kind::Quads ? 4 : 3;
                uint32_t n = std::min(c.vertexCount - done, room / step * step);
                if (n == 0) {
                    flushBatch();
                    continue;
                }
                auto base = static_cast<uint16_t>(b.vertices.size());
                b.vertices.insert(b.vertices.end(), v + done, v + done + n);
                if (step == 4) {
                    for (uint32_t q = 0; q < n; q += 4) {
                        auto i = static_cast<uint16_t>(base + q);
                        uint16_t quad[6] = {i,
                                            uint16_t(i + 1),
                                            uint16_t(i + 2),
                                            uint16_t(i + 2),
                                            uint16_t(i + 1),
                                            uint16_t(i + 3)};
                        b.indices.insert(b.indices.end(), quad, quad + 6);
                    }
                } else {
                    for (uint32_t k = 0; k < n; ++k)
                        b.indices.push_back(static_cast<uint16_t>(base + k));
                }
                done += n;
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
    queue.clear();
}

void Renderer::drawFrame(Scene* running, Scene* outgoing) {
    if (!isReady() || !context_->makeCurrent()) return;
    stats_ = {};
    Director& director = Director::instance();
    // Straight into the window, unless something reads this frame back (a capture, a shot): then into the
    // frame target, which is then copied to the window.
    bool direct = context_->hasWindow() && captures_.empty() && !holdNextFrame_;
    holdNextFrame_ = false;
    frameHeld_ = false;
    if (direct) {
        base_ = nullptr;
    } else {
        Size frameSize = director.getFrameSize();
        int width = std::max(1, static_cast<int>(frameSize.width));
        int height = std::max(1, static_cast<int>(frameSize.height));
        if (!frame_ || frame_->width() != width || frame_->height() != height)
            frame_ = RenderTarget::create(width, height, director.getDesignSize());
        if (!frame_) return;
        base_ = frame_.get();
    }

    static RenderQueue queue;
    queue.clear();
    queue.addBarrier([this] {
        bindTarget(base_);
        clear({0, 0, 0, 255});
    });
    Scene* shown = outgoing && director.getTransitionProgress() < 0.5 ? outgoing : running;
    if (shown) shown->visit(queue, AffineTransform::identity(), 255, kWhite);
    if (float darkness = director.getTransitionDarkness(); darkness > 0) {
        // The fade's black goes over everything the scene queued, whatever its global z.
        queue.addBarrier(nullptr);
        Size d = director.getDesignSize();
        auto a = static_cast<uint8_t>(std::lround(std::clamp(darkness, 0.f, 1.f) * 255));
        Vertex quad[4] = {{0, 0, 0, 0, 0, a, 0, 0},
                          {d.width, 0, 0, 0, 0, a, 1, 0},
                          {0, d.height, 0, 0, 0, a, 0, 1},
                          {d.width, d.height, 0, 0, 0, a, 1, 1}};
        queue.addQuad(0, {Texture::white().get(), ShaderProgram::standard().get(), BlendFunc::kPremultiplied},
                      quad);
    }
    execute(queue);
    frameHeld_ = !direct;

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

    if (overlay_) {
        queue.clear();
        overlay_(queue, director.getDesignSize());
        execute(queue);
    }

    if (context_->hasWindow()) {
        if (!direct) presentToWindow();
        context_->present();
    }
    context_->endFrame();
}

void Renderer::clear(Color4B colour) {
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, colour.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
}

void Renderer::presentToWindow() {
    // The frame target, stretched over the whole drawable.
    Size d = Director::instance().getDesignSize();
    bindTarget(nullptr);
    clear({0, 0, 0, 255});
    Batch& b = batch();
    b.vertices = {{0, 0, 255, 255, 255, 255, 0, 0},
                  {d.width, 0, 255, 255, 255, 255, 1, 0},
                  {0, d.height, 255, 255, 255, 255, 0, 1},
                  {d.width, d.height, 255, 255, 255, 255, 1, 1}};
    b.indices = {0, 1, 2, 2, 1, 3};
    ShaderProgram::standard()->use(projection_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vertex) * 4, b.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(uint16_t) * 6, b.indices.data(), GL_STREAM_DRAW);
    pointAttributesAtVertices();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_->texture());
    glBlendFunc(GL_ONE, GL_ZERO);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    b.vertices.clear();
    b.indices.clear();
    bindTarget(frame_.get());
}

bool Renderer::readPixels(int x, int y, int w, int h, uint8_t* out) {
    if (!isReady() || !out || w <= 0 || h <= 0) return false;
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
