/*
 * Draws particle emitters and reads pixels back to check the size, place, colour and blending of
 * the quads. Both tests build their emitter through one helper and vary the blend mode, and the
 * number of frames drawn sets how many particles exist.
 */
#include "scene/ParticleSystem.h"

#include "support/RenderFixture.h"

namespace {

class ParticleDrawTest : public test::RenderFixture {
protected:
    rt::ParticleSystem* emitter(unsigned blendDestination) {
        rt::ParticleConfig c;
        // 30 particles living one second means 30 births a second, at 30 frames a second.
        c.maxParticles = 30; // one born a frame
        c.life = 1;
        c.startSize = c.endSize = 20;
        c.startColor = c.endColor = {1, 0, 0, 1};
        c.blendDestination = static_cast<int>(blendDestination);
        // White, so the colour on screen comes from the particle alone.
        c.texture = test::writeSolidPicture(dir_, "dot.png", 4, 4, {255, 255, 255, 255});
        auto* p = root()->addChild(rt::ParticleSystem::create(c));
        p->setPosition(100, 200);
        return p;
    }
};

TEST_F(ParticleDrawTest, ParticlesAreQuadsOfTheirSizeAndColourAtTheEmitter) {
    constexpr unsigned kOneMinusSrcAlpha = 0x0303;
    emitter(kOneMinusSrcAlpha);
    drawFrame();
    EXPECT_TRUE(test::near(pixel(100, 200), {255, 0, 0, 255}));
    // A 20-point quad centred at (100, 200) covers x 90..110, y 190..210.
    EXPECT_TRUE(test::near(pixel(109, 209), {255, 0, 0, 255})) << "inside the 20-point quad";
    EXPECT_TRUE(test::near(pixel(112, 200), {0, 0, 0, 255})) << "outside it";
}

TEST_F(ParticleDrawTest, AdditiveFilesAddUpAndStoppedEmittersFadeOut) {
    constexpr unsigned kOne = 1;
    rt::ParticleSystem* p = emitter(kOne);
    // A full-strength particle would already reach 255 and leave no room to grow. At half strength
    // one gives about 128, and three add up to the limit of 255.
    p->setColor({128, 128, 128}); // half strength, so that overlapping particles visibly add up
    drawFrame();
    int single = pixel(100, 200).r;
    drawFrame();
    drawFrame();
    EXPECT_GT(pixel(100, 200).r, single) << "three particles on one spot are brighter than one";
    p->restart();
    // The order matters: restart clears the living particles but makes the emitter active again,
    // so stop has to follow it to prevent a new birth.
    p->stop();
    drawFrame();
    EXPECT_TRUE(test::near(pixel(100, 200), {0, 0, 0, 255}));
}

} // namespace
