#include "render/Batcher.h"

#include "core/Log.h"
#include "render/GL.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace rt {

namespace {

// The largest batch one 16-bit index buffer can address.
constexpr size_t kMaxBatchVertices = 65532;

// An opaque piece at most this large (design points of its bounds) joins a blended batch and is drawn
// blended, which gives the same pixels: one draw call less costs more than blending so few pixels.
constexpr float kSmallOpaqueArea = 128 * 128;

// Choosing the unit per vertex makes llvmpipe's sampling cost about 10 % more per pixel; a draw call of its
// own costs about as much as that extra on this many design points (measured with the sprite workload,
// bench/peers: see unitPerVertexPays).
constexpr float kPointsPerDrawCall = 20000;

// Samples the unit the vertex names. GLSL ES 1.00 promises only constant indices into a sampler array;
// drivers that honour an index read from a varying (Mesa's do) sample once a fragment, which attach()
// checks. The form with constant indices only (a chain of tests) is not used: software rasterisers run
// every sampling of it for every fragment, several times the cost of the draw calls it saves.
std::shared_ptr<ShaderProgram> multiProgram(int units) {
    std::string fragment =
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "varying mediump float v_unit;\n"
        "uniform sampler2D u_textures[" +
        std::to_string(units) +
        "];\n"
        "void main() {\n"
        "    gl_FragColor = v_color * texture2D(u_textures[int(v_unit + 0.5)], v_texCoord);\n"
        "}\n";
    // Some drivers refuse the index at compile time: attach() says so in a line of its own.
    auto program = ShaderProgram::createFromSource(
        "multi-texture program", ShaderProgram::standardVertexSource(), std::move(fragment), true);
    for (int i = 0; i < units; ++i)
        program->setUniformInt("u_textures[" + std::to_string(i) + "]", i);
    return program;
}

float areaOf(const Vertex* v, uint32_t count) {
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (uint32_t i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    return (maxX - minX) * (maxY - minY);
}

} // namespace

void Batcher::attach() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    GLint driverUnits = 1;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &driverUnits);
    units_ = std::clamp(static_cast<int>(driverUnits), 1, kMaxUnits);
    multi_.reset();
    bound_ = 0;
    held_ = 1;
    if (units_ < 2) return;
    multi_ = multiProgram(units_);
    if (!checkSampling()) {
        log("renderer: the driver does not sample a texture unit chosen per vertex; each picture is drawn on "
            "its own");
        multi_.reset();
        units_ = 1;
    }
}

// Draws two pixels from two units into a small target and reads them back: whether the multi-texture
// program builds and samples the unit each vertex names.
bool Batcher::checkSampling() {
    if (!multi_ || !multi_->use(projection_)) return false;
    auto target = RenderTarget::create(2, 1);
    if (!target) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const uint8_t colours[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    const int units[2] = {0, units_ - 1};
    GLuint names[2];
    glGenTextures(2, names);
    for (int i = 0; i < 2; ++i) {
        glActiveTexture(GL_TEXTURE0 + units[i]);
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colours[i]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    glViewport(0, 0, 2, 1);
    // Clip space straight: x -1..0 is the left pixel, 0..1 the right one.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    multi_->use(identity);
    for (int i = 0; i < 2; ++i) {
        float x0 = i - 1.f, x1 = static_cast<float>(i);
        auto unit = static_cast<float>(units[i]);
        const UnitVertex quad[4] = {{{x0, -1, 255, 255, 255, 255, 0, 0}, unit},
                                    {{x1, -1, 255, 255, 255, 255, 1, 0}, unit},
                                    {{x0, 1, 255, 255, 255, 255, 0, 1}, unit},
                                    {{x1, 1, 255, 255, 255, 255, 1, 1}, unit}};
        vertices_.insert(vertices_.end(), quad, quad + 4);
        auto base = static_cast<uint16_t>(i * 4);
        const uint16_t six[6] = {base,
                                 uint16_t(base + 1),
                                 uint16_t(base + 2),
                                 uint16_t(base + 2),
                                 uint16_t(base + 1),
                                 uint16_t(base + 3)};
        indices_.insert(indices_.end(), six, six + 6);
    }
    glDisable(GL_BLEND);
    DrawCounts kept = counts_;
    upload(true);
    draw(0, indices_.size());
    counts_ = kept;
    vertices_.clear();
    indices_.clear();
    glEnable(GL_BLEND);
    uint8_t read[8] = {};
    bool ok = target->readPixels(0, 0, 2, 1, read) && std::equal(read, read + 4, colours[0]) &&
              std::equal(read + 4, read + 8, colours[1]);
    glDeleteTextures(2, names);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return ok;
}

int Batcher::unitFor(const Material& m, uint32_t count) {
    if (indices_.empty()) return -1;
    if (vertices_.size() + count > kMaxBatchVertices || m.program != program_ || !(m.blend == blend_))
        return -1;
    for (int i = 0; i < bound_; ++i)
        if (textures_[i] == m.texture) return nearest_[i] == m.nearest ? i : -1;
    bool several = multi_ && m.program == ShaderProgram::standard().get();
    if (!several || bound_ == units_) return -1;
    textures_[bound_] = m.texture;
    nearest_[bound_] = m.nearest;
    return bound_++;
}

void Batcher::add(RenderQueue::Kind kind, const Material& material, const Vertex* v, uint32_t count) {
    Material m = material;
    // Opaque pieces drawn with blending give the same pixels; small ones join a blended batch.
    if (m.blend == BlendFunc::kDisable && blend_ == BlendFunc::kPremultiplied && !indices_.empty() &&
        areaOf(v, count) <= kSmallOpaqueArea)
        m.blend = BlendFunc::kPremultiplied;
    // A picture that cannot be decoded draws nothing (its unit would sample black).
    if (!m.texture || !m.texture->glName() || !m.program) return;
    uint32_t step = kind == RenderQueue::Kind::Quads ? 4 : 3;
    // Long runs are split so that one batch never outgrows 16-bit indices.
    for (uint32_t done = 0; done < count;) {
        uint32_t n = std::min<uint32_t>(count - done, static_cast<uint32_t>(kMaxBatchVertices / step * step));
        int unit = unitFor(m, n);
        if (unit < 0) {
            flush();
            program_ = m.program;
            blend_ = m.blend;
            textures_[0] = m.texture;
            nearest_[0] = m.nearest;
            bound_ = 1;
            unit = 0;
        }
        if (runs_.empty() || runs_.back().unit != unit) runs_.push_back({indices_.size(), unit});
        if (step == 4) {
            for (uint32_t q = 0; q < n; q += 4)
                area_ += areaOf(v + done + q, 4);
        } else {
            area_ += areaOf(v + done, n);
        }
        auto base = static_cast<uint16_t>(vertices_.size());
        for (uint32_t k = 0; k < n; ++k)
            vertices_.push_back({v[done + k], static_cast<float>(unit)});
        if (step == 4) {
            for (uint32_t q = 0; q < n; q += 4) {
                auto i = static_cast<uint16_t>(base + q);
                const uint16_t quad[6] = {
                    i, uint16_t(i + 1), uint16_t(i + 2), uint16_t(i + 2), uint16_t(i + 1), uint16_t(i + 3)};
                indices_.insert(indices_.end(), quad, quad + 6);
            }
        } else {
            for (uint32_t k = 0; k < n; ++k)
                indices_.push_back(static_cast<uint16_t>(base + k));
        }
        done += n;
    }
}

// Each run but the first would cost a draw call of its own; the unit per vertex costs its extra sampling on
// every point the batch covers (overlaps counted again, as they are drawn again).
bool Batcher::unitPerVertexPays() const {
    return static_cast<float>(runs_.size() - 1) * kPointsPerDrawCall > area_;
}

void Batcher::flush() {
    if (indices_.empty()) return;
    bool several = program_ == ShaderProgram::standard().get() && bound_ > 1;
    bool perVertex = several && unitPerVertexPays();
    ShaderProgram* program = perVertex ? multi_.get() : program_;
    if (program && program->use(projection_)) {
        // Replacing needs no blending at all: the rasteriser then never reads what is there.
        bool replace = blend_ == BlendFunc::kDisable;
        if (replace)
            glDisable(GL_BLEND);
        else
            glBlendFunc(blend_.src, blend_.dst);
        upload(perVertex);
        if (several && !perVertex) {
            glActiveTexture(GL_TEXTURE0);
            for (size_t r = 0; r < runs_.size(); ++r) {
                int unit = runs_[r].unit;
                glBindTexture(GL_TEXTURE_2D, textures_[unit]->glName());
                textures_[unit]->setNearest(nearest_[unit]);
                size_t end = r + 1 < runs_.size() ? runs_[r + 1].firstIndex : indices_.size();
                draw(runs_[r].firstIndex, end - runs_[r].firstIndex);
            }
        } else {
            if (perVertex) emptyUnitsFrom(bound_);
            for (int i = bound_; i-- > 0;) {
                glActiveTexture(GL_TEXTURE0 + i);
                glBindTexture(GL_TEXTURE_2D, textures_[i]->glName());
                textures_[i]->setNearest(nearest_[i]);
            }
            draw(0, indices_.size());
        }
        held_ = std::max(held_, bound_);
        if (replace) glEnable(GL_BLEND);
    }
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    area_ = 0;
    bound_ = 0;
}

// The program that reads the unit of each vertex declares a sampler for every unit, so llvmpipe keys its
// compiled variants on what all of them hold: a picture left on a unit by an earlier batch would make a new
// variant (compiled on the main thread in tens to hundreds of milliseconds) for each combination of
// leftovers. Units the batch does not use are left empty instead.
void Batcher::emptyUnitsFrom(int first) {
    for (int i = first; i < held_; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    held_ = first;
}

// Sends the gathered vertices and indices to GL for the program in use; `unitAttribute` says whether it
// reads the texture unit of each vertex.
void Batcher::upload(bool unitAttribute) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UnitVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(ShaderProgram::kPosition);
    glEnableVertexAttribArray(ShaderProgram::kColor);
    glEnableVertexAttribArray(ShaderProgram::kTexCoord);
    glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UnitVertex),
                          reinterpret_cast<void*>(offsetof(UnitVertex, vertex) + offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UnitVertex),
                          reinterpret_cast<void*>(offsetof(UnitVertex, vertex) + offsetof(Vertex, r)));
    glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(UnitVertex),
                          reinterpret_cast<void*>(offsetof(UnitVertex, vertex) + offsetof(Vertex, u)));
    if (unitAttribute) {
        glEnableVertexAttribArray(ShaderProgram::kUnit);
        glVertexAttribPointer(ShaderProgram::kUnit, 1, GL_FLOAT, GL_FALSE, sizeof(UnitVertex),
                              reinterpret_cast<void*>(offsetof(UnitVertex, unit)));
    } else {
        glDisableVertexAttribArray(ShaderProgram::kUnit);
    }
    counts_.vertices += static_cast<int>(vertices_.size());
}

// Draws `count` of the uploaded indices from `firstIndex` on, leaving texture unit 0 active.
void Batcher::draw(size_t firstIndex, size_t count) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                   reinterpret_cast<void*>(firstIndex * sizeof(uint16_t)));
    glActiveTexture(GL_TEXTURE0);
    ++counts_.drawCalls;
}

} // namespace rt
