// What a frame draws. Nodes queue geometry and commands here while the scene is visited; the renderer
// then runs the queue (Renderer::execute).
//
// Order. Commands between two barriers run sorted by global z, lowest first; equal global z keeps the
// order of queuing (the scene graph's drawing order). A barrier (render target switch, colour mask, pixel
// read-back: anything that must see exactly what was queued before it) keeps its place and is never
// reordered across.
//
// Batching. Consecutive geometry of one program and blend mode is drawn with one draw call, pictures and
// all, as far as the texture units go (render/Batcher.h); any other command in between ends the batch.
//
// Lifetime. The queue holds plain pointers to textures and programs: they must outlive the execution of
// the queue (nodes hold them through shared pointers, and a queue is built and run within one frame).
// Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rt {

class Texture;
class ShaderProgram;

// One vertex: a position in design points (world space), a premultiplied colour and texture coordinates.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// GL blend factors (GL_ONE, GL_SRC_ALPHA, ...) for the source and the destination.
struct BlendFunc {
    unsigned src, dst;
    bool operator==(const BlendFunc&) const = default;
    // Premultiplied alpha: the colour already carries its alpha. The default for every node.
    static const BlendFunc kPremultiplied;
    // Adds the (premultiplied) source to what is there: glows, particles, hit-test overlaps.
    static const BlendFunc kAdditive;
    // Replaces what is there.
    static const BlendFunc kDisable;
};

struct Material {
    Texture* texture = nullptr;       // null draws nothing
    ShaderProgram* program = nullptr; // null draws nothing (a program that failed to build)
    BlendFunc blend = BlendFunc::kPremultiplied;
    // Sample the nearest texel instead of blending four: for pictures drawn texel for pixel, where both
    // give the same picture and nearest costs less.
    bool nearest = false;
    bool operator==(const Material&) const = default;
};

// A command the renderer runs at its place in the order; it may issue its own GL calls or use the
// Renderer's calls (read-back). Initialise it, then queue it with RenderQueue::addCustom.
struct CustomCommand {
    float globalZ = 0;
    std::function<void()> func;
    void init(float z, std::function<void()> f) {
        globalZ = z;
        func = std::move(f);
    }
};

class RenderQueue {
public:
    // One textured quad: corners bottom-left, bottom-right, top-left, top-right. `opaque` are rectangles (in
    // design points, world space) inside which it covers whatever lies under it: every pixel there comes out
    // fully opaque whatever was drawn before (render/Occlusion.h).
    void addQuad(float globalZ, const Material& material, const Vertex (&corners)[4],
                 std::span<const Rect> opaque = {});
    // Any number of quads at once (4 vertices each, in the same corner order); particle systems use this.
    void addQuads(float globalZ, const Material& material, std::span<const Vertex> vertices);
    // Triangles, 3 vertices each.
    void addTriangles(float globalZ, const Material& material, std::span<const Vertex> vertices);
    // A command at `globalZ`, ordered with the drawing around it (a copy of `command` is queued).
    void addCustom(const CustomCommand& command);
    // A command that keeps its place: nothing queued before it runs after it, nothing queued after runs
    // before it.
    void addBarrier(std::function<void()> func);
    // Restricts (or restores) the colour channels written from here on, as a barrier.
    void setColorMask(bool red, bool green, bool blue, bool alpha);

    bool empty() const { return commands_.empty(); }
    // How many commands are queued; what is queued after a barrier comes at least this far in the order.
    size_t size() const { return commands_.size(); }
    void clear();

    // --- For the renderer ----------------------------------------------------------------------------------
    enum class Kind : uint8_t { Quads, Triangles, Custom, Barrier };
    struct Command {
        Kind kind;
        float globalZ;
        uint32_t segment;  // barriers start a new segment; sorting stays within one
        uint32_t sequence; // order of queuing
        Material material;
        uint32_t firstVertex, vertexCount;
        uint32_t function; // index into functions() for Custom and Barrier
    };
    // The commands in execution order.
    const std::vector<Command>& sorted();
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // The opaque rectangles of quads, in the order queued: each names the quad's first vertex.
    struct OpaquePart {
        uint32_t vertex;
        Rect area;
    };
    const std::vector<OpaquePart>& opaqueParts() const { return opaque_; }
    std::function<void()>& function(uint32_t index) { return functions_[index]; }

private:
    void addGeometry(Kind kind, float globalZ, const Material& material, std::span<const Vertex> v);
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<OpaquePart> opaque_;
    std::vector<std::function<void()>> functions_;
    uint32_t segment_ = 0;
    bool sorted_ = true;
};

} // namespace rt
