// Pictures by file name, loaded once and shared. Main thread only.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

// A decoded picture, premultiplied alpha. The GL texture is made on first use by the renderer, so pictures
// can be loaded before the GL context exists; the decoded pixels are dropped once they are on the GPU.
class Texture {
public:
    Texture(std::string file, std::string fullPath, int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string file;     // the name the game asked for
    const std::string fullPath; // where it was found
    const Size size;            // in pixels (one pixel is one design point)

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // The GL texture name, uploading the picture first if needed; 0 when there is no GL context.
    unsigned glName();

    // A 1 x 1 opaque white picture, for untextured drawing (polygons, fades).
    static const std::shared_ptr<Texture>& white();

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
    unsigned name_ = 0;
};

class TextureCache {
public:
    static TextureCache& instance();

    // The picture found through the search paths, or null when it is missing or cannot be decoded (one log
    // line naming the file, once per name).
    std::shared_ptr<Texture> get(const std::string& file);
    // Drops every picture no node is using any more.
    void removeUnusedTextures();
    void removeAllTextures() { removeUnusedTextures(); }
    // Forgets one file's picture, so that the next get() reads the file again (a file the game rewrote,
    // such as a photo). Nodes showing the old picture keep it.
    void removeTexture(const std::string& file);
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> reportedMissing_;
};

} // namespace rt
