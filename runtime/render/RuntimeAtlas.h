// Atlas pages made while the game runs: the texture cache puts each small picture that is not on a page of
// the pack's own atlas onto a shared page when it is first drawn, so that sprites of different pictures draw
// with one texture and the plain program (render/Batcher.h). A picture keeps its own name, size and opacity;
// it is a rectangle of its page, framed by its edge pixels repeated kBorder pixels outwards, so that smooth
// sampling gives at its edges what a texture of its own (clamped to its edges) gives.
//
// A page lives as long as a picture on it does (each picture holds its page); the space of pictures gone is
// not given to others. Main thread only, with the renderer's GL context current.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class Texture;

class RuntimeAtlas {
public:
    // Pictures at most this many pixels a side go on pages; larger ones (backgrounds, photos) keep a texture
    // of their own, which costs one draw call each anyway.
    static constexpr int kLargestShared = 256;
    static constexpr int kPageSide = 1024; // or the GL context's largest texture, when smaller
    static constexpr int kBorder = 2;

    struct Place {
        std::shared_ptr<Texture> page; // null: the picture keeps a texture of its own
        Vec2 origin;                   // the picture's top-left corner on the page, in pixels
    };
    // Writes the picture (`width` x `height` premultiplied RGBA pixels, rows top first) onto a page with
    // room for it, opening a page when none has.
    Place place(int width, int height, const uint8_t* rgba);
    // Writes a picture placed at `origin` on `page` again, with new pixels of the same size.
    static void write(Texture& page, Vec2 origin, int width, int height, const uint8_t* rgba);
    // The pages alive now.
    int pages();

private:
    struct Shelf {
        int y, height, used;
    };
    struct Page {
        std::weak_ptr<Texture> texture;
        int side;
        std::vector<Shelf> shelves;
        int bottom = 0; // the first row no shelf takes
    };
    static bool reserve(Page& page, int width, int height, Vec2& at);

    std::vector<Page> pages_;
};

} // namespace rt
