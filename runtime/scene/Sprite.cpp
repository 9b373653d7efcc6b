#include "scene/Sprite.h"

#include "core/Trace.h"
#include "render/TextureCache.h"

namespace rt {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}
Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    sprite->file_ = file;
    sprite->texture_ = TextureCache::instance().get(file);
    if (sprite->texture_) sprite->setTextureRect({{0, 0}, sprite->texture_->size});
    return sprite;
}

void Sprite::setTexture(const std::string& file) {
    showPicture(file);
    if (isRunning()) trace().emit("picture", {{"node", getName()}, {"file", file}});
}

void Sprite::showPicture(const std::string& file) {
    file_ = file;
    texture_ = TextureCache::instance().get(file);
    setTextureRect(texture_ ? Rect{{0, 0}, texture_->size} : Rect{});
}

void Sprite::setTextureRect(Rect rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(RenderQueue&, const AffineTransform&, uint8_t, Color3B) {}

} // namespace rt
