/*
 * Collects a frame's drawing in flat arrays and puts it in execution order on demand. Geometry
 * goes into one shared vertex array, functions into another, and commands refer to both by index,
 * so sorting moves only commands. sorted_ stays true while the order of queuing is already the
 * execution order, which saves the sort. The arrays are emptied together because the indices tie
 * them to each other.
 */
#include "render/RenderQueue.h"

#include "render/GL.h"
#include "render/Renderer.h"

#include <algorithm>

namespace rt {

const BlendFunc BlendFunc::kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAdditive{GL_ONE, GL_ONE};
const BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};

void RenderQueue::addGeometry(Kind kind, float globalZ, const Material& material, std::span<const Vertex> v) {
    if (v.empty() || !material.texture || !material.program) return;
    // Consecutive geometry of one material at one global z grows the previous command.
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Custom commands and barriers differ in kind, so geometry never merges across one. After
        // a sort the last command may not own the end of the vertex array; growing it then would
        // take in another command's vertices.
        if (last.kind == kind && last.globalZ == globalZ && last.material == material &&
            last.firstVertex + last.vertexCount == vertices_.size()) {
            vertices_.insert(vertices_.end(), v.begin(), v.end());
            last.vertexCount += static_cast<uint32_t>(v.size());
            return;
        }
    }
    // Comparing neighbours is enough: z 0, 2, 1 in one segment clears the flag at 1, while a lower
    // z after a barrier has a new segment and needs no sort.
    if (!commands_.empty() && commands_.back().segment == segment_ && commands_.back().globalZ > globalZ)
        sorted_ = false;
    commands_.push_back({kind, globalZ, segment_, static_cast<uint32_t>(commands_.size()), material,
                         static_cast<uint32_t>(vertices_.size()), static_cast<uint32_t>(v.size()), 0});
    vertices_.insert(vertices_.end(), v.begin(), v.end());
}

void RenderQueue::addQuad(float globalZ, const Material& material, const Vertex (&corners)[4],
                          std::span<const Rect> opaque) {
    // Taken before queuing, since the quad may join an earlier command whose firstVertex is not
    // its own.
    auto first = static_cast<uint32_t>(vertices_.size());
    addGeometry(Kind::Quads, globalZ, material, std::span<const Vertex>(corners, 4));
    // The quad was dropped; its rectangles would name the vertex of whatever is queued next.
    if (vertices_.size() == first) return;
    for (const Rect& area : opaque)
        opaque_.push_back({first, area});
}

void RenderQueue::addQuads(float globalZ, const Material& material, std::span<const Vertex> vertices) {
    // An incomplete quad at the end is cut off: 10 vertices queue 8.
    addGeometry(Kind::Quads, globalZ, material, vertices.first(vertices.size() / 4 * 4));
}

void RenderQueue::addTriangles(float globalZ, const Material& material, std::span<const Vertex> vertices) {
    addGeometry(Kind::Triangles, globalZ, material, vertices.first(vertices.size() / 3 * 3));
}

void RenderQueue::addCustom(const CustomCommand& command) {
    if (!command.func) return;
    if (!commands_.empty() && commands_.back().segment == segment_ &&
        commands_.back().globalZ > command.globalZ)
        sorted_ = false;
    functions_.push_back(command.func);
    commands_.push_back({Kind::Custom,
                         command.globalZ,
                         segment_,
                         static_cast<uint32_t>(commands_.size()),
                         {},
                         0,
                         0,
                         static_cast<uint32_t>(functions_.size() - 1)});
}

void RenderQueue::addBarrier(std::function<void()> func) {
    functions_.push_back(std::move(func));
    // The barrier gets a segment to itself: after segment 0 it takes 1 and what follows takes 2,
    // so its z of 0 is never weighed against other commands.
    ++segment_;
    commands_.push_back({Kind::Barrier,
                         0,
                         segment_,
                         static_cast<uint32_t>(commands_.size()),
                         {},
                         0,
                         0,
                         static_cast<uint32_t>(functions_.size() - 1)});
    ++segment_;
}

void RenderQueue::setColorMask(bool red, bool green, bool blue, bool alpha) {
    // The mask changes when the queue runs, not at this call.
    addBarrier([=] { Renderer::instance().setColorMask(red, green, blue, alpha); });
}

const std::vector<RenderQueue::Command>& RenderQueue::sorted() {
    if (!sorted_) {
        // Stability alone keeps equal z in order of queuing; sequence is not compared.
        std::stable_sort(commands_.begin(), commands_.end(), [](const Command& a, const Command& b) {
            if (a.segment != b.segment) return a.segment < b.segment;
            return a.globalZ < b.globalZ;
        });
        sorted_ = true;
    }
    return commands_;
}

void RenderQueue::clear() {
    commands_.clear();
    vertices_.clear();
    opaque_.clear();
    functions_.clear();
    segment_ = 0;
    sorted_ = true;
}

} // namespace rt
