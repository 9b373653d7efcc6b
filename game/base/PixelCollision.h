// Pixel-accurate hit testing: whether a point falls on a drawn pixel of a sprite, and whether two sprites
// overlap with drawn pixels. Both draw the sprites into an offscreen target and read the pixels back, at
// once, on the main thread (which holds the GL context). One instance for the process.
#pragma once

#include "core/Geometry.h"
#include "render/RenderQueue.h"
#include "scene/Node.h"

#include <memory>
#include <vector>

namespace rt {
class DrawNode;
class RenderTarget;
class ShaderProgram;
class Sprite;
} // namespace rt

class PixelCollision {
public:
    // A node whose drawing reads a block of the current target back into its buffer.
    class PixelReaderNode : public rt::Node {
    public:
        static std::unique_ptr<PixelReaderNode> create(rt::Vec2 readPosition);
        explicit PixelReaderNode(rt::Vec2 readPosition);

        // Lower-left corner of the block, in framebuffer pixels.
        void setReadPosition(rt::Vec2 position) { readPosition_ = position; }
        rt::Vec2 getReadPosition() const { return readPosition_; }
        // The buffer grows when the new area is larger and is reused otherwise.
        void setReadSize(rt::Size size);
        rt::Size getReadSize() const { return readSize_; }
        // RGBA, rows bottom first, width x height x 4 bytes.
        uint8_t* getBuffer() { return buffer_.data(); }
        size_t getBufferCapacity() const { return buffer_.size(); }
        void clearBuffer();

        void draw(rt::RenderQueue& queue, const rt::AffineTransform& world, uint8_t opacity,
                  rt::Color3B color) override;

    private:
        rt::CustomCommand readCommand_;
        rt::Vec2 readPosition_;
        rt::Size readSize_{1, 1};
        std::vector<uint8_t> buffer_;
    };

    static PixelCollision* getInstance();
    static void destroyInstance();

    // True when the pixel of `sprite` under `point` (in the space of the sprite's parent) has red in it.
    bool collidesWithPoint(rt::Sprite* sprite, rt::Vec2 point);
    // True when the world bounding boxes meet and, with `pixelPerfect`, some pixel of the overlap is drawn
    // by both sprites with an alpha above 50.
    bool collidesWithSprite(rt::Sprite* a, rt::Sprite* b, bool pixelPerfect);
    bool collidesWithSprite(rt::Sprite* a, rt::Sprite* b) { return collidesWithSprite(a, b, true); }
    // The overlap of two world rectangles, in pixels.
    rt::Rect getIntersection(const rt::Rect& a, const rt::Rect& b) const;

    // Queues `sprite` drawn in solid red (or blue) at its world position into the target.
    void renderSprite(rt::Sprite* sprite, rt::CustomCommand& command, bool red);
    // Gives `sprite` back the standard program, premultiplied blending and `savedPosition`.
    void resetSprite(rt::Sprite* sprite, rt::Vec2 savedPosition);

    // Debugging aid: a filled rectangle covering `rect`.
    std::unique_ptr<rt::DrawNode> drawRect(const rt::Rect& rect, rt::Color4F colour) const;

    // Whether tests run on real pixels (false without GL: the answers then come from bounding boxes).
    bool hasPixels() { return target() != nullptr && program_ != nullptr; }
    PixelReaderNode* getReader() const { return reader_.get(); }

private:
    PixelCollision();
    ~PixelCollision();
    // Moves `sprite` to its world position and queues its drawing.
    void visitAtWorldPosition(rt::Sprite* sprite);

    std::shared_ptr<rt::ShaderProgram> program_;
    // The target the tests draw into, made by the first test that needs pixels (so that a run without one
    // needs no GL); null without GL.
    rt::RenderTarget* target();
    std::shared_ptr<rt::RenderTarget> target_;
    bool targetTried_ = false;
    std::unique_ptr<PixelReaderNode> reader_;
    rt::RenderQueue queue_;
    static PixelCollision* instance_;
};
