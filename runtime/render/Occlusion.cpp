#include "render/Occlusion.h"

#include "render/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// A pixel counts as inside a rectangle when its centre is this far inside (in pixels): the rasteriser
// snaps vertices to a fraction of a pixel.
constexpr float kInside = 1 / 64.f;

// What drawing a pixel blended costs beyond drawing it replaced, and what clearing it costs, in percent of
// drawing it (a clear is a fill of memory, without any shading).
constexpr int64_t kBlendSavingPercent = 50;
constexpr int64_t kClearPercent = 12;

PixelRect pixelsInside(const Rect& r, Vec2 scale, int width, int height) {
    PixelRect p{static_cast<int>(std::ceil(r.minX() * scale.x - 0.5f + kInside)),
                static_cast<int>(std::ceil(r.minY() * scale.y - 0.5f + kInside)),
                static_cast<int>(std::floor(r.maxX() * scale.x - 0.5f - kInside)) + 1,
                static_cast<int>(std::floor(r.maxY() * scale.y - 0.5f - kInside)) + 1};
    return p.intersection({0, 0, width, height});
}

} // namespace

void Occlusion::gather(RenderQueue& queue, Vec2 scale, int width, int height) {
    covers_.clear();
    pieces_.clear();
    const std::vector<RenderQueue::Command>& commands = queue.sorted();
    const std::vector<Vertex>& vertices = queue.vertices();
    const std::vector<RenderQueue::OpaquePart>& opaque = queue.opaqueParts();
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderQueue::Command& c = commands[i];
        if (c.kind == RenderQueue::Kind::Custom) break;
        if (c.kind == RenderQueue::Kind::Barrier) {
            if (queue.function(c.function)) break;
            continue; // it only keeps the order
        }
        const Vertex* v = vertices.data() + c.firstVertex;
        if (c.kind == RenderQueue::Kind::Triangles) {
            pieces_.push_back(FrameDamage::boundsOf(v, c.vertexCount, scale, width, height));
            continue;
        }
        auto part =
            std::lower_bound(opaque.begin(), opaque.end(), c.firstVertex,
                             [](const RenderQueue::OpaquePart& p, uint32_t at) { return p.vertex < at; });
        for (uint32_t q = 0; q + 4 <= c.vertexCount; q += 4) {
            for (; part != opaque.end() && part->vertex == c.firstVertex + q; ++part)
                if (PixelRect p = pixelsInside(part->area, scale, width, height); !p.empty())
                    covers_.push_back({i, q, p, pieces_.size(), !(c.material.blend == BlendFunc::kDisable)});
            pieces_.push_back(FrameDamage::boundsOf(v + q, 4, scale, width, height));
        }
    }
    pieces_.resize(covers_.empty() ? 0 : covers_.back().piece);
}

int64_t Occlusion::saving(size_t k, const PixelRect& area) const {
    const Cover& cover = covers_[k];
    // The clear, the blending of the cover itself, and everything under it.
    int64_t saved = area.area() * (kClearPercent + (cover.blended ? kBlendSavingPercent : 0)) / 100;
    for (size_t p = 0; p < cover.piece; ++p)
        saved += pieces_[p].intersection(area).area();
    return saved;
}

void Occlusion::plan(const PixelRect& area, bool split, std::vector<Pass>& passes) const {
    passes.clear();
    if (split) return this->split(area, passes);
    for (size_t k = covers_.size(); k-- > 0;)
        if (covers_[k].pixels.intersection(area) == area)
            return passes.push_back({area, static_cast<int>(k)});
    passes.push_back({area, -1});
}

void Occlusion::split(const PixelRect& area, std::vector<Pass>& passes) const {
    if (passes.size() + 1 < kMaxPasses) {
        // The cover drawn last hides the most; an earlier one may still pay where a later one does not.
        for (size_t k = covers_.size(); k-- > 0;) {
            PixelRect taken = covers_[k].pixels.intersection(area);
            if (taken.empty()) continue;
            const PixelRect strips[4] = {{area.x0, area.y0, area.x1, taken.y0},
                                         {area.x0, taken.y1, area.x1, area.y1},
                                         {area.x0, taken.y0, taken.x0, taken.y1},
                                         {taken.x1, taken.y0, area.x1, taken.y1}};
            int64_t added = std::count_if(strips, strips + 4, [](const PixelRect& s) { return !s.empty(); });
            if (saving(k, taken) <= added * FrameDamage::kPassCost) continue;
            passes.push_back({taken, static_cast<int>(k)});
            for (const PixelRect& s : strips)
                if (!s.empty()) split(s, passes);
            return;
        }
    }
    passes.push_back({area, -1});
}

} // namespace rt
