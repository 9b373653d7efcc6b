// The renderer on real GL (offscreen): where sprites land, their colour, batching and order, capture.
#include "support/RenderFixture.h"
#include "support/TestSupport.h"

#include "action/Actions.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "platform/PngCheck.h"
#include "render/Image.h"
#include "render/RenderQueue.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "scene/DrawNode.h"
#include "scene/ProgressBar.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <png.h>
#include <sys/resource.h>

namespace {

using test::near;
using test::RenderFixture;

using namespace test::colors;

class RendererTest : public RenderFixture {
protected:
    // 20 x 10 picture: left half red, right half green; the top row blue.
    std::string halves() {
        return test::writePicture(dir_, "halves.png", 20, 10, [](int x, int y) {
            // Row 0 is the top of the picture and is tested first, so blue runs over both halves.
            // Red and green fill rows 1 to 9 only, and the row lands at the highest y of an
            // upright sprite.
            if (y == 0) return kBlue;
            return x < 10 ? kRed : kGreen;
        });
    }
};

// Each point is given as a design point with y upwards. The black ones lie just outside an edge,
// so a sprite that is too large or shifted fails as surely as one with wrong colours.
TEST_F(RendererTest, SpritePixelsLandWhereItsTransformSays) {
    struct Case {
        const char* name;
        std::function<void(rt::Sprite&)> setup;
        // Design points and the colour expected there.
        std::vector<std::pair<rt::Vec2, rt::Color4B>> expect;
    };
    const std::vector<Case> cases = {
        {"anchor at the bottom-left corner",
         [](rt::Sprite& s) {
             // The sprite then covers x 100 to 120 and y 200 to 210, and the four black points sit
             // a pixel or so beyond each side.
             s.setAnchorPoint({0, 0});
             s.setPosition(100, 200);
         },
         {{{101, 201}, kRed},
          {{118, 201}, kGreen},
          {{105, 209}, kBlue},
          {{99, 201}, kBlack},
          {{121, 205}, kBlack},
          {{105, 199}, kBlack},
          {{105, 211}, kBlack}}},
        {"centred anchor, scaled twice",
         [](rt::Sprite& s) {
             s.setPosition(300, 300);
             // The blue row becomes two pixels high, y 308 to 310, which is why it is looked for
             // at 309.
             s.setScale(2);
         },
         // Covers x 280..320, y 290..310.
         {{{281, 291}, kRed},
          {{318, 291}, kGreen},
          {{300, 309}, kBlue},
          {{278, 300}, kBlack},
          {{322, 300}, kBlack}}},
        {"flipped in x and y",
         [](rt::Sprite& s) {
             s.setAnchorPoint({0, 0});
             s.setPosition(100, 200);
             // Flipping mirrors the picture inside the same rectangle: red moves to the right and
             // the blue row to y 200. The halves are therefore read at y 202, clear of that row.
             s.setFlippedX(true);
             s.setFlippedY(true);
         },
         {{{101, 202}, kGreen}, {{118, 202}, kRed}, {{105, 200}, kBlue}}},
        {"rotated 90 degrees clockwise about its centre",
         [](rt::Sprite& s) {
             s.setPosition(500, 300);
             // The sprite now covers x 495 to 505 and y 290 to 310, so 507 is outside it.
             s.setRotation(90);
         },
         // Width now runs downwards: the red (left) half is on top, the blue (top) row on the right.
         {{{499, 308}, kRed}, {{499, 292}, kGreen}, {{504, 300}, kBlue}, {{507, 300}, kBlack}}},
        {"texture rectangle: only the green half",
         [](rt::Sprite& s) {
             // The rectangle counts texels from the picture's top left; starting at row 1 leaves
             // out the blue row. The sprite takes the rectangle's size, 10 x 9, so x 111 is
             // already black.
             s.setTextureRect({10, 1, 10, 9});
             s.setAnchorPoint({0, 0});
             s.setPosition(100, 200);
         },
         {{{101, 201}, kGreen}, {{108, 207}, kGreen}, {{111, 201}, kBlack}}},
        {"inside a moved and scaled parent",
         [](rt::Sprite& s) { s.setPosition(10, 10); },
         // The parent (below) puts node (0, 0) at (600, 100) and scales by 3: the sprite's centre is at
         // (630, 130) and it covers x 600..660, y 115..145.
         {{{602, 117}, kRed}, {{658, 117}, kGreen}, {{630, 144}, kBlue}, {{598, 130}, kBlack}}},
    };
    std::string file = halves();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        auto sprite = rt::Sprite::create(file);
        c.setup(*sprite);
        // The parent is chosen by the case's name, so a renamed case would lose it and be drawn at
        // (10, 10) unscaled.
        if (std::string(c.name).starts_with("inside")) {
            auto parent = rt::Node::create();
            parent->setPosition(600, 100);
            parent->setScale(3);
            parent->addChild(std::move(sprite));
            root()->addChild(std::move(parent));
        } else {
            root()->addChild(std::move(sprite));
        }
        drawFrame();
        for (auto [point, colour] : c.expect)
            EXPECT_TRUE(near(pixel(int(point.x), int(point.y)), colour, 8))
                << "at " << point.x << ", " << point.y;
    }
}

// The expected colour is picture times tint, weighted by the combined alpha, plus what is below
// times the rest. At opacity 51, alpha is 0.2: green over red gives 255 * 0.2 = 51 green and 255 *
// 0.8 = 204 red. Two opacities of 128 multiply to 128 * 128 / 255, about 64.
TEST_F(RendererTest, TintAndOpacityMultiplyTheColourOverWhatIsBelow) {
    struct Case {
        const char* name;
        rt::Color4B picture;
        rt::Color3B tint;
        uint8_t opacity, parentOpacity;
        rt::Color4B below; // what the sprite is drawn over (opaque)
        rt::Color4B expect;
    };
    const Case cases[] = {
        {"tint only", {255, 255, 255, 255}, {255, 128, 0}, 255, 255, kBlack, {255, 128, 0, 255}},
        {"half opacity over black",
         {255, 255, 255, 255},
         {255, 255, 255},
         128,
         255,
         kBlack,
         {128, 128, 128, 255}},
        {"half opacity over blue", {255, 0, 0, 255}, {255, 255, 255}, 128, 255, kBlue, {128, 0, 127, 255}},
        {"opacity cascades from the parent",
         {255, 255, 255, 255},
         {255, 255, 255},
         128,
         128,
         kBlack,
         {64, 64, 64, 255}},
        {"a half-transparent picture over green",
         {255, 0, 0, 128},
         {255, 255, 255},
         255,
         255,
         kGreen,
         {128, 127, 0, 255}},
        {"tint and opacity together", {255, 255, 255, 255}, {0, 255, 0}, 51, 255, kRed, {204, 51, 0, 255}},
        {"fully transparent draws nothing", {255, 255, 255, 255}, {255, 255, 255}, 0, 255, kBlue, kBlue},
    };
    // Gives each case files of its own. The texture cache keeps a picture under its file's name,
    // so writing the same file again would show the previous case's colours.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        auto below = rt::Sprite::create(
            test::writeSolidPicture(dir_, "below" + std::to_string(index) + ".png", 40, 40, c.below));
        below->setPosition(200, 200);
        root()->addChild(std::move(below));
        // The parent carries nothing but an opacity and stays at the origin, so the sprite's
        // position is the same as if it hung from the root.
        auto parent = rt::Node::create();
        parent->setOpacity(c.parentOpacity);
        auto sprite = rt::Sprite::create(
            test::writeSolidPicture(dir_, "pic" + std::to_string(index++) + ".png", 20, 20, c.picture));
        sprite->setPosition(200, 200);
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        parent->addChild(std::move(sprite));
        root()->addChild(std::move(parent));
        drawFrame();
        EXPECT_TRUE(near(pixel(200, 200), c.expect, 2));
    }
}

TEST_F(RendererTest, PicturesShareADrawCallUntilTheUnitsRunOutOrTheStateChangesAndKeepTheDrawingOrder) {
    // The number of units depends on the GL driver, so the pictures made and the calls expected
    // are worked out from it rather than fixed.
    int units = rt::Renderer::instance().picturesPerDrawCall();
    ASSERT_GE(units, 8); // what GLES2 promises
    // The batches alone: nothing left out under opaque pictures, which splits a frame into passes
    // (OcclusionTest).
    rt::Renderer::instance().setOcclusion(false);
    // One more picture than a draw call can take, each its own colour.
    std::vector<std::string> files;
    std::vector<rt::Color4B> colours;
    // Runs to units inclusive, which makes the one picture too many that forces a second call.
    for (int i = 0; i <= units; ++i) {
        // Neighbours differ by 6 in red, 5 in green and 170 in blue, so a picture read from the
        // wrong unit shows. Red stays within a byte up to i = 35, where it is 250.
        colours.push_back({static_cast<uint8_t>(40 + i * 6), static_cast<uint8_t>(250 - i * 5),
                           static_cast<uint8_t>(i % 2 ? 200 : 30), 255});
        files.push_back(
            test::writeSolidPicture(dir_, "p" + std::to_string(i) + ".png", 20, 20, colours.back()));
    }
    std::string wall = test::writeSolidPicture(dir_, "wall.png", 400, 400, kBlue);
    auto add = [&](const std::string& file, float x, float y, float z = 0) {
        auto s = rt::Sprite::create(file);
        s->setPosition(x, y);
        // Global z overrides the order of the tree; at the default 0 the sprites are drawn as they
        // were added.
        s->setGlobalZOrder(z);
        return root()->addChild(std::move(s));
    };
    auto faded = [&](const std::string& file, float x, float y) {
        rt::Sprite* s = add(file, x, y);
        // At 254 the sprite needs blending yet looks almost like its picture, so its colours can
        // still be compared.
        s->setOpacity(254);
        return s;
    };
    struct Case {
        const char* name;
        std::function<void()> build;
        int drawCalls;
        std::vector<std::pair<rt::Vec2, rt::Color4B>> pixels;
    };
    const std::vector<Case> cases = {
        {"two pictures overlapping in turn: one call, each on top of the one before",
         [&] {
             // The sprites are 20 wide and 10 apart, so each covers half of the one before. At x
             // 115 the second picture lies over the first, and at 125 the first lies over the
             // second: grouping the sprites by picture would get one of them wrong.
             add(files[0], 100, 300);
             add(files[0], 110, 300);
             add(files[1], 120, 300);
             add(files[0], 130, 300);
         },
         1,
         {{{105, 300}, colours[0]}, {{115, 300}, colours[1]}, {{125, 300}, colours[0]}}},
        {"global z beats the tree's order within the call",
         [&] {
             // Both cover x 100 to 110. The sprite added first wins at 105 because its global z is
             // 1.
             add(files[1], 100, 300, 1);
             add(files[0], 110, 300);
         },
         1,
         {{{105, 300}, colours[1]}, {{115, 300}, colours[0]}}},
        {"each picture from its own unit, one more picture than units: two calls",
         [&] {
             // A grid of 36 columns, 25 apart for sprites 20 wide, so none overlap. The last
             // column is centred at 20 + 25 * 35 = 895, inside the 960 of the screen.
             for (int i = 0; i <= units; ++i)
                 add(files[i], 20.f + 25 * (i % 36), 20.f + 25 * (i / 36));
         },
         2,
         {}},
        {"another blend mode between two runs: three calls",
         [&] {
             add(files[0], 100, 300);
             // The blend mode applies to a whole draw call, so the run is cut before and after
             // this sprite even though two pictures would fit the units. Added to black, its
             // colour is unchanged.
             add(files[1], 300, 300)->setBlendFunc(rt::BlendFunc::kAdditive);
             add(files[0], 500, 300);
         },
         3,
         {{{300, 300}, colours[1]}}},
        {"a small opaque picture among faded ones joins them",
         [&] {
             faded(files[0], 100, 300);
             // Blending a texel of full alpha gives the texel itself, so the opaque sprite can be
             // drawn with blending on and need not cut the run.
             add(files[1], 110, 300);
             faded(files[2], 120, 300);
         },
         1,
         {{{105, 300}, colours[1]}}},
        {"a large opaque picture after faded ones is drawn on its own, unblended",
         [&] {
             faded(files[0], 100, 300);
             // Covers x 280 to 680. It must stay between the faded sprites in drawing order, so
             // drawing it without blending takes three calls.
             add(wall, 480, 320);
             faded(files[2], 600, 300);
         },
         3,
         {{{500, 300}, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        c.build();
        // The count expected is for the whole scene. A frame repaired only where damaged could
        // take a different number of calls.
        rt::Renderer::instance().drawWholeNextFrame();
        drawFrame();
        EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, c.drawCalls);
        for (auto [at, colour] : c.pixels)
            EXPECT_TRUE(near(pixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour))
                << at.x << ", " << at.y;
    }
    // Every sprite of the units + 1 shows its own picture.
    root()->removeAllChildren();
    // Taken by its index, so the case with one picture too many must stay third in the list. Its
    // own list of pixels is empty because the number of sprites depends on the units.
    cases[2].build();
    rt::Renderer::instance().drawWholeNextFrame();
    drawFrame();
    // Repeats the positions of that case, 36 to a row, and must change together with them.
    for (int i = 0; i <= units; ++i)
        EXPECT_TRUE(near(pixel(20 + 25 * (i % 36), 20 + 25 * (i / 36)), colours[i])) << "picture " << i;
}

TEST_F(RendererTest, OnlySpritesDrawnTexelForPixelLoseTheirSmoothEdges) {
    // 2 x 1: a red texel and a green one. Smooth sampling blends them across the middle of the sprite.
    std::string pair =
        test::writePicture(dir_, "pair.png", 2, 1, [](int x, int) { return x == 0 ? kRed : kGreen; });
    struct Case {
        const char* name;
        std::function<void(rt::Sprite&)> setup;
        bool blended; // whether some pixel of the sprite mixes red and green
    };
    // Each setup runs after the sprite is anchored at its corner and placed at (100, 100), so a
    // case states only what departs from that. The first departs in nothing: one texel falls on
    // one pixel.
    const std::vector<Case> cases = {
        {"scale 1 on whole pixels", [](rt::Sprite&) {}, false},
        {"scaled", [](rt::Sprite& s) { s.setScale(8, 1); }, true},
        {"on half a pixel", [](rt::Sprite& s) { s.setPositionX(100.5f); }, true},
        {"turned",
         [](rt::Sprite& s) {
             s.setRotation(90);
             s.setScale(8, 8);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        auto s = rt::Sprite::create(pair);
        s->setAnchorPoint({0, 0});
        s->setPosition(100, 100);
        c.setup(*s);
        root()->addChild(std::move(s));
        drawFrame();
        bool mixed = false;
        // Wide enough for every case. Scaled, the sprite spans 16 pixels to the right; turned, it
        // runs down from y 100 to 84 with the seam between red and green at y 92, the lowest row
        // read.
        for (int x = 96; x < 120; ++x)
            for (int y = 92; y < 110; ++y) {
                rt::Color4B p = pixel(x, y);
                // An unmixed pixel has only one of the two channels. Fading into the black around
                // the sprite darkens a channel but does not add the other, so soft outer edges
                // alone do not count as mixed.
                mixed = mixed || (p.r > 20 && p.g > 20);
            }
        EXPECT_EQ(mixed, c.blended);
    }
}

// Sorting happens on each side of the barrier separately: 2 and 1 become 1, 2 before it, and 0 and
// -1 become -1, 0 after it. Sorted as one list, the last two would have run first.
TEST_F(RendererTest, BarriersKeepTheirPlaceWhileGlobalZSortsAroundThem) {
    rt::RenderQueue queue;
    std::vector<std::string> order;
    auto custom = [&](float z, std::string name) {
        rt::CustomCommand c;
        // The name is captured by copy because the parameter is gone by the time the queue runs
        // the command; the list outlives the queue's run and is captured by reference.
        c.init(z, [&order, name] { order.push_back(name); });
        queue.addCustom(c);
    };
    custom(2, "z2");
    custom(1, "z1");
    queue.addBarrier([&] { order.push_back("barrier"); });
    custom(0, "after z0");
    custom(-1, "after z-1");
    rt::Renderer::instance().execute(queue);
    EXPECT_EQ(order, (std::vector<std::string>{"z1", "z2", "barrier", "after z-1", "after z0"}));
    // Executing also empties the queue, so running it again would not repeat its commands.
    EXPECT_TRUE(queue.empty());
}

TEST_F(RendererTest, PolygonsAndProgressBarsFillWhatTheySay) {
    auto draw = rt::DrawNode::create();
    draw->drawPolygon({{100, 100}, {200, 100}, {100, 200}}, {1, 0, 0, 1}); // a right triangle
    draw->drawSolidRect({300, 100}, {340, 140}, {0, 0, 1, 0.5f});
    root()->addChild(std::move(draw));

    auto bar = rt::ProgressBar::create(test::writeSolidPicture(dir_, "bar.png", 100, 10, kGreen));
    rt::ProgressBar* progress = root()->addChild(std::move(bar));
    progress->setAnchorPoint({0, 0});
    progress->setPosition(500, 100);
    progress->runAction(rt::actions::progressTo(1.0, 100));
    player_->advance(0.5); // half-way: 50 %
    drawFrame();

    // The long side of the triangle is the line x + y = 300: 110 + 110 is inside it and 160 + 160
    // is beyond.
    EXPECT_TRUE(near(pixel(110, 110), kRed));
    EXPECT_TRUE(near(pixel(160, 160), kBlack)); // beyond the hypotenuse
    // Blue at half alpha over black comes to about 128.
    EXPECT_TRUE(near(pixel(320, 120), {0, 0, 128, 255}));
    EXPECT_TRUE(near(pixel(345, 120), kBlack));
    // The frame drawn after the half second moves the action on as well: 16 frames of 1/30 s make
    // about 53 %, hence the tolerance. The bar then ends near x 553, between the two points read
    // next.
    EXPECT_NEAR(progress->getPercentage(), 50, 4);
    EXPECT_TRUE(near(pixel(510, 105), kGreen));
    EXPECT_TRUE(near(pixel(560, 105), kBlack));

    // Growing from the middle, both edges move.
    progress->stopAllActions();
    // With the midpoint in the centre, 50 % of the 100 pixels is x 525 to 575. The action had to
    // be stopped first, or its next step would replace the percentage set here.
    progress->setMidpoint({0.5f, 0.5f});
    progress->setPercentage(50);
    drawFrame();
    EXPECT_TRUE(near(pixel(520, 105), kBlack));
    EXPECT_TRUE(near(pixel(550, 105), kGreen));
    EXPECT_TRUE(near(pixel(580, 105), kBlack));
}

TEST_F(RendererTest, TheSceneReplacementFadesThroughBlack) {
    // Covers the whole design area from its bottom-left corner, so the pixel read in the middle
    // shows the fade of the scene and nothing else.
    auto fill = [&](rt::Scene& scene, const char* name, rt::Color4B colour) {
        auto s = rt::Sprite::create(test::writeSolidPicture(dir_, name, 960, 640, colour));
        s->setAnchorPoint({0, 0});
        scene.addChild(std::move(s));
    };
    fill(*root(), "red.png", kRed);
    auto next = rt::Scene::create();
    // The new scene is filled while it is still held here; the replacement takes it over.
    fill(*next, "green.png", kGreen);
    rt::Director::instance().replaceScene(std::move(next), 0.5);
    // Frames at 1/30 s: after 3 frames (0.1 s) the red is dimmed, after 12 (0.4 s) the green is dimmed,
    // after 15 the green is whole.
    player_->frames(2);
    // Drawing counts as a frame too: 2 + 1 makes 3, then 8 + 1 more makes 12 and 2 + 1 more makes
    // 15, the full 0.5 s.
    drawFrame();
    rt::Color4B early = pixel(480, 320);
    // An even fade that is black at 0.25 s would have 60 % of the colour left at 0.1 s, 255 * 0.6
    // = 153, and the same of the new one at 0.4 s. The bounds are wide enough for other curves.
    // The zero in the other channel shows that the scenes do not mix.
    EXPECT_GT(early.r, 60);
    EXPECT_LT(early.r, 200);
    EXPECT_EQ(early.g, 0);
    player_->frames(8);
    drawFrame();
    rt::Color4B late = pixel(480, 320);
    EXPECT_EQ(late.r, 0);
    EXPECT_GT(late.g, 60);
    EXPECT_LT(late.g, 200);
    player_->frames(2);
    drawFrame();
    EXPECT_TRUE(near(pixel(480, 320), kGreen));
}

TEST_F(RendererTest, ACaptureIsAPngOfTheNextFrameCompletedOnTheMainThread) {
    auto sprite = rt::Sprite::create(halves());
    sprite->setPosition(480, 320);
    sprite->setScale(4);
    root()->addChild(std::move(sprite));
    std::vector<rt::TraceEvent> traced;
    // The observer writes into a local list, so it is removed before the test ends.
    int observer = rt::trace().addObserver([&](const rt::TraceEvent& e) {
        if (e.ev == "capture") traced.push_back(e);
    });
    struct Done {
        bool called = false, ok = false;
        std::string path;
        // Starts at -1, which no frame count equals, so a completion that does not run cannot pass
        // for one that ran in time.
        int64_t frame = -1;
    } good, bad;
    rt::Renderer::instance().captureNextFrame("photo.png", [&](bool ok, const std::string& path) {
        good = {true, ok, path, rt::Director::instance().getFrameCount()};
    });
    // The folder does not exist, so writing fails. The completion must run all the same, with ok
    // false, and the other capture of the same frame must not suffer.
    rt::Renderer::instance().captureNextFrame("no/such/folder/photo.png",
                                              [&](bool ok, const std::string& path) {
                                                  bad = {true, ok, path};
                                              });
    drawFrame(); // the captured frame
    // The completion runs on the main thread's queue at the end of the captured frame, as the results of
    // background work do: what it starts runs from the next frame on.
    EXPECT_TRUE(good.called);
    EXPECT_EQ(good.frame, rt::Director::instance().getFrameCount());
    // Copied now, because the next frame read back replaces it.
    std::vector<uint8_t> captured = frame_;
    player_->frame();
    rt::trace().removeObserver(observer);

    ASSERT_TRUE(good.called);
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.path, dir_ + "/data/photo.png");
    rt::Image png;
    std::string error;
    ASSERT_TRUE(rt::readPng(good.path, png, error)) << error;
    EXPECT_EQ(png.width, 960);
    EXPECT_EQ(png.height, 640);
    // Compares every byte and the length, so the file must hold the same rows in the same order,
    // alpha included.
    EXPECT_TRUE(png.rgba == captured) << "the PNG differs from the frame's read-back";

    ASSERT_TRUE(bad.called);
    EXPECT_FALSE(bad.ok);
    // One event for each capture, in the order they were asked for; the lines below index both.
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0].text("file"), "photo.png");
    EXPECT_EQ(traced[0].text("ok"), "true");
    EXPECT_EQ(traced[1].text("ok"), "false");

    // The player's shot writes the same frame.
    std::string why;
    ASSERT_TRUE(player_->shot(dir_ + "/shot.png", why)) << why;
    rt::Image shot;
    ASSERT_TRUE(rt::readPng(dir_ + "/shot.png", shot, error)) << error;
    // Nothing in the scene has changed since the shot, so the frame read back now can be compared
    // with it.
    drawFrame();
    EXPECT_TRUE(shot.rgba == frame_);
    EXPECT_FALSE(player_->shot(dir_ + "/missing-folder/shot.png", why));
    EXPECT_NE(why.find("missing-folder/shot.png"), std::string::npos) << why;
}

TEST_F(RendererTest, MissingPicturesAndBrokenShadersLogOneLineNamingTheFileAndDrawNothing) {
    std::vector<std::string> logs;
    int observer = rt::trace().addObserver([&](const rt::TraceEvent& e) {
        if (e.ev == "log") logs.push_back(e.text("text"));
    });
    // Counts the lines that contain the name, so a line repeated for the same file shows as 2.
    auto countNaming = [&](const std::string& name) {
        return std::count_if(logs.begin(), logs.end(),
                             [&](const std::string& l) { return l.find(name) != std::string::npos; });
    };
    {
        // This file exists and can be read but is no picture, unlike the other one, which is not
        // there at all.
        FILE* f = std::fopen((dir_ + "/garbage.png").c_str(), "wb");
        std::fputs("this is not a picture", f);
        std::fclose(f);
    }
    auto write = [&](const std::string& name, const char* text) {
        FILE* f = std::fopen((dir_ + "/" + name).c_str(), "wb");
        std::fputs(text, f);
        std::fclose(f);
        return dir_ + "/" + name;
    };
    std::string vsh =
        write("ok.vsh", "attribute vec2 a_position; uniform mat4 u_projection;\n"
                        "void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0); }\n");
    // The missing semicolon is deliberate: the shader must fail to compile.
    std::string badFsh = write("broken.fsh", "void main() { gl_FragColor = vec4(1.0) }\n");

    // Asks for each picture twice, while one line for each is expected below: a failure already
    // reported is not reported again. Creating the sprite still gives an object that can be added
    // and placed.
    for (int i = 0; i < 2; ++i) {
        root()->addChild(rt::Sprite::create("pictures/nowhere.png"))->setPosition(100, 100);
        root()->addChild(rt::Sprite::create(dir_ + "/garbage.png"))->setPosition(200, 100);
    }
    auto program = rt::ShaderProgram::createFromFiles(vsh, badFsh);
    auto missing = rt::ShaderProgram::createFromFiles(vsh, "shader/none.fsh");
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(missing, nullptr);
    auto red = rt::Sprite::create(test::writeSolidPicture(dir_, "red.png", 20, 20, kRed));
    red->setPosition(300, 100);
    // The program is null here, as checked above. The picture itself is good, so this sprite shows
    // that a failed program draws nothing rather than falling back to the usual look.
    red->setShaderProgram(program);
    root()->addChild(std::move(red));
    drawFrame();
    rt::trace().removeObserver(observer);

    EXPECT_EQ(countNaming("pictures/nowhere.png"), 1);
    EXPECT_EQ(countNaming("garbage.png"), 1);
    EXPECT_EQ(countNaming("broken.fsh"), 1);
    EXPECT_EQ(countNaming("shader/none.fsh"), 1);
    // Black pixels alone would also come from drawing something black; no draw calls at all means
    // that nothing was tried.
    EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, 0);
    for (int x : {100, 200, 300})
        EXPECT_TRUE(near(pixel(x, 100), kBlack)) << x;
}

TEST_F(RendererTest, TheTextureCacheLoadsOnceAndKeepsWhatIsInUse) {
    rt::TextureCache& cache = rt::TextureCache::instance();
    // Clears what earlier work left unused, so the test starts from a known cache.
    cache.removeUnusedTextures();
    std::string kept = test::writeSolidPicture(dir_, "kept.png", 4, 4, kRed);
    std::string dropped = test::writeSolidPicture(dir_, "dropped.png", 4, 4, kGreen);
    auto sprite = rt::Sprite::create(kept);
    EXPECT_EQ(cache.get(kept), sprite->getTexture());
    // A weak pointer watches the texture without keeping it in use. It is still alive on the next
    // line, so the cache itself holds it until unused textures are removed.
    std::weak_ptr<rt::Texture> weak = cache.get(dropped);
    EXPECT_FALSE(weak.expired());
    cache.removeUnusedTextures();
    EXPECT_TRUE(weak.expired());
    // The sprite still holds this texture, so it survived the removal and the cache gives back the
    // same object.
    EXPECT_EQ(cache.get(kept), sprite->getTexture());
}

// A file the game writes again (a photo) is read afresh once its picture is forgotten; a sprite that
// showed the old one keeps it.
TEST_F(RendererTest, AForgottenPictureIsReadAgainFromItsFile) {
    rt::TextureCache& cache = rt::TextureCache::instance();
    std::string file = test::writeSolidPicture(dir_, "photo.png", 4, 4, kRed);
    auto before = rt::Sprite::create(file);
    // The new picture has another size as well as another colour, so the width alone tells which
    // one a sprite has.
    test::writeSolidPicture(dir_, "photo.png", 8, 2, kGreen);
    EXPECT_EQ(cache.get(file), before->getTexture()) << "cached until forgotten";
    cache.removeTexture(file);
    auto after = rt::Sprite::create(file);
    EXPECT_EQ(after->getContentSize().width, 8);
    // Forgetting a picture only takes it out of the cache; the sprite's own hold keeps the old
    // texture and its size.
    EXPECT_EQ(before->getContentSize().width, 4);
}

} // namespace

// Pictures are decoded when first drawn, from the bytes their file held when they were loaded: a file written
// again in between does not change what shows, and a file whose data is broken past its header is told
// (once) when it would first be drawn, and draws nothing.
TEST_F(RendererTest, APictureDrawsWhatItsFileHeldWhenLoadedAndABrokenOneIsToldWhenFirstDrawn) {
    std::vector<std::string> logs;
    int observer = rt::trace().addObserver([&](const rt::TraceEvent& e) {
        if (e.ev == "log") logs.push_back(e.text("text"));
    });
    std::string file = test::writeSolidPicture(dir_, "rewritten.png", 20, 20, kRed);
    root()->addChild(rt::Sprite::create(file))->setPosition(100, 100);
    // Rewritten after the sprite was made but before anything is drawn. Red must still show, which
    // fails if the file is opened again at decoding.
    test::writeSolidPicture(dir_, "rewritten.png", 20, 20, kGreen);

    // The varied colours compress badly, so the file has enough data after its header for the cut
    // to fall there.
    std::string broken = test::writePicture(dir_, "cut.png", 32, 32, [](int x, int y) {
        return rt::Color4B{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * y), 90, 255};
    });
    // The closing chunk takes 12 bytes and the checksum before it 4, so cutting 40 also removes
    // the end of the compressed pixels. The header stays whole.
    std::filesystem::resize_file(broken, std::filesystem::file_size(broken) - 40);
    rt::Sprite* cut = root()->addChild(rt::Sprite::create(broken));
    cut->setPosition(300, 100);
    EXPECT_EQ(cut->getContentSize().width, 32) << "the size comes from the header";
    // The message is evaluated only when the check fails, so the first line is not read from an
    // empty list.
    EXPECT_TRUE(logs.empty()) << logs.front();

    drawFrame();
    // The second frame is there to show that the failure is not reported again: exactly one line
    // is expected below.
    drawFrame();
    rt::trace().removeObserver(observer);
    EXPECT_TRUE(near(pixel(100, 100), kRed));
    EXPECT_TRUE(near(pixel(300, 100), kBlack));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("/cut.png: picture cannot be decoded as PNG ("), std::string::npos) << logs[0];
}

namespace {

// A valid PNG of `width` x `height` black pixels (one bit each, so even a huge one is quick to write).
void writeBlackPng(const std::string& path, uint32_t width, uint32_t height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One bit a pixel, rounded up to whole bytes: 20000 pixels take 2500 bytes and 8 take 1. Zero
    // bits are black in greyscale. The same row is written every time, so memory does not grow
    // with the height.
    std::vector<png_byte> row((width + 7) / 8, 0);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    // The writer is released before the file is closed, since it holds the file until then.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The checksum PNG puts after each chunk, worked out bit by bit: it starts from all ones and is
// inverted at the end.
uint32_t crc32Of(const uint8_t* bytes, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // When the lowest bit is 1, 0 - 1 wraps round to all ones and the constant is mixed in;
        // when it is 0, the mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header (with a correct checksum) claims 65535 x 65535 pixels: its data cannot match.
void writeLyingPng(const std::string& path) {
    // Starts from a correct 8 x 8 file and changes only the size and its checksum, so the size is
    // the one thing left to refuse.
    writeBlackPng(path, 8, 8);
    std::string bytes = testing_support::readText(path);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    for (int at : {16, 20}) // width, height: big-endian, after the signature and the chunk's length and type
        p[at] = 0, p[at + 1] = 0, p[at + 2] = 0xff, p[at + 3] = 0xff;
    // Starts at byte 12, after the 8 of the signature and the 4 of the chunk's length, which the
    // checksum leaves out. It must be worked out after the size is changed.
    uint32_t crc = crc32Of(p + 12, 17); // the chunk type and its 13 bytes of data
    // The checksum follows what it covers, 12 + 17 = 29, and is stored with its highest byte
    // first.
    for (int i = 0; i < 4; ++i)
        p[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// On Linux the figure is in kilobytes. It is the highest use so far and does not fall when memory
// is freed, so only the growth between two readings tells anything.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A picture larger than 4096 a side is refused from its header, before its pixels take any memory, with one
// line naming it, and is a missing picture: the sprite that was to show it keeps its size, so what could be
// touched still can be. The pack checker refuses it in the same words.
TEST_F(RendererTest, APictureTooLargeForAPhoneIsRefusedBeforeDecodingAndChangesNoSize) {
    const std::string huge = dir_ + "/huge.png", lying = dir_ + "/lying.png";
    // Both files are written before the first memory reading, so what writing them took is not
    // counted as growth.
    writeBlackPng(huge, 20000, 20000);
    writeLyingPng(lying);
    std::vector<std::string> logs;
    int observer = rt::trace().addObserver([&](const rt::TraceEvent& e) {
        if (e.ev == "log") logs.push_back(e.text("text"));
    });
    rt::Sprite* sprite =
        root()->addChild(rt::Sprite::create(test::writeSolidPicture(dir_, "small.png", 30, 20, kRed)));
    sprite->setPosition(100, 100);
    const long peak = peakKilobytes();
    // The second round must add no lines to the log, and going from one refused picture to the
    // other must leave the size from small.png alone.
    for (int i = 0; i < 2; ++i) {
        sprite->setTexture(huge);
        drawFrame();
        EXPECT_EQ(sprite->getContentSize(), rt::Size(30, 20)) << "the size of the picture before";
        sprite->setTexture(lying);
        drawFrame();
        EXPECT_EQ(sprite->getContentSize(), rt::Size(30, 20));
    }
    // At four bytes a pixel, 20000 * 20000 * 4 is 1.6 billion bytes. A limit of 20 MB leaves room
    // for ordinary allocations but not for a fraction of that.
    EXPECT_LT(peakKilobytes() - peak, 20 * 1024) << "not decoded: 20000 x 20000 pixels would be 1.6 GB";
    // This sprite had no picture before, so there is no earlier size to keep and only an upper
    // bound is checked. It is made while the observer still listens, so it must not add a line
    // either.
    auto made = rt::Sprite::create(lying);
    EXPECT_LT(made->getContentSize().width, 1000) << "never the size its header claims";
    rt::trace().removeObserver(observer);

    // One line for each file in the order they were first set, although each was set twice.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(
        logs[0].find("/huge.png: picture refused before decoding: a picture of 20000 x 20000 pixels, more "
                     "than 4096 a side"),
        std::string::npos)
        << logs[0];
    EXPECT_NE(logs[1].find("/lying.png: picture refused before decoding: a picture of 65535 x 65535 pixels"),
              std::string::npos)
        << logs[1];
    // The checker returns only the reason, without the file's name and the words the log puts
    // before it.
    EXPECT_EQ(rt::checkPngFile(huge), "a picture of 20000 x 20000 pixels, more than 4096 a side");
    EXPECT_TRUE(near(pixel(100, 100), kBlack)) << "nothing is drawn in its place";
}
