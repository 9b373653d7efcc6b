/*
 * Finds out whether a point or another sprite meets the drawn pixels of a sprite, by drawing into
 * an offscreen target and reading pixels back. Both tests record into the shared queue_ in a fixed
 * order: clear the target, draw, queue the read, end the target, execute; the buffer holds the
 * result only after execute. Sprites are moved to their world position for the drawing and put
 * back afterwards. Without a target the tests fall back to bounding boxes.
 */
#include "base/PixelCollision.h"

#include "base/KitAssets.h"

#include "director/Director.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>

PixelCollision* PixelCollision::instance_ = nullptr;

namespace {

float contentScale() {
    return rt::Director::instance().getContentScaleFactor();
}

rt::Rect worldBox(const rt::Sprite* sprite) {
    rt::Size size = sprite->getContentSize();
    return sprite->nodeToWorldTransform().apply(rt::Rect{0, 0, size.width, size.height});
}

} // namespace

// --- PixelReaderNode ---------------------------------------------------------------------------------------

std::unique_ptr<PixelCollision::PixelReaderNode>
PixelCollision::PixelReaderNode::create(rt::Vec2 readPosition) {
    return std::make_unique<PixelReaderNode>(readPosition);
}

PixelCollision::PixelReaderNode::PixelReaderNode(rt::Vec2 readPosition)
    : readPosition_(readPosition), buffer_(4, 0) {
    // The lambda runs when the queue executes and takes position and size at that moment, so
    // neither may change between the visit and execute.
    readCommand_.init(0, [this] {
        auto w = static_cast<int>(readSize_.width), h = static_cast<int>(readSize_.height);
        rt::Renderer::instance().readPixels(static_cast<int>(readPosition_.x),
                                            static_cast<int>(readPosition_.y), w, h, buffer_.data());
    });
}

void PixelCollision::PixelReaderNode::setReadSize(rt::Size size) {
    // Four bytes a pixel: 10 by 6 needs 240. The buffer grows but does not shrink, and old bytes
    // stay when it is large enough, hence the clearBuffer call that follows in both tests.
    // Negative sides count as 0.
    size_t area =
        static_cast<size_t>(std::max(0.f, size.width)) * static_cast<size_t>(std::max(0.f, size.height));
    if (area * 4 > buffer_.size()) buffer_.assign(area * 4, 0);
    readSize_ = size;
}

void PixelCollision::PixelReaderNode::clearBuffer() {
    std::fill(buffer_.begin(), buffer_.end(), 0);
}

void PixelCollision::PixelReaderNode::draw(rt::RenderQueue& queue, const rt::AffineTransform&, uint8_t,
                                           rt::Color3B) {
    // A barrier: the read sees everything queued before it, whatever its global z.
    queue.addBarrier(readCommand_.func);
}

// --- PixelCollision ----------------------------------------------------------------------------------------

PixelCollision* PixelCollision::getInstance() {
    if (!instance_) instance_ = new PixelCollision();
    return instance_;
}

void PixelCollision::destroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

PixelCollision::PixelCollision()
    : program_(
          rt::ShaderProgram::createFromFiles(kitAssets::kSolidColorVertex, kitAssets::kSolidColorFragment)),
      reader_(PixelReaderNode::create({0, 0})) {}

// Made on first use, at the window's size of that moment. targetTried_ remembers a failure as
// well, so creation is not retried and callers keep getting null.
rt::RenderTarget* PixelCollision::target() {
    if (!targetTried_) {
        targetTried_ = true;
        rt::Size win = rt::Director::instance().getWinSize();
        target_ = rt::RenderTarget::create(static_cast<int>(win.width), static_cast<int>(win.height));
    }
    return target_.get();
}

PixelCollision::~PixelCollision() = default;

// The overlap in pixels: at scale 2, boxes {0, 0, 10, 10} and {6, 4, 10, 10} give {12, 8, 8, 12}.
// Boxes that lie apart give a negative side, so test intersectsRect first.
rt::Rect PixelCollision::getIntersection(const rt::Rect& a, const rt::Rect& b) const {
    float s = contentScale();
    float x = std::max(a.minX(), b.minX()), y = std::max(a.minY(), b.minY());
    float w = std::min(a.maxX(), b.maxX()) - x, h = std::min(a.maxY(), b.maxY()) - y;
    return {x * s, y * s, w * s, h * s};
}

// Overwrites the sprite's position, because the visit starts from the identity instead of the
// parent's transform. The caller must save the position before and restore it after.
void PixelCollision::visitAtWorldPosition(rt::Sprite* sprite) {
    rt::Vec2 position = sprite->getPosition();
    if (rt::Node* parent = sprite->getParent()) sprite->setPosition(parent->convertToWorldSpace(position));
    sprite->visit(queue_, rt::AffineTransform::identity(), 255, rt::kWhite);
}

bool PixelCollision::collidesWithPoint(rt::Sprite* sprite, rt::Vec2 point) {
    if (!sprite) return false;
    rt::Node* parent = sprite->getParent();
    rt::Vec2 world = parent ? parent->convertToWorldSpace(point) : point;
    // The fallback takes the unconverted point because getBoundingBox is in the parent's space.
    if (!target()) return sprite->getBoundingBox().containsPoint(point);
    float s = contentScale();
    rt::Vec2 pixel{world.x * s, world.y * s};
    // Outside the target there is no pixel to read.
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= target_->width() || pixel.y >= target_->height())
        return false;

    target_->beginWithClear(queue_, {0, 0, 0, 0});
    queue_.setColorMask(true, false, false, true);
    rt::Vec2 saved = sprite->getPosition();
    visitAtWorldPosition(sprite);
    reader_->setReadPosition(pixel);
    reader_->setReadSize({1, 1});
    reader_->clearBuffer();
    reader_->visit(queue_, rt::AffineTransform::identity(), 255, rt::kWhite);
    target_->end(queue_);
    queue_.setColorMask(true, true, true, true);
    rt::Renderer::instance().execute(queue_);
    sprite->setPosition(saved);
    return reader_->getBuffer()[0] != 0;
}

bool PixelCollision::collidesWithSprite(rt::Sprite* a, rt::Sprite* b, bool pixelPerfect) {
    if (!a || !b) return false;
    rt::Rect boxA = worldBox(a), boxB = worldBox(b);
    if (!boxA.intersectsRect(boxB)) return false;
    // Overlapping boxes are the whole answer when no pixel test is wanted or possible.
    if (!pixelPerfect || !hasPixels()) return true;

    rt::Rect overlap = getIntersection(boxA, boxB);
    // Whole pixels covering the overlap, inside the target.
    int x0 = std::max(0, static_cast<int>(std::floor(overlap.minX())));
    int y0 = std::max(0, static_cast<int>(std::floor(overlap.minY())));
    // Rounding outwards keeps partly covered pixels: 12.3 to 15.1 becomes 12 to 16, four wide.
    int x1 = std::min(target_->width(), static_cast<int>(std::ceil(overlap.maxX())));
    int y1 = std::min(target_->height(), static_cast<int>(std::ceil(overlap.maxY())));
    // Boxes can overlap outside the target, where clamping leaves nothing to read.
    if (x1 <= x0 || y1 <= y0) return false;
    int width = x1 - x0, height = y1 - y0;

    // Their own program and blending come back afterwards, not only the standard ones.
    auto programA = a->getShaderProgram(), programB = b->getShaderProgram();
    rt::BlendFunc blendA = a->getBlendFunc(), blendB = b->getBlendFunc();
    rt::Vec2 savedA = a->getPosition(), savedB = b->getPosition();

    target_->beginWithClear(queue_, {0, 0, 0, 0});
    rt::CustomCommand commandA, commandB;
    // One sprite is drawn in red and the other in blue with additive blending, so the second adds
    // to the first instead of covering it and a shared pixel keeps both colours.
    renderSprite(a, commandA, true);
    renderSprite(b, commandB, false);
    reader_->setReadPosition({float(x0), float(y0)});
    reader_->setReadSize({float(width), float(height)});
    reader_->clearBuffer();
    reader_->visit(queue_, rt::AffineTransform::identity(), 255, rt::kWhite);
    target_->end(queue_);
    rt::Renderer::instance().execute(queue_);

    resetSprite(a, savedA);
    resetSprite(b, savedB);
    a->setShaderProgram(programA), a->setBlendFunc(blendA);
    b->setShaderProgram(programB), b->setBlendFunc(blendB);

    const uint8_t* p = reader_->getBuffer();
    // Bytes are RGBA: (200, 0, 180, 90) is a hit, (200, 0, 0, 90) shows the first sprite alone,
    // and an alpha of 50 or less does not count.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i, p += 4)
        if (p[0] != 0 && p[2] != 0 && p[3] > 50) return true;
    return false;
}

void PixelCollision::renderSprite(rt::Sprite* sprite, rt::CustomCommand& command, bool red) {
    // Both sprites share program_, so a command queued ahead of the sprite sets the colours at
    // execution time; set directly here, the second pair would replace the first before anything
    // is drawn.
    command.init(sprite->getGlobalZOrder(), [program = program_, red] {
        if (!program) return;
        program->setUniformInt("u_color_red", red ? 255 : 0);
        program->setUniformInt("u_color_blue", red ? 0 : 255);
    });
    queue_.addCustom(command);
    sprite->setShaderProgram(program_);
    sprite->setBlendFunc(rt::BlendFunc::kAdditive);
    visitAtWorldPosition(sprite);
}

void PixelCollision::resetSprite(rt::Sprite* sprite, rt::Vec2 savedPosition) {
    sprite->setShaderProgram(rt::ShaderProgram::standard());
    sprite->setBlendFunc(rt::BlendFunc::kPremultiplied);
    sprite->setPosition(savedPosition);
}

// Corners are scaled from points to pixels, and the caller owns the node.
std::unique_ptr<rt::DrawNode> PixelCollision::drawRect(const rt::Rect& rect, rt::Color4F colour) const {
    float s = contentScale();
    auto node = rt::DrawNode::create();
    node->drawSolidRect({rect.minX() * s, rect.minY() * s}, {rect.maxX() * s, rect.maxY() * s}, colour);
    return node;
}
