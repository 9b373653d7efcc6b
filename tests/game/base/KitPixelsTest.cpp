// The scene kit's pixel-based helpers on real GL: random opaque points, sparkles on a sprite, the blur.
#include "support/RenderFixture.h"
#include "support/TraceRecorder.h"

#include "base/Animations.h"
#include "base/PixelCollision.h"
#include "render/ShaderProgram.h"
#include "scene/Sprite.h"

namespace {

class KitPixelsTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses the root node.
        if (IsSkipped()) return;
        kit_ = root()->addChild(std::make_unique<Animations>());
    }
    void TearDown() override {
        // The shared collision object is dropped before the base fixture shuts down, so the next
        // test does not inherit it.
        PixelCollision::destroyInstance();
        RenderFixture::TearDown();
    }
    // A 40 x 40 sprite at (200, 200) whose left half is opaque and right half clear.
    rt::Sprite* halfSprite(bool opaqueLeft = true) {
        std::string file =
            test::writePicture(dir_, opaqueLeft ? "half.png" : "clear.png", 40, 40, [=](int x, int) {
                // Columns 0 to 19 are opaque. Centred on (200, 200), the sprite covers 180 to 220,
                // so its opaque part lies at x from 180 to 200.
                return opaqueLeft && x < 20 ? rt::Color4B{200, 30, 30, 255} : rt::Color4B{0, 0, 0, 0};
            });
        auto s = rt::Sprite::create(file);
        s->setPosition(200, 200);
        return kit_->addChild(std::move(s));
    }
    Animations* kit_ = nullptr;
};

TEST_F(KitPixelsTest, RandomPointsLandOnOpaquePixelsOnly) {
    rt::Sprite* s = halfSprite();
    // The points are random, so one draw would prove little.
    for (int i = 0; i < 40; ++i) {
        rt::Vec2 p = kit_->randomPoint(s);
        EXPECT_LT(p.x, 200) << "the right half is clear";
        // The bounds leave 2 units of slack around the sprite's edges at 180 and 220.
        EXPECT_GE(p.x, 178);
        EXPECT_GE(p.y, 178);
        EXPECT_LE(p.y, 222);
        EXPECT_FALSE(kit_->isPixelTransparentAtLocation(p, s));
    }
    EXPECT_TRUE(kit_->isPixelTransparentAtLocation({210, 200}, s));
}

TEST_F(KitPixelsTest, ASpriteWithoutOpaquePixelsGivesItsCentreInsteadOfLoopingForEver) {
    rt::Sprite* s = halfSprite(false);
    TraceRecorder logs("log");
    EXPECT_EQ(kit_->randomPoint(s), (rt::Vec2{200, 200}));
    // Falling back to the centre is reported by exactly one log line.
    ASSERT_EQ(logs.events.size(), 1u);
    auto empty = rt::Sprite::create();
    EXPECT_EQ(kit_->randomPoint(kit_->addChild(std::move(empty))), (rt::Vec2{0, 0})) << "no size at all";
}

TEST_F(KitPixelsTest, SparklesOnASpriteTwinkleOnItsOpaquePart) {
    rt::Sprite* s = halfSprite();
    rt::Node* sparkle = kit_->addChild(rt::Node::create());
    kit_->randomSparkleOnSprite(sparkle, s);
    for (int cycle = 0; cycle < 5; ++cycle) {
        // Checked before any frame has run in the first cycle, so the sparkle must be placed on
        // the opaque half by the call itself.
        EXPECT_LT(sparkle->getPositionX(), 200) << "cycle " << cycle;
        player_->frames(18); // one twinkle: 0.2 + 0.2 + 0.2 s
    }
    s->removeFromParent();
    // Lets a twinkle that was under way when the sprite went come to its end; only then is the
    // place read that must not change any more.
    player_->frames(18);
    rt::Vec2 parked = sparkle->getPosition();
    player_->frames(18);
    EXPECT_EQ(sparkle->getPosition(), parked) << "with its sprite gone the sparkle stays put";
}

TEST_F(KitPixelsTest, BlurProgramBuildsAndCarriesItsUniforms) {
    rt::Sprite* s = halfSprite();
    kit_->initGLProgram(s);
    const auto& program = kit_->getGLProgram();
    ASSERT_NE(program, nullptr);
    rt::Vec2 resolution;
    float radius = 0, samples = 0;
    ASSERT_TRUE(program->getUniformVec2("resolution", resolution));
    // The resolution is the sprite's size in pixels, taken when the program is set up.
    EXPECT_EQ(resolution, (rt::Vec2{40, 40}));
    ASSERT_TRUE(program->getUniformFloat("blurRadius", radius));
    EXPECT_FLOAT_EQ(radius, 1.0f);
    ASSERT_TRUE(program->getUniformFloat("sampleNum", samples));
    EXPECT_FLOAT_EQ(samples, 7.0f);
    kit_->makeNodeBlur(s, 3.0f);
    // The program is asked for again instead of using the reference from above, so the check reads
    // the one the kit holds after makeNodeBlur.
    ASSERT_TRUE(kit_->getGLProgram()->getUniformFloat("blurRadius", radius));
    EXPECT_FLOAT_EQ(radius, 10.0f);

    // Drawn with it, the sprite's hard edge is softened: red leaks into the clear half and fades inside.
    s->setShaderProgram(kit_->getGLProgram());
    drawFrame();
    EXPECT_FALSE(kit_->getGLProgram()->isBroken());
    // The edge is at x = 200. Without the blur, 203 would have no red and 196 the full 200; 185
    // lies 15 away, beyond the radius of 10, and keeps its colour.
    EXPECT_GT(pixel(203, 200).r, 20);
    EXPECT_LT(pixel(196, 200).r, 180);
    EXPECT_GT(pixel(185, 200).r, 180) << "far from the edge the picture is as it was";
}

} // namespace
