#include "scene/Sprite.h"

#include "core/Trace.h"
#include "render/OpaqueArea.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "scene/View.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace rt {

Sprite::Sprite() : program_(ShaderProgram::standard()) {
    setAnchorPoint({0.5f, 0.5f});
}
Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::create(std::string_view view) {
    const std::string file(view);
    auto sprite = createWithTexture(TextureCache::instance().get(file));
    sprite->file_ = file;
    if (!sprite->texture_) sprite->setContentSize({kMissingPictureSide, kMissingPictureSide});
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->texture_ = std::move(texture);
    if (sprite->texture_) {
        sprite->file_ = sprite->texture_->file;
        sprite->setTextureRect({{0, 0}, sprite->texture_->size});
    }
    return sprite;
}

void Sprite::setTexture(std::string_view view) {
    const std::string file(view);
    showPicture(file);
    if (isRunning()) trace().emit("picture", {{"node", getName()}, {"file", file}});
}

void Sprite::showPicture(std::string_view view) {
    const std::string file(view);
    file_ = file;
    texture_ = TextureCache::instance().get(file);
    if (texture_)
        setTextureRect({{0, 0}, texture_->size});
    else
        textureRect_ = {}; // the content size stays: a missing picture must not change what can be touched
}

void Sprite::setTextureRect(Rect rect) {
    textureRect_ = rect;
    // Replaces any content size set before, so a custom size has to be set after the picture or
    // rectangle.
    setContentSize(rect.size);
}

namespace {

bool whole(float v) {
    // Allows 0.001 either way for rounding in the transform: 2.9995 counts as whole, 2.99 does
    // not.
    return std::abs(v - std::round(v)) < 1e-3f;
}

// Whether the quad shows its texels one for one on pixel centres: not scaled, turned or skewed, on whole
// pixels, with design points the size of pixels.
bool texelForPixel(const AffineTransform& world, const Vertex (&quad)[4]) {
    const View& view = View::current();
    if (world.a != 1 || world.b != 0 || world.c != 0 || world.d != 1) return false;
    if (view.scaleX() != 1 || view.scaleY() != 1) return false;
    for (const Vertex& v : quad)
        if (!whole(v.x) || !whole(v.y)) return false;
    return true;
}

} // namespace

int Sprite::opaqueParts(const AffineTransform& world, uint8_t opacity, Rect part, Rect* out) const {
    // Only an unturned, unskewed picture drawn fully opaque with the standard program, over what is there,
    // covers it where its texels are opaque (a tint keeps the opacity).
    bool covers = blend_ == BlendFunc::kPremultiplied || blend_ == BlendFunc::kDisable;
    if (!covers || opacity != 255 || program_ != ShaderProgram::standard() || world.b != 0 || world.c != 0)
        return 0;
    const Rect& tr = textureRect_;
    Size content = getContentSize();
    int n = 0;
    for (const Rect& t : texture_->opaqueArea()) {
        // The opaque texels shown, as shares of the quad: x from its left, y from its bottom (rows run down).
        float x0 = (std::max(t.minX(), tr.minX()) - tr.minX()) / tr.size.width;
        float x1 = (std::min(t.maxX(), tr.maxX()) - tr.minX()) / tr.size.width;
        float y0 = (tr.maxY() - std::min(t.maxY(), tr.maxY())) / tr.size.height;
        float y1 = (tr.maxY() - std::max(t.minY(), tr.minY())) / tr.size.height;
        if (flipX_) std::tie(x0, x1) = std::pair(1 - x1, 1 - x0);
        if (flipY_) std::tie(y0, y1) = std::pair(1 - y1, 1 - y0);
        x0 = std::max(x0, part.minX()), x1 = std::min(x1, part.maxX());
        y0 = std::max(y0, part.minY()), y1 = std::min(y1, part.maxY());
        if (x1 <= x0 || y1 <= y0) continue;
        Vec2 a = world.apply({x0 * content.width, y0 * content.height});
        Vec2 b = world.apply({x1 * content.width, y1 * content.height});
        out[n++] = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return n;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) {
    drawPart(queue, world, opacity, color, {0, 0, 1, 1});
}

void Sprite::drawPart(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color,
                      Rect part) {
    if (!texture_ || !program_ || opacity == 0 || part.size.width <= 0 || part.size.height <= 0) return;
    Size content = getContentSize();
    if (texture_->size.width <= 0 || texture_->size.height <= 0) return;
    // Texture coordinates: v runs down the picture (rows are stored top first).
    Vec2 topLeft = texture_->texCoord(textureRect_.minX(), textureRect_.minY());
    Vec2 bottomRight = texture_->texCoord(textureRect_.maxX(), textureRect_.maxY());
    float u0 = topLeft.x, u1 = bottomRight.x;
    float vTop = topLeft.y, vBottom = bottomRight.y;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };

    // Premultiplied tint: the colour carries the opacity.
    auto r = static_cast<uint8_t>(color.r * opacity / 255), g = static_cast<uint8_t>(color.g * opacity / 255),
         b = static_cast<uint8_t>(color.b * opacity / 255);
    Vertex quad[4];
    const float xs[2] = {part.minX(), part.maxX()}, ys[2] = {part.minY(), part.maxY()};
    for (int i = 0; i < 4; ++i) {
        float fx = xs[i & 1], fy = ys[i >> 1];
        Vec2 p = world.apply({fx * content.width, fy * content.height});
        quad[i] = {p.x, p.y, r, g, b, opacity, lerp(u0, u1, fx), lerp(vBottom, vTop, fy)};
    }
    // An opaque picture drawn fully opaque with the standard program covers what is under it: no blending.
    BlendFunc blend = blend_;
    if (blend == BlendFunc::kPremultiplied && opacity == 255 && texture_->isOpaque() &&
        program_ == ShaderProgram::standard())
        blend = BlendFunc::kDisable;
    bool wholeTexels = whole(textureRect_.minX()) && whole(textureRect_.minY()) &&
                       whole(textureRect_.size.width) && whole(textureRect_.size.height);
    Rect opaque[kMaxOpaqueRects];
    int opaqueCount = opaqueParts(world, opacity, part, opaque);
    queue.addQuad(
        getGlobalZOrder(),
        {texture_->drawnTexture(), program_.get(), blend, wholeTexels && texelForPixel(world, quad)}, quad,
        std::span<const Rect>(opaque, static_cast<size_t>(opaqueCount)));
}

} // namespace rt
