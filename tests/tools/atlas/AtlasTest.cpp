// Atlases end to end: the pack tool puts a folder's small pictures on a page, and sprites that ask for the
// pictures by name draw them from the page as they would from their own files.
#include "AtlasPacker.h"
#include "support/RenderFixture.h"

#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

#include <filesystem>

namespace {

using test::near;

using namespace test::colors;

class AtlasTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        pack_ = dir_ + "/pack";
        std::filesystem::create_directories(pack_ + "/sub");
        // 20 x 10: left half red, right half green, the top row blue.
        test::writePicture(pack_, "halves.png", 20, 10, [](int x, int y) {
            if (y == 0) return kBlue;
            return x < 10 ? kRed : kGreen;
        });
        test::writeSolidPicture(pack_, "sub/green.png", 30, 30, kGreen);
        test::writeSolidPicture(pack_, "wide.png", 600, 8, kBlue);
        rt::FileUtils::instance().setResourceRoot(pack_);
    }
    void TearDown() override {
        rt::TextureCache::instance().removeAllTextures();
        RenderFixture::TearDown();
    }
    void packAndReload(const atlas::Options& options = {}) {
        std::string error;
        ASSERT_TRUE(atlas::packFolder(pack_, options, result_, error)) << error;
        rt::TextureCache::instance().removeAllTextures();
    }
    rt::Sprite* add(const std::string& name, float x, float y) {
        auto s = rt::Sprite::create(name);
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        return root()->addChild(std::move(s));
    }
    std::string pack_;
    atlas::Result result_;
};

TEST_F(AtlasTest, PicturesOnAPageDrawByNameInOneCallAsFromTheirOwnFiles) {
    packAndReload();
    // Pictures wider than 512 stay in their own files.
    EXPECT_EQ(result_.pictures, 2);
    EXPECT_EQ(result_.pages, 1);
    EXPECT_TRUE(std::filesystem::exists(pack_ + "/atlas.json"));

    rt::Sprite* halves = add("halves.png", 100, 200);
    add("sub/green.png", 300, 200);
    add("wide.png", 100, 400);
    EXPECT_EQ(halves->getContentSize(), (rt::Size{20, 10}));
    EXPECT_EQ(halves->getPictureFile(), "halves.png");
    rt::Renderer::instance().drawWholeNextFrame();
    drawFrame();
    // The two on the page draw from the page, the wide one from its own file; all three in one call.
    rt::TextureCache& cache = rt::TextureCache::instance();
    EXPECT_EQ(cache.get("halves.png")->drawnTexture(), cache.get("sub/green.png")->drawnTexture());
    EXPECT_NE(cache.get("halves.png")->drawnTexture(), cache.get("wide.png")->drawnTexture());
    EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, 1);
    EXPECT_TRUE(near(pixel(101, 201), kRed));
    EXPECT_TRUE(near(pixel(118, 201), kGreen));
    EXPECT_TRUE(near(pixel(105, 209), kBlue));
    EXPECT_TRUE(near(pixel(99, 201), kBlack));
    EXPECT_TRUE(near(pixel(121, 205), kBlack));
    EXPECT_TRUE(near(pixel(315, 215), kGreen));
    EXPECT_TRUE(near(pixel(331, 215), kBlack));
    EXPECT_TRUE(near(pixel(400, 404), kBlue));

    // A picture changed by name goes to its region too, and a part of it shows that part.
    halves->setTexture("sub/green.png");
    EXPECT_EQ(halves->getContentSize(), (rt::Size{30, 30}));
    add("halves.png", 500, 200)->setTextureRect({10, 1, 10, 9});
    drawFrame();
    EXPECT_TRUE(near(pixel(101, 201), kGreen));
    EXPECT_TRUE(near(pixel(501, 201), kGreen));
    EXPECT_TRUE(near(pixel(509, 208), kGreen));
    EXPECT_TRUE(near(pixel(511, 205), kBlack));
}

TEST_F(AtlasTest, SmoothSamplingAtAnEdgeNeverReachesTheNeighbourOnThePage) {
    // No border: the neighbour's pixels would show at the edges of a scaled sprite.
    packAndReload({.border = 2});
    rt::Sprite* green = add("sub/green.png", 300, 200);
    green->setScale(3.3f);
    green->setRotation(7);
    rt::Sprite* halves = add("halves.png", 100, 300);
    halves->setScale(4.7f);
    drawFrame();
    // Along the edges of the green square, nothing red or blue from the page around it; inside the red
    // half's left edge, no green.
    for (int k = 2; k < 90; k += 3) {
        rt::Vec2 inside = green->convertToWorldSpace({0.6f, k / 3.0f});
        rt::Color4B c = pixel(static_cast<int>(inside.x), static_cast<int>(inside.y));
        EXPECT_LT(c.r, 8) << k;
        EXPECT_LT(c.b, 8) << k;
    }
    for (int y = 302; y < 340; y += 4)
        EXPECT_LT(pixel(101, y).g, 8) << y;
}

TEST_F(AtlasTest, ANameNotInTheIndexOrAnUnreadableIndexLoadsFromItsFile) {
    packAndReload();
    test::writeSolidPicture(pack_, "later.png", 16, 16, kRed);
    add("later.png", 100, 100);
    drawFrame();
    EXPECT_TRUE(near(pixel(108, 108), kRed));

    root()->removeAllChildren();
    drawFrame();
    test::writeSolidPicture(pack_, "atlas.json", 1, 1, kRed); // not JSON at all
    rt::TextureCache::instance().removeAllTextures();
    add("halves.png", 100, 100);
    drawFrame();
    EXPECT_TRUE(near(pixel(101, 101), kRed));
    EXPECT_TRUE(near(pixel(118, 101), kGreen));
}

} // namespace
