#include "render/FrameDamage.h"

#include "render/RenderQueue.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// A damage that covers this share of the target is drawn as the whole target: one pass costs less than
// several passes over most of it.
constexpr double kWholeShare = 0.7;

uint64_t mix(uint64_t h, uint64_t word) {
    h ^= word;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

uint64_t hashPiece(const Material& m, const Vertex* v, uint32_t count) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = mix(h, m.texture ? m.texture->serial : 0);
    h = mix(h, m.texture ? m.texture->revision() : 0);
    h = mix(h, m.program ? m.program->serial() : 0);
    h = mix(h, m.program ? m.program->revision() : 0);
    h = mix(h, (uint64_t(m.blend.src) << 32) | m.blend.dst);
    h = mix(h, m.nearest);
    const auto* bytes = reinterpret_cast<const unsigned char*>(v);
    size_t size = count * sizeof(Vertex), i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = mix(h, word);
    }
    if (i < size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        h = mix(h, word);
    }
    return mix(h, count);
}

} // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersection(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect FrameDamage::boundsOf(const Vertex* v, uint32_t count, Vec2 scale, int width, int height) {
    if (count == 0) return {};
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (uint32_t i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    // A pixel is touched when its centre is inside; one pixel more on each side leaves room for rounding.
    PixelRect r{
        static_cast<int>(std::floor(minX * scale.x)) - 1, static_cast<int>(std::floor(minY * scale.y)) - 1,
        static_cast<int>(std::ceil(maxX * scale.x)) + 1, static_cast<int>(std::ceil(maxY * scale.y)) + 1};
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width), r.y1 = std::min(r.y1, height);
    return r.empty() ? PixelRect{} : r;
}

void FrameDamage::damageWhole() {
    rects_ = {PixelRect{0, 0, width_, height_}};
    whole_ = true;
}

int64_t FrameDamage::damagedArea() const {
    int64_t area = 0;
    for (const PixelRect& r : rects_)
        area += r.area();
    return area;
}

namespace {

// What merging two rectangles into their bounding box draws beyond drawing each of them once.
int64_t mergeCost(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area();
}

} // namespace

void FrameDamage::add(const PixelRect& r) {
    if (r.empty() || whole_) return;
    rects_.push_back(r);
    // Merging can make the bounding box cheap to merge with another rectangle in turn.
    for (size_t grown = rects_.size() - 1;;) {
        size_t best = rects_.size();
        int64_t bestCost = kPassCost;
        for (size_t k = 0; k < rects_.size(); ++k)
            if (k != grown && mergeCost(rects_[k], rects_[grown]) <= bestCost)
                best = k, bestCost = mergeCost(rects_[k], rects_[grown]);
        if (best == rects_.size()) break;
        rects_[best] = rects_[best].united(rects_[grown]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(grown));
        grown = best < grown ? best : best - 1;
    }
    if (rects_.size() <= kMaxRects) return;
    // Too many: merge the two whose union costs the least.
    size_t bestA = 0, bestB = 1;
    int64_t best = mergeCost(rects_[0], rects_[1]);
    for (size_t a = 0; a < rects_.size(); ++a)
        for (size_t b = a + 1; b < rects_.size(); ++b)
            if (int64_t cost = mergeCost(rects_[a], rects_[b]); cost < best)
                best = cost, bestA = a, bestB = b;
    rects_[bestA] = rects_[bestA].united(rects_[bestB]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
}

void FrameDamage::finish() {
    if (static_cast<double>(damagedArea()) >= kWholeShare * width_ * height_) damageWhole();
}

void FrameDamage::compare(RenderQueue& queue, Size view, int width, int height) {
    rects_.clear();
    whole_ = false;
    bool resized = width != width_ || height != height_;
    width_ = width, height_ = height;
    Vec2 scale{view.width > 0 ? width / view.width : 1, view.height > 0 ? height / view.height : 1};

    now_.clear();
    bool unknown = false;
    const std::vector<RenderQueue::Command>& commands = queue.sorted();
    const std::vector<Vertex>& vertices = queue.vertices();
    for (const RenderQueue::Command& c : commands) {
        const Vertex* v = vertices.data() + c.firstVertex;
        switch (c.kind) {
        case RenderQueue::Kind::Quads:
            for (uint32_t q = 0; q + 4 <= c.vertexCount; q += 4)
                now_.push_back({hashPiece(c.material, v + q, 4), boundsOf(v + q, 4, scale, width, height)});
            break;
        case RenderQueue::Kind::Triangles:
            now_.push_back(
                {hashPiece(c.material, v, c.vertexCount), boundsOf(v, c.vertexCount, scale, width, height)});
            break;
        case RenderQueue::Kind::Custom:
            unknown = true;
            break;
        case RenderQueue::Kind::Barrier:
            // A barrier without a function only keeps the order.
            if (queue.function(c.function)) unknown = true;
            break;
        }
    }

    bool whole = invalid_ || unknown || resized;
    // What a command of its own drew is not known to the next frame either.
    invalid_ = unknown;
    if (!whole) {
        // The pieces both frames begin and end with, in the same order, are left as they are.
        size_t head = 0, lastEnd = last_.size(), nowEnd = now_.size();
        while (head < lastEnd && head < nowEnd && last_[head].hash == now_[head].hash)
            ++head;
        while (lastEnd > head && nowEnd > head && last_[lastEnd - 1].hash == now_[nowEnd - 1].hash)
            --lastEnd, --nowEnd;
        // In between, a piece of the last frame drawn again in the same order is unchanged; any other
        // piece of either frame damages its rectangle. Of two pieces whose order swapped, the one that now
        // comes later is damaged, which covers where they overlap.
        lastByHash_.clear();
        for (size_t i = lastEnd; i-- > head;)
            lastByHash_[last_[i].hash].push_back(static_cast<uint32_t>(i));
        std::vector<bool> matched(lastEnd - head, false);
        int64_t latest = -1;
        for (size_t i = head; i < nowEnd; ++i) {
            auto it = lastByHash_.find(now_[i].hash);
            if (it == lastByHash_.end() || it->second.empty()) {
                add(now_[i].bounds);
                continue;
            }
            uint32_t old = it->second.back();
            it->second.pop_back();
            matched[old - head] = true;
            if (old < latest)
                add(now_[i].bounds);
            else
                latest = old;
        }
        for (size_t i = head; i < lastEnd; ++i)
            if (!matched[i - head]) add(last_[i].bounds);
        finish();
    } else {
        damageWhole();
    }
    last_.swap(now_);
}

} // namespace rt
