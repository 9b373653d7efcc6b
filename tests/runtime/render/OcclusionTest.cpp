// Leaving out what opaque pictures cover: where a picture is opaque (its texels, shrunk for smooth
// sampling), and on real GL (offscreen) that a frame drawn so is, pixel for pixel, the frame drawn with
// everything, whole or repaired where damaged, while what lies under an opaque part is left out.
#include "support/RenderFixture.h"

#include "render/OpaqueArea.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <functional>
#include <vector>

namespace {

using test::near;
using test::RenderFixture;

using namespace test::colors;

// Packs the colours row by row from the top with no padding: pixel (x, y) starts at byte (y * w +
// x) * 4, which is why the test below passes w * 4 as the length of a row.
std::vector<uint8_t> picture(int w, int h, const std::function<rt::Color4B(int, int)>& colour) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rt::Color4B c = colour(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return rgba;
}

// The rectangles are compared in order, the largest first. An edge facing a texel that is not
// opaque moves in by one; an edge on the picture's own border stays. With column 10 of 60 clear,
// the wider side starts at 11 and so becomes x 12, width 48, while the other side, ten columns
// wide, is not expected at all.
TEST(OpaqueArea, TheLargestOpaqueRectanglesShrunkByATexelWhereTransparencyMayBeBeside) {
    struct Case {
        const char* what;
        int w, h;
        std::function<rt::Color4B(int, int)> colour;
        std::vector<rt::Rect> expect; // x, y (from the top left), width, height
    };
    // In the rounded picture the full-height band is columns 20 to 179, shrunk to 21 to 178, hence
    // the width of 158. Each side piece keeps its outer edge and gives up a texel at the other
    // three, so 20 x 120 becomes 19 x 118.
    const std::vector<Case> cases = {
        {"wholly opaque: all of it, its own edges clamp",
         40,
         30,
         [](int, int) { return kRed; },
         {{0, 0, 40, 30}}},
        {"nothing opaque", 40, 30, [](int, int) { return kClear; }, {}},
        {"a texel at 254 is not opaque",
         40,
         30,
         [](int, int) {
             return rt::Color4B{254, 0, 0, 254};
         },
         {}},
        {"a transparent column at x = 10: the wider side, a texel in from the column",
         60,
         40,
         [](int x, int) { return x == 10 ? kClear : kBlue; },
         {{12, 0, 48, 40}}},
        {"a transparent ring one texel wide: the inside shrunk by a texel",
         50,
         50,
         [](int x, int y) { return x == 0 || y == 0 || x == 49 || y == 49 ? kClear : kGreen; },
         {{2, 2, 46, 46}}},
        {"rounded corners (20 x 20 cut from each): the band down the middle, then the sides",
         200,
         160,
         [](int x, int y) { return (x < 20 || x >= 180) && (y < 20 || y >= 140) ? kClear : kRed; },
         {{21, 0, 158, 160}, {0, 21, 19, 118}, {181, 21, 19, 118}}},
        {"what is left beside the largest is too small to pay",
         100,
         40,
         [](int x, int y) { return x >= 60 && y < 20 ? kClear : kRed; },
         {{0, 0, 59, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rgba = picture(c.w, c.h, c.colour);
        std::vector<rt::Rect> got = rt::opaqueArea(rgba.data(), c.w * 4, c.w, c.h);
        // A wrong count has to end the test here, because the loop below reads both lists with the
        // same index.
        ASSERT_EQ(got.size(), c.expect.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.expect[i])
                << "rectangle " << i << ": " << got[i].minX() << ", " << got[i].minY() << ", "
                << got[i].size.width << " x " << got[i].size.height;
    }
}

// frame_ and the renderer's stats describe the latest frame only, so a test copies what it wants
// to compare before it draws again.
class OcclusionTest : public RenderFixture {
protected:
    // The tree owns the sprite; the pointer returned is good until the children are removed, which
    // happens at the start of the next case. The position is the sprite's centre.
    rt::Sprite* add(const std::string& file, float x, float y) {
        auto s = rt::Sprite::create(file);
        s->setPosition(x, y);
        return root()->addChild(std::move(s));
    }
    // Draws the scene whole and returns what it filled.
    int64_t drawWhole() {
        // Without this only the damaged part would be filled, and the counts with and without
        // occlusion could not be compared.
        rt::Renderer::instance().drawWholeNextFrame();
        drawFrame();
        return rt::Renderer::instance().stats().filledPixels;
    }
    // How many pixels of the frame just read differ from `other`.
    int differing(const std::vector<uint8_t>& other) const {
        int n = 0;
        // Compares four bytes at a time, so a pixel counts once however many of its channels
        // differ. There is no tolerance: one step in one channel is a difference.
        for (size_t i = 0; i + 4 <= frame_.size() && i + 4 <= other.size(); i += 4)
            n += !std::equal(frame_.begin() + i, frame_.begin() + i + 4, other.begin() + i);
        return n;
    }
};

// Each case draws its scene four times: whole with everything, whole with occlusion, repaired with
// occlusion after a nudge, and whole with everything again. The first pair and the last pair must
// match exactly.
TEST_F(OcclusionTest, WhatOpaquePicturesCoverIsLeftOutAndEveryPixelStaysAsDrawnWithEverything) {
    std::string wall = test::writeSolidPicture(dir_, "wall.png", 960, 640, kBlue);
    std::string white = test::writeSolidPicture(dir_, "white.png", 960, 640, kWhite);
    std::string red = test::writeSolidPicture(dir_, "red.png", 40, 40, kRed);
    std::string green = test::writeSolidPicture(dir_, "green.png", 300, 300, kGreen);
    // Transparent at the bottom left (x < 200, y 440 from the top on).
    std::string holed = test::writePicture(dir_, "holed.png", 960, 640, [](int x, int y) {
        // Picture rows count from the top but design points from the bottom: row 440 of 640 is 200
        // from the bottom, so the hole covers the points with x and y below 200.
        return x < 200 && y >= 440 ? rt::Color4B{0, 0, 0, 0} : kBlue;
    });
    // 100 x 100, a transparent 40 x 40 hole in the middle and softly transparent corners.
    std::string ring = test::writePicture(dir_, "ring.png", 100, 100, [](int x, int y) {
        if (x >= 30 && x < 70 && y >= 30 && y < 70) return rt::Color4B{0, 0, 0, 0};
        // Alpha 120 is neither clear nor opaque: what is below shows through these corners and
        // must still be drawn.
        if ((x < 8 || x >= 92) && (y < 8 || y >= 92)) return rt::Color4B{0, 0, 120, 120};
        return rt::Color4B{255, 255, 0, 255};
    });
    // Half of whatever the picture is, half transparent.
    auto halving =
        rt::ShaderProgram::createFromSource("halving", rt::ShaderProgram::standardVertexSource(),
                                            "varying lowp vec4 v_color;\n"
                                            "varying mediump vec2 v_texCoord;\n"
                                            "uniform sampler2D u_texture;\n"
                                            "void main() {\n"
                                            "    gl_FragColor = 0.5 * texture2D(u_texture, v_texCoord);\n"
                                            "}\n");
    struct Case {
        const char* what;
        // Builds the scene; returns the sprite then nudged for a frame drawn only where damaged.
        std::function<rt::Sprite*()> build;
        // Checked in both directions: when false, the frame must not fill fewer pixels than the
        // one drawn with everything.
        bool hides; // something is left out
        std::vector<std::pair<rt::Vec2, rt::Color4B>> pixels;
    };
    const std::vector<Case> cases = {
        {"an opaque picture hides the sprite below it, not the one above",
         [&] {
             // Sprites added later are drawn over earlier ones, so the order of the add calls
             // decides what is covered. The wall, centred at (480, 320), covers the 960 x 640
             // screen exactly.
             rt::Sprite* below = add(red, 100, 100);
             add(wall, 480, 320);
             add(red, 500, 300);
             return below;
         },
         true,
         {{{100, 100}, kBlue}, {{500, 300}, kRed}}},
        {"a translucent picture above an opaque one is drawn over it",
         [&] {
             add(red, 100, 100);
             add(wall, 480, 320);
             rt::Sprite* above = add(green, 150, 150);
             // Green at 128 of 255 over blue gives 128 green and 127 blue. No red remains, since
             // the wall covers that sprite. The green square ends at x 300, so (400, 400) shows
             // the bare wall.
             above->setOpacity(128);
             return above;
         },
         true,
         {{{100, 100}, {0, 128, 127, 255}}, {{400, 400}, kBlue}}},
        {"a picture at half opacity hides nothing",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             add(wall, 480, 320)->setOpacity(128);
             return below;
         },
         false,
         {{{100, 100}, {128, 0, 127, 255}}}},
        {"a picture whose opacity is 254 hides nothing",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             // One step short of opaque already lets 1/255 of the red through, which is the 1
             // expected in the red channel.
             add(wall, 480, 320)->setOpacity(254);
             return below;
         },
         false,
         {{{100, 100}, {1, 0, 254, 255}}}},
        {"a picture with a hole hides what lies under its opaque part only",
         [&] {
             add(red, 100, 100); // in the hole
             // Covers x 480 to 520, wholly under the opaque part. As the nudged sprite, it also
             // causes damage in a place where it cannot be seen.
             rt::Sprite* under = add(red, 500, 100);
             add(holed, 480, 320);
             return under;
         },
         true,
         {{{100, 100}, kRed}, {{500, 100}, kBlue}, {{205, 100}, kBlue}}},
        {"a picture with a hole and soft corners, scaled and off the pixel grid, over another",
         [&] {
             rt::Sprite* under = add(green, 400, 300);
             // At 2.7 times its size the ring starts at x 265.3 and its hole at 346.3, so its
             // edges fall between pixels. The point (400, 300) is in the hole, and (330, 300)
             // falls on texel 23 of the opaque band, which ends at 30.
             rt::Sprite* ring_ = add(ring, 400.3f, 300.6f);
             ring_->setScale(2.7f);
             return under;
         },
         true,
         {{{400, 300}, kGreen}, {{330, 300}, {255, 255, 0, 255}}}},
        {"a turned picture hides nothing",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             // Half a degree still leaves (100, 100) under the wall, so blue shows although the
             // red sprite is drawn first.
             add(wall, 480, 320)->setRotation(0.5f);
             return below;
         },
         false,
         {{{100, 100}, kBlue}}},
        {"a tinted picture keeps its opacity: it hides what is below and shows its tint",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             add(white, 480, 320)->setColor({0, 255, 0});
             return below;
         },
         true,
         {{{100, 100}, kGreen}}},
        {"a picture drawn additively hides nothing",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             // Adding keeps what is below in the result: red plus blue is {255, 0, 255}.
             add(wall, 480, 320)->setBlendFunc(rt::BlendFunc::kAdditive);
             return below;
         },
         false,
         {{{100, 100}, {255, 0, 255, 255}}}},
        {"a picture drawn with a program of its own hides nothing",
         [&] {
             rt::Sprite* below = add(red, 100, 100);
             // The picture is opaque but the program's output is not, so the texels alone cannot
             // tell what is hidden.
             add(wall, 480, 320)->setShaderProgram(halving);
             return below;
         },
         false,
         {{{100, 100}, {128, 0, 128, 255}}}},
        {"a picture that leaves a strip of the screen open hides only what it covers",
         [&] {
             rt::Sprite* below = add(red, 100, 10);
             // Centred at y 330, the wall starts at y 10. The red sprite spans y -10 to 30, so it
             // shows at 4 and is covered at 20.
             add(wall, 480, 330);
             return below;
         },
         true,
         {{{100, 4}, kRed}, {{100, 20}, kBlue}}},
        {"the same picture drawn small before it is hidden within its own run",
         [&] {
             // 960 x 640 at 0.05 is 48 x 32. It uses the same picture as the wall that covers it,
             // so hiding must also work between neighbours that could share a draw call.
             rt::Sprite* small = add(wall, 100, 100);
             small->setScale(0.05f);
             add(wall, 480, 320);
             add(red, 500, 300);
             return small;
         },
         true,
         {{{100, 100}, kBlue}, {{500, 300}, kRed}}},
    };
    rt::Renderer& renderer = rt::Renderer::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root()->removeAllChildren();
        rt::Sprite* nudged = c.build();
        // The reference is drawn with occlusion off, so it does not depend on the code under test.
        renderer.setOcclusion(false);
        int64_t everything = drawWhole();
        std::vector<uint8_t> reference = frame_;
        renderer.setOcclusion(true);
        int64_t filled = drawWhole();
        EXPECT_EQ(differing(reference), 0);
        EXPECT_EQ(filled < everything, c.hides)
            << filled << " pixels filled, " << everything << " with everything";
        for (auto [at, colour] : c.pixels)
            EXPECT_TRUE(near(pixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour))
                << at.x << ", " << at.y;
        // Drawn again only where damaged: the same as everything drawn whole.
        nudged->setPosition(nudged->getPosition() + rt::Vec2{3, 2});
        // Occlusion is still on and the nudge is the only change. The check that follows makes
        // sure the frame was repaired in part, without which the comparison would show nothing
        // about repairs.
        drawFrame();
        EXPECT_FALSE(renderer.damage().whole());
        std::vector<uint8_t> repaired = frame_;
        // The reference is drawn anew, as the first one shows the sprite before its nudge.
        renderer.setOcclusion(false);
        drawWhole();
        EXPECT_EQ(differing(repaired), 0) << "repaired where damaged";
        // The setting belongs to the shared renderer, not to the scene, so removing the children
        // does not reset it.
        renderer.setOcclusion(true);
    }
}

} // namespace
