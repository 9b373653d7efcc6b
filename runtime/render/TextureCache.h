// Pictures by file name, loaded once and shared. Main thread only.
#pragma once

#include "core/Geometry.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace rt {

struct Texture {
    std::string file;     // the name the game asked for
    std::string fullPath; // where it was found
    Size size;            // in pixels (one pixel is one design point)
};

class TextureCache {
public:
    static TextureCache& instance();

    // The picture found through the search paths, or null (logged once per name) when it is missing or
    // cannot be decoded.
    std::shared_ptr<Texture> get(const std::string& file);
    // Drops every picture no node is using any more.
    void removeUnusedTextures();
    void removeAllTextures() { removeUnusedTextures(); }
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> reportedMissing_;
};

} // namespace rt
