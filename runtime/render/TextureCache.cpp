#include "render/TextureCache.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/Renderer.h"

namespace rt {

Texture::Texture(std::string file_, std::string fullPath_, int width, int height, std::vector<uint8_t> rgba)
    : file(std::move(file_)), fullPath(std::move(fullPath_)),
      size(static_cast<float>(width), static_cast<float>(height)), width_(width), height_(height),
      rgba_(std::move(rgba)) {}

Texture::~Texture() {
    if (name_ && Renderer::instance().isReady()) glDeleteTextures(1, &name_);
}

unsigned Texture::glName() {
    if (name_ || !Renderer::instance().isReady()) return name_;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamp works for any size in GLES2 (repeat needs powers of two).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    rgba_.clear();
    rgba_.shrink_to_fit();
    return name_;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> texture =
        std::make_shared<Texture>("(white)", "", 1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return texture;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    Image image;
    std::string why = "not found";
    if (path.empty() || !readPng(path, image, why)) {
        if (!reportedMissing_[file])
            log("%s: picture %s; nothing is drawn in its place", file.c_str(),
                path.empty() ? "not found" : ("cannot be decoded as PNG (" + why + ")").c_str());
        reportedMissing_[file] = true;
        return nullptr;
    }
    premultiplyAlpha(image);
    auto texture = std::make_shared<Texture>(file, path, image.width, image.height, std::move(image.rgba));
    textures_[file] = texture;
    return texture;
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeTexture(const std::string& file) {
    textures_.erase(file);
    reportedMissing_.erase(file);
}

} // namespace rt
