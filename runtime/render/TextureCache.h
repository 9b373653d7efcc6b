// Pictures by file name, loaded once and shared. Main thread only.
//
// Atlases. A pack may hold its small pictures on shared pages (built by the pack tool: `atlas.json` at the
// root of the pack, format in tools/atlas/AtlasPacker.h). A picture found in the index is a region of its
// page: it keeps its own name, size and opacity, while drawing uses the page, so sprites of one page
// batch into one draw call. Pictures not in the index load from their own files, and the small ones among
// them go onto pages made at run time when they are first drawn (render/RuntimeAtlas.h), with the same
// effect, unless the index says `"runtimePages": false` (an index may hold no pages at all).
#pragma once

#include "core/Geometry.h"
#include "render/RuntimeAtlas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

// A picture. It keeps its PNG file's bytes and is decoded (premultiplied alpha) only when it is first drawn
// or its opacity is asked, so that pictures nothing draws (a headless run without shots) cost neither the
// decoding nor the memory of their pixels; the bytes are those read when the picture was loaded, even if the
// file is written again later. The GL texture is made on first use by the renderer, so pictures can be
// loaded before the GL context exists; the decoded pixels are dropped once they are on the GPU.
class Texture {
public:
    // A picture of `width` x `height` pixels (read from the header of `png`, the bytes of its file); with
    // `mayShare`, a small one goes on a page of the runtime atlas when it is first drawn.
    Texture(std::string file, std::string fullPath, int width, int height, std::string png, bool mayShare);
    // The region `pixels` (origin top left) of an atlas page.
    Texture(std::string file, std::shared_ptr<Texture> page, Rect pixels, bool opaque);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string file;     // the name the game asked for
    const std::string fullPath; // where it was found
    const Size size;            // in pixels (one pixel is one design point)
    const uint64_t serial;      // never reused (see render/Serial.h)

    // No pixel of the picture is transparent at all (decodes the picture if it is not yet).
    bool isOpaque();
    // The rectangles where the picture is opaque (render/OpaqueArea.h), in pixels from its top-left corner;
    // decodes the picture (or its atlas page) if it is not yet. Empty when no part of it is opaque or it
    // cannot be decoded.
    const std::vector<Rect>& opaqueArea();
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // The GL texture name, decoding and uploading the picture first if needed; 0 when there is no GL
    // context or the picture cannot be decoded (said once in the log).
    unsigned glName();
    // Sets the bound texture (this one) to sample the nearest texel or smoothly, if it does not already.
    void setNearest(bool nearest);
    // The texture drawing binds: the atlas page, or this picture itself.
    Texture* drawnTexture() {
        settle();
        return page_ ? page_.get() : this;
    }
    // Texture coordinates in the drawn texture of the point (x, y) of this picture, in pixels from its
    // top-left corner.
    Vec2 texCoord(float x, float y);

    // New pixels for this picture from the bytes of its file written again, shown from the next frame
    // on by every sprite that shows it. Decoded at once, so that a damaged file is refused (false, with
    // the reason) and the picture stays as it was; refused as well when the size differs (the nodes
    // showing it have the old size) or the picture is a region of a page of the pack's atlas. On a page of
    // the runtime atlas its rectangle is written again (and the page's revision changes).
    bool replace(std::string png, std::string& error);
    // Changes whenever the pixels change in place (replace): with `serial`, it tells a frame that draws
    // this picture from the last frame's.
    uint64_t revision() const { return revision_; }

    // A 1 x 1 opaque white picture, for untextured drawing (polygons, fades).
    static const std::shared_ptr<Texture>& white();

    // For the runtime atlas, with a GL context: an empty `side` x `side` page, and `width` x `height`
    // pixels written onto it at `at` (top-left corner, in pixels).
    static std::shared_ptr<Texture> makePage(int side);
    void writePixels(Vec2 at, const std::vector<uint8_t>& rgba, int width, int height);

    // For the texture cache: the regions (in pixels, origin top left) of this atlas page that are pictures
    // of their own, whose opaque areas are measured when the page is decoded.
    void setRegions(std::vector<Rect> regions);

private:
    Texture(std::string file, int width, int height, std::vector<uint8_t> rgba);
    // Turns the file's bytes into pixels, once.
    void decode();
    // Measures the decoded pixels' opacity: the whole picture's, or each region's on a page.
    void measureOpacity();
    // Where a picture that may share a page is drawn from: decided once, when it is first drawn (there is a
    // GL context then).
    void settle();

    int width_, height_;
    std::string png_;           // the file's bytes, until decoded
    std::vector<uint8_t> rgba_; // the decoded pixels, until uploaded
    bool decoded_ = false;
    uint64_t revision_ = 0;
    unsigned name_ = 0;
    bool nearest_ = false;
    bool opaque_ = false;
    std::vector<Rect> opaqueArea_;
    std::vector<Rect> regions_;                  // on an atlas page: its pictures
    std::vector<std::vector<Rect>> regionAreas_; // and their opaque areas, in their own pixels
    std::shared_ptr<Texture> page_;              // set for a region of an atlas page
    Vec2 origin_;                                // the region's top-left corner in the page
    bool mayShare_ = false;                      // may go on a page of the runtime atlas
    bool settled_ = false;
    bool onRuntimePage_ = false;
    bool blankPage_ = false; // a page of the runtime atlas
};

class TextureCache {
public:
    static TextureCache& instance();

    // The picture found through the search paths, or null when it is missing, is not a PNG or is larger than
    // pictureSizeProblem allows (read from its header, before anything is decoded): one log line naming the
    // file, once per name.
    std::shared_ptr<Texture> get(const std::string& file);
    // Drops every picture no node is using any more.
    void removeUnusedTextures();
    // The same, and the atlas index is read again on the next load (the pack may have changed).
    void removeAllTextures();
    // Forgets one file's picture, so that the next get() reads the file again (a file the game rewrote,
    // such as a photo). Nodes showing the old picture keep it.
    void removeTexture(const std::string& file);
    // The picture of `file` read again from its file, in place (Texture::replace): true when it was
    // loaded and is now the new one, or was not loaded at all (the next get() reads the new file);
    // false with the reason when the file is damaged or cannot replace it in place.
    bool reload(const std::string& file, std::string& error);
    size_t size() const { return textures_.size(); }
    RuntimeAtlas& runtimeAtlas() { return runtimeAtlas_; }

private:
    struct AtlasEntry {
        std::string page;
        Rect pixels;
        bool opaque = false;
    };
    void readAtlasIndex();
    std::shared_ptr<Texture> load(const std::string& file, bool mayShare);

    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, AtlasEntry> atlas_;
    std::unordered_map<std::string, std::vector<Rect>> pageRegions_; // by page file: its pictures
    bool atlasRead_ = false;
    bool runtimePages_ = true; // small pictures go on pages of the runtime atlas
    std::unordered_map<std::string, bool> reportedMissing_;
    RuntimeAtlas runtimeAtlas_;
};

} // namespace rt
