// What a frame need not draw because something opaque drawn later covers it. A quad may name rectangles
// where it covers what lies under it (RenderQueue::addQuad: a sprite of an opaque picture, or the opaque
// middle of one with transparent corners). Within such a rectangle's pixels, nothing queued before that quad
// can be seen: it is left out, the quad itself is drawn without blending (the same pixels, as it is fully
// opaque there) and the target need not be cleared first, since the quad writes every pixel.
//
// An area to draw (a damaged rectangle, or the whole target) is split into passes, each drawn under a
// scissor of its own: the part a cover takes, and the strips around it, split in turn by earlier covers.
// A split is made only where what it leaves out costs more than the passes it adds (FrameDamage::kPassCost
// a pass). Only quads before the first command of its own count as covers (such a command may draw into
// another target, or change what drawing writes). Main thread only.
#pragma once

#include "render/FrameDamage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class RenderQueue;

class Occlusion {
public:
    // An opaque rectangle of a queued quad: the quad is vertex `vertex` on of the sorted command `command`;
    // `pixels` are those whose centres lie inside it.
    struct Cover {
        size_t command;
        uint32_t vertex;
        PixelRect pixels;
        size_t piece; // how many pieces of geometry come before it
        bool blended; // it is queued to be drawn blended
    };
    // One part of an area, and the cover that hides what comes before it there (-1: none).
    struct Pass {
        PixelRect rect;
        int cover = -1;
    };
    // At most this many passes for one area.
    static constexpr size_t kMaxPasses = 24;

    // Finds the covers of `queue`, drawn into a target of `width` x `height` pixels with `scale` pixels a
    // design point.
    void gather(RenderQueue& queue, Vec2 scale, int width, int height);
    // Splits `area` into passes that together draw each of its pixels once. With `split` false only a cover
    // of the whole area counts, and there is one pass.
    void plan(const PixelRect& area, bool split, std::vector<Pass>& passes) const;
    const Cover* cover(const Pass& pass) const { return pass.cover < 0 ? nullptr : &covers_[pass.cover]; }
    const std::vector<Cover>& covers() const { return covers_; }

private:
    void split(const PixelRect& area, std::vector<Pass>& passes) const;
    // The pixels drawing `area` saves when cover `k` hides what lies under it there.
    int64_t saving(size_t k, const PixelRect& area) const;

    std::vector<Cover> covers_;
    std::vector<PixelRect> pieces_; // the bounds of every piece of geometry before the last cover, in order
};

} // namespace rt
