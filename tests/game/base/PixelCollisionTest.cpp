// Pixel hit testing on real GL: what counts as a drawn pixel, and that the sprites come back unchanged.
#include "support/RenderFixture.h"

#include "base/PixelCollision.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"

namespace {

using test::near;

// Gives each test a collision object on top of the render fixture. It is obtained after the base
// SetUp and destroyed before the base TearDown, so the next test starts with a new one.
class PixelCollisionTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before GL is used. TearDown still runs after a skip, so destroyInstance() can be reached
        // without getInstance() having been called.
        if (IsSkipped()) return;
        hit_ = PixelCollision::getInstance();
        ASSERT_TRUE(hit_->hasPixels()) << "the solid-colour shader or the target could not be made";
    }
    void TearDown() override {
        PixelCollision::destroyInstance();
        RenderFixture::TearDown();
    }

    // A 40 x 40 sprite; `left` and `right` colour its two halves.
    rt::Sprite* sprite(const std::string& name, rt::Color4B left, rt::Color4B right, rt::Vec2 at,
                       rt::Node* parent = nullptr) {
        // Columns 0 to 19 take the left colour and 20 to 39 the right, so a sprite centred at x =
        // 200 changes colour at 200. The name becomes the file name, which is why the case loops
        // add a counter to it.
        std::string file = test::writePicture(dir_, name + ".png", 40, 40,
                                              [=](int x, int) { return x < 20 ? left : right; });
        auto s = rt::Sprite::create(file);
        s->setPosition(at);
        // The tree takes over the sprite, so the returned pointer is good only until the sprite is
        // removed from its parent.
        return (parent ? parent : root())->addChild(std::move(s));
    }

    // Back where it was, with its program and blending.
    static void expectRestored(const rt::Sprite* s, rt::Vec2 at,
                               const std::shared_ptr<rt::ShaderProgram>& program, rt::BlendFunc blend) {
        EXPECT_EQ(s->getPosition(), at);
        // Compares pointers, so the same program object has to be back, not just an equivalent
        // one.
        EXPECT_EQ(s->getShaderProgram(), program);
        EXPECT_TRUE(s->getBlendFunc() == blend);
    }

    // Stays null when the base fixture skips; the fixture gives the object up through
    // destroyInstance() and does not delete it here.
    PixelCollision* hit_ = nullptr;
};

using namespace test::colors;

TEST_F(PixelCollisionTest, APointHitsOnlyWhereTheSpriteDrawsRed) {
    struct Case {
        const char* name;
        rt::Color4B left, right;
        rt::Vec2 point; // the sprite's centre is at (200, 200): it covers 180..220
        bool expect;
    };
    // The red channel decides, not opacity: magenta hits, while opaque green and blue miss. With
    // the halves meeting at x = 200, the point at 210 falls in the clear half and the one at 185
    // in the red half.
    const Case cases[] = {
        {"opaque red", kRed, kRed, {190, 200}, true},
        {"magenta carries red", kMagenta, kMagenta, {190, 200}, true},
        {"pure green", kGreen, kGreen, {190, 200}, false},
        {"pure blue", kBlue, kBlue, {190, 200}, false},
        {"transparent half", kRed, kClear, {210, 200}, false},
        {"opaque half", kRed, kClear, {185, 215}, true},
        {"outside the sprite", kRed, kRed, {230, 200}, false},
        {"outside the window", kRed, kRed, {-5, 200}, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves one sprite in the tree per case; the pointer from the previous round is dead
        // after this.
        root()->removeAllChildren();
        rt::Sprite* s = sprite("p" + std::to_string(i++), c.left, c.right, {200, 200});
        EXPECT_EQ(hit_->collidesWithPoint(s, c.point), c.expect);
        expectRestored(s, {200, 200}, rt::ShaderProgram::standard(), rt::BlendFunc::kPremultiplied);
    }

    // The point is in the parent's space: a parent moved to (500, 100) puts the sprite's centre at (700,
    // 300).
    root()->removeAllChildren();
    auto parent = rt::Node::create();
    parent->setPosition(500, 100);
    rt::Node* p = root()->addChild(std::move(parent));
    rt::Sprite* child = sprite("child", kRed, kClear, {200, 200}, p);
    // The point (190, 200) lies at (690, 300) in the window, inside the child's red left half,
    // which covers 680 to 700. Read as a window position it would miss the child altogether.
    EXPECT_TRUE(hit_->collidesWithPoint(child, {190, 200}));
    EXPECT_FALSE(hit_->collidesWithPoint(child, {210, 200}));
    EXPECT_EQ(child->getPosition(), rt::Vec2(200, 200));
}

TEST_F(PixelCollisionTest, SpritesCollideWhereBothDrawWithEnoughAlpha) {
    struct Case {
        const char* name;
        rt::Color4B aLeft, aRight, bLeft, bRight;
        rt::Vec2 bAt; // a is centred at (200, 200)
        bool pixelPerfect, expect;
    };
    // Two overlapping sprites give 25 + 25 = 50 or 30 + 30 = 60, which puts the limit for a
    // counted pixel between those sums.
    constexpr rt::Color4B kFaint{255, 255, 255, 25}, kFaintPlus{255, 255, 255, 30};
    // In the transparent case a covers x 180 to 220 and b 200 to 240. They share 200 to 220, where
    // a shows its clear right half and b its clear left half, so no pixel counts; without pixel
    // precision the overlapping boxes are enough.
    const Case cases[] = {
        {"opaque overlap", kRed, kRed, kRed, kRed, {220, 210}, true, true},
        {"overlap of transparent halves only", kRed, kClear, kClear, kRed, {220, 200}, true, false},
        {"the same without pixel precision", kRed, kClear, kClear, kRed, {220, 200}, false, true},
        {"opaque half over the other's opaque half", kRed, kRed, kRed, kClear, {220, 200}, true, true},
        {"alpha summing to 50 does not count", kFaint, kFaint, kFaint, kFaint, {210, 200}, true, false},
        {"alpha summing to 60 counts",
         kFaintPlus,
         kFaintPlus,
         kFaintPlus,
         kFaintPlus,
         {210, 200},
         true,
         true},
        {"boxes apart", kRed, kRed, kRed, kRed, {300, 200}, true, false},
        {"boxes apart without pixel precision", kRed, kRed, kRed, kRed, {300, 200}, false, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        rt::Sprite* a = sprite("a" + std::to_string(i), c.aLeft, c.aRight, {200, 200});
        rt::Sprite* b = sprite("b" + std::to_string(i++), c.bLeft, c.bRight, c.bAt);
        EXPECT_EQ(hit_->collidesWithSprite(a, b, c.pixelPerfect), c.expect);
        expectRestored(a, {200, 200}, rt::ShaderProgram::standard(), rt::BlendFunc::kPremultiplied);
        expectRestored(b, c.bAt, rt::ShaderProgram::standard(), rt::BlendFunc::kPremultiplied);
    }
}

TEST_F(PixelCollisionTest, BoxesThatDoNotTouchAreAnsweredWithoutDrawing) {
    rt::Sprite* a = sprite("a", kRed, kRed, {100, 100});
    rt::Sprite* b = sprite("b", kRed, kRed, {400, 400});
    // Clears the counter so that the draw counts below belong to the collision tests alone.
    rt::Renderer::instance().resetStats();
    EXPECT_FALSE(hit_->collidesWithSprite(a, b));
    EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, 0);
    // Now b covers 110 to 150 and a 80 to 120 on both axes, so the boxes share a 10 x 10 corner.
    // Each sprite is drawn once to compare pixels, which also shows that precision is on when the
    // third argument is left out.
    b->setPosition(130, 130);
    EXPECT_TRUE(hit_->collidesWithSprite(a, b));
    EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, 2);
}

TEST_F(PixelCollisionTest, TheFrameDrawsNormallyAfterATest) {
    // Own blending survives, the colour mask is restored and the solid colours do not leak into the frame.
    rt::Sprite* a = sprite("a", kGreen, kGreen, {200, 200});
    rt::Sprite* b = sprite("b", kBlue, kBlue, {600, 200});
    b->setBlendFunc(rt::BlendFunc::kAdditive);
    rt::Sprite* c = sprite("c", kRed, kRed, {215, 200});
    EXPECT_FALSE(hit_->collidesWithPoint(a, {200, 200}));
    // Green a misses the point test above but collides here, because sprites are compared by alpha
    // and not by red.
    EXPECT_TRUE(hit_->collidesWithSprite(a, c));
    EXPECT_FALSE(hit_->collidesWithSprite(a, b));
    hit_->collidesWithSprite(b, c, true);
    expectRestored(b, {600, 200}, rt::ShaderProgram::standard(), rt::BlendFunc::kAdditive);
    drawFrame();
    // a covers x 180 to 220 and c, added later, 195 to 235. So 185 shows a alone and 225 shows c
    // alone, and each must have its own colour.
    EXPECT_TRUE(near(pixel(185, 200), kGreen));
    EXPECT_TRUE(near(pixel(225, 200), kRed));
    // Adding blue to the black background leaves plain blue, so the additive blending does not
    // change the expected colour.
    EXPECT_TRUE(near(pixel(600, 200), kBlue));
}

TEST_F(PixelCollisionTest, TheReaderBufferOnlyGrows) {
    PixelCollision::PixelReaderNode* reader = hit_->getReader();
    reader->setReadSize({10, 10});
    // Four bytes a pixel: 10 x 10 x 4 = 400, and 30 x 30 x 4 = 3600 further down.
    EXPECT_EQ(reader->getBufferCapacity(), 400u);
    uint8_t* buffer = reader->getBuffer();
    reader->setReadSize({20, 5}); // same area: reused
    EXPECT_EQ(reader->getBuffer(), buffer);
    // The read size shrinks but the capacity does not, so the capacity can't be used to tell how
    // many bytes belong to the current read.
    reader->setReadSize({2, 2});
    EXPECT_EQ(reader->getBufferCapacity(), 400u);
    EXPECT_EQ(reader->getReadSize(), rt::Size(2, 2));
    reader->setReadSize({30, 30});
    EXPECT_EQ(reader->getBufferCapacity(), 3600u);
}

TEST_F(PixelCollisionTest, IntersectionAndDebugRectangle) {
    rt::Rect r = hit_->getIntersection({10, 20, 100, 50}, {60, 0, 100, 40});
    // x runs from max(10, 60) = 60 to min(110, 160) = 110, and y from max(20, 0) = 20 to min(70,
    // 40) = 40, which gives 50 x 20.
    EXPECT_EQ(r, rt::Rect(60, 20, 50, 20));
    // drawRect() hands back a node, which shows once it is in the tree and a frame is drawn. The
    // rectangle is filled and covers x 300 to 320, so 305 is green and 325 keeps the black
    // background.
    root()->addChild(hit_->drawRect({300, 300, 20, 10}, {0, 1, 0, 1}));
    drawFrame();
    EXPECT_TRUE(near(pixel(305, 305), kGreen));
    EXPECT_TRUE(near(pixel(325, 305), {0, 0, 0, 255}));
}

} // namespace
