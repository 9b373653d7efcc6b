/*
 * Packs small pictures into shared square textures. place() adds the border to a picture's size,
 * asks reserve() for room on each live page in turn and opens a page when none has any; write()
 * then uploads the pixels with their repeated edges. Pages are held here by weak pointers, so
 * place() and pages() first drop the entries whose texture is gone.
 */
#include "render/RuntimeAtlas.h"

#include "render/Image.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <algorithm>

namespace rt {

// Shelves: rows of pictures, each as high as the first picture that opened it. A picture goes on the lowest
// shelf that takes it without wasting more than its own height above it; otherwise a new shelf opens.
bool RuntimeAtlas::reserve(Page& page, int width, int height, Vec2& at) {
    Shelf* best = nullptr;
    // A picture 20 high takes a shelf 20 to 40 high; shelves of 50 are passed over.
    for (Shelf& shelf : page.shelves)
        if (shelf.height >= height && shelf.height <= 2 * height && page.side - shelf.used >= width &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        // Fails before changing the page, so place() can go on to the next one.
        if (page.side - page.bottom < height || page.side < width) return false;
        page.shelves.push_back({page.bottom, height, 0});
        page.bottom += height;
        best = &page.shelves.back();
    }
    at = {static_cast<float>(best->used), static_cast<float>(best->y)};
    best->used += width;
    return true;
}

RuntimeAtlas::Place RuntimeAtlas::place(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || width > kLargestShared || height > kLargestShared) return {};
    std::erase_if(pages_, [](const Page& p) { return p.texture.expired(); });
    int framedWidth = width + 2 * kBorder, framedHeight = height + 2 * kBorder;
    Vec2 at;
    Page* page = nullptr;
    for (Page& p : pages_)
        if (reserve(p, framedWidth, framedHeight, at)) {
            page = &p;
            break;
        }
    std::shared_ptr<Texture> texture;
    if (page) {
        // Not null: expired pages were erased above, and nothing in between lets go of a texture.
        texture = page->texture.lock();
    } else {
        int gl = Renderer::instance().maxTextureSide();
        int side = gl > 0 ? std::min(gl, kPageSide) : kPageSide;
        Page fresh{{}, side, {}, 0};
        // Fails only when the context's largest texture is smaller than the framed picture, such
        // as 260 for 256.
        if (!reserve(fresh, framedWidth, framedHeight, at)) return {};
        texture = Texture::makePage(side);
        // The page entry does not keep the texture alive; the Place returned does.
        fresh.texture = texture;
        pages_.push_back(std::move(fresh));
    }
    Vec2 origin{at.x + kBorder, at.y + kBorder};
    write(*texture, origin, width, height, rgba);
    return {texture, origin};
}

void RuntimeAtlas::write(Texture& page, Vec2 origin, int width, int height, const uint8_t* rgba) {
    page.writePixels({origin.x - kBorder, origin.y - kBorder},
                     withRepeatedEdges(rgba, width, height, kBorder), width + 2 * kBorder,
                     height + 2 * kBorder);
}

int RuntimeAtlas::pages() {
    std::erase_if(pages_, [](const Page& p) { return p.texture.expired(); });
    return static_cast<int>(pages_.size());
}

} // namespace rt
