// A picture node. Its content size is the picture's (or the texture rectangle's) size; a picture that is
// missing or refused leaves the content size as it was (the scene file's declared size, or the previous
// picture's; a square for a sprite made from it), so that what could be touched still can be. Drawn as one
// textured quad tinted by its displayed colour and opacity, with its shader program and blend mode.
#pragma once

#include "render/RenderQueue.h"
#include "scene/Node.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Texture;
class ShaderProgram;

class Sprite : public Node {
public:
    Sprite();
    ~Sprite() override;
    // The size of a sprite made from a picture that is missing or refused: a square that can still be
    // touched.
    static constexpr float kMissingPictureSide = 40;
    // A sprite showing `file`; a missing picture (logged once by the texture cache) gives a sprite that draws
    // nothing, kMissingPictureSide points a side.
    static std::unique_ptr<Sprite> create(std::string_view file);
    static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }
    // A sprite showing an already loaded texture (null: an empty sprite).
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    // Replaces the picture; the content size follows it (unless it is missing). Traced as `picture` once the
    // sprite is running.
    void setTexture(std::string_view file);
    // The same without the trace event: for pictures that the content itself changes (timelines).
    void showPicture(std::string_view file);
    const std::string& getPictureFile() const { return file_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // The part of the picture shown, in pixels from its top-left corner.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return textureRect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // The program the sprite draws with: the standard textured-and-coloured one unless set. A null
    // program (one that failed to build) draws nothing.
    void setShaderProgram(std::shared_ptr<ShaderProgram> program) { program_ = std::move(program); }
    const std::shared_ptr<ShaderProgram>& getShaderProgram() const { return program_; }
    // Premultiplied alpha unless set.
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color) override;

protected:
    // The quad's corners in node space and its texture coordinates, for nodes that show part of the
    // picture (progress bars): `part` is a rectangle in 0..1 of the content, origin bottom left.
    void drawPart(RenderQueue& queue, const AffineTransform& world, uint8_t opacity, Color3B color,
                  Rect part);

private:
    // The rectangles (world space) where the quad of `part` covers what lies under it, into `out` (room for
    // kMaxOpaqueRects); how many.
    int opaqueParts(const AffineTransform& world, uint8_t opacity, Rect part, Rect* out) const;

    std::string file_;
    std::shared_ptr<Texture> texture_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    std::shared_ptr<ShaderProgram> program_;
    BlendFunc blend_ = BlendFunc::kPremultiplied;
};

} // namespace rt
