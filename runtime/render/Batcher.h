// Gathers the renderer's geometry into as few draw calls as the drawing order allows. Consecutive pieces
// drawn with the standard program and one blend mode share a batch even when their pictures differ: each
// picture gets a texture unit of its own, bound at once. A batch is drawn when it runs out of units (as
// many as the driver offers, up to kMaxUnits) or of 16-bit indices, or when the program or blend mode
// changes. Pieces of any other program share a batch only with pieces of the same material.
//
// A batch of several pictures is drawn by whichever costs less: one draw call with a program that reads
// the unit of each vertex (its sampling costs more per pixel), or a draw call with the standard program for
// each run of pieces of one picture. Main thread only, with the renderer's GL context current.
#pragma once

#include "render/RenderQueue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

// Draw calls and vertices sent to GL.
struct DrawCounts {
    int drawCalls = 0;
    int vertices = 0;
};

class Batcher {
public:
    static constexpr int kMaxUnits = 32;

    // `projection` is read at each draw (the renderer changes it with the target); `counts` is added to.
    Batcher(const float* projection, DrawCounts& counts) : projection_(projection), counts_(counts) {}

    // Sets up for the context just made current: its buffers, the texture units the driver offers to the
    // fragment stage, and a program that samples them. With one unit, or when the driver cannot build or
    // honour such a program, every picture is a batch of its own, as without this.
    void attach();
    // How many pictures one draw call can take.
    int units() const { return units_; }

    // Adds `count` vertices of `kind` (whole quads or triangles); draws what was gathered first when the
    // piece cannot join it.
    void add(RenderQueue::Kind kind, const Material& material, const Vertex* v, uint32_t count);
    bool empty() const { return indices_.empty(); }
    // Draws what is gathered, leaving texture unit 0 active.
    void flush();

private:
    // A vertex as GL reads it: the queue's vertex and the texture unit it samples.
    struct UnitVertex {
        Vertex vertex;
        float unit;
    };
    // Pieces of one picture in a row: from index `firstIndex` of the batch to the next run's.
    struct Run {
        size_t firstIndex;
        int unit;
    };
    // Where a piece of `material` goes: its texture unit in the batch as it is, or -1 when the batch must be
    // drawn first.
    int unitFor(const Material& material, uint32_t count);
    // Whether one draw call that reads the unit of each vertex costs less than a draw call for each run.
    bool unitPerVertexPays() const;
    // Leaves units `first` up to those held empty.
    void emptyUnitsFrom(int first);
    void upload(bool unitAttribute);
    void draw(size_t firstIndex, size_t count);
    bool checkSampling();

    const float* projection_;
    DrawCounts& counts_;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    int units_ = 1;
    std::shared_ptr<ShaderProgram> multi_; // samples the unit each vertex names

    ShaderProgram* program_ = nullptr;
    BlendFunc blend_ = BlendFunc::kPremultiplied;
    Texture* textures_[kMaxUnits] = {};
    bool nearest_[kMaxUnits] = {};
    int bound_ = 0; // units in use
    int held_ = 1;  // units from 0 up that may still hold a picture of an earlier batch
    std::vector<UnitVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Run> runs_;
    float area_ = 0; // design points the batch covers, each piece counted on its own
};

} // namespace rt
