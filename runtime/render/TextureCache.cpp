#include "render/TextureCache.h"

#include "core/Log.h"
#include "platform/FileUtils.h"

#include <cstdio>
#include <cstring>

namespace rt {

namespace {

// Width and height from a PNG's header, or nothing when the file is not a PNG.
bool readPngSize(const std::string& path, Size& size) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[24];
    bool ok = std::fread(head, 1, sizeof head, f) == sizeof head &&
              std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0;
    std::fclose(f);
    if (!ok) return false;
    auto be32 = [](const unsigned char* p) { return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; };
    size = {static_cast<float>(be32(head + 16)), static_cast<float>(be32(head + 20))};
    return true;
}

} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    Size size;
    if (path.empty() || !readPngSize(path, size)) {
        if (!reportedMissing_[file])
            log("%s: picture %s; nothing is drawn in its place", file.c_str(),
                path.empty() ? "not found" : "cannot be decoded as PNG");
        reportedMissing_[file] = true;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(Texture{file, path, size});
    textures_[file] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

} // namespace rt
