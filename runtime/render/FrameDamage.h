// What changed on screen since the last frame drawn. Each frame's drawing is compared, piece by piece, with
// what the last frame drawn drew: a piece is one quad (or one run of triangles) with its material, so a
// node that moves, turns, scales, changes picture, opacity or colour, appears, disappears or changes its
// place in the drawing order damages its old and its new rectangle, and particles and timelines damage
// what they touch, without any node having to report it. Only the damaged rectangles need drawing again.
// Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt {

class RenderQueue;
struct Vertex;

// A rectangle of pixels of the target, origin bottom left (as GL's scissor), [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersection(const PixelRect& o) const; // empty when they do not meet
    bool operator==(const PixelRect&) const = default;
};

class FrameDamage {
public:
    // At most this many rectangles are kept; more are merged into their neighbours.
    static constexpr size_t kMaxRects = 16;
    // What drawing one more rectangle costs, in pixels drawn: two rectangles are merged into their bounding
    // box when it adds at most this many pixels to theirs (with their overlap drawn twice when kept apart).
    static constexpr int64_t kPassCost = 4096;

    // Compares the frame in `queue` (drawn into a target of `width` x `height` pixels showing `view`
    // design points) with the last one compared, and keeps it for the next time. A frame holding custom
    // commands or barriers that do something (they may draw anything) damages the whole target.
    void compare(RenderQueue& queue, Size view, int width, int height);
    // The next frame compared damages the whole target (its pixels are lost, or a new scene starts).
    void invalidate() { invalid_ = true; }

    // The damaged rectangles of the last comparison; empty when nothing changed. Rectangles may overlap where
    // merging them would draw more than drawing their overlap twice.
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool none() const { return rects_.empty(); }
    // Whether the damage is the whole target.
    bool whole() const { return whole_; }
    // Damages the whole target now (a frame that must be drawn whole, such as one a capture reads).
    void damageWhole();
    int64_t damagedArea() const;

    // The rectangle of pixels a run of vertices may touch in a target of `scale` pixels a design point.
    static PixelRect boundsOf(const Vertex* v, uint32_t count, Vec2 scale, int width, int height);

private:
    struct Piece {
        uint64_t hash;
        PixelRect bounds;
    };
    void add(const PixelRect& r);
    // Damage over most of the target becomes the whole target.
    void finish();

    std::vector<Piece> last_, now_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> lastByHash_;
    std::vector<PixelRect> rects_;
    int width_ = 0, height_ = 0;
    bool invalid_ = true;
    bool whole_ = false;
};

} // namespace rt
