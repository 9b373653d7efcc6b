// A picture node. Its content size is the picture's (or the texture rectangle's) size.
#pragma once

#include "scene/Node.h"

#include <memory>
#include <string>

namespace rt {

struct Texture;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    // A sprite showing `file`; a missing picture gives an empty sprite (logged once by the texture cache).
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }

    // Replaces the picture; the content size follows it. Traced as `picture` once the sprite is running.
    void setTexture(const std::string& file);
    // The same without the trace event: for pictures that the content itself changes (timelines).
    void showPicture(const std::string& file);
    const std::string& getPictureFile() const { return file_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The part of the picture shown, in pixels from its top-left corner.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return textureRect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) override;

private:
    std::string file_;
    std::shared_ptr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
};

} // namespace rt
