// The runtime atlas and the batch's program: small pictures of separate files share a page made while the
// game runs, drawing as they do from textures of their own, and a batch of several pictures takes one draw
// call only where that pays.
#include "support/RenderFixture.h"

#include "platform/FileUtils.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using test::near;

using namespace test::colors;

class RuntimeAtlasTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        pack_ = dir_ + "/pack";
        std::filesystem::create_directories(pack_);
        // Three pictures of one height, which a page puts side by side; the middle one has a white frame.
        test::writeSolidPicture(pack_, "red.png", 16, 16, kRed);
        test::writePicture(pack_, "framed.png", 16, 16, [](int x, int y) {
            return x == 0 || y == 0 || x == 15 || y == 15 ? kWhite : kGreen;
        });
        test::writeSolidPicture(pack_, "blue.png", 16, 16, kBlue);
        test::writeSolidPicture(pack_, "large.png", 300, 40, kBlue);
        rt::FileUtils::instance().setResourceRoot(pack_);
        rt::TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        if (root()) root()->removeAllChildren();
        rt::TextureCache::instance().removeAllTextures();
        RenderFixture::TearDown();
    }
    rt::Sprite* add(const std::string& name, float x, float y, float scale = 1, float rotation = 0) {
        auto s = rt::Sprite::create(name);
        s->setPosition(x, y);
        s->setScale(scale);
        s->setRotation(rotation);
        return root()->addChild(std::move(s));
    }
    // The three small pictures scaled and turned, smoothly sampled at their edges, in a row.
    void addScaledRow() {
        add("red.png", 200, 300, 5.3f, 9);
        add("framed.png", 400, 300, 6.1f, -13);
        add("blue.png", 600, 300, 4.7f, 21);
    }
    // Drops every sprite (their pictures go at the next frame) and every picture.
    void clearScene() {
        root()->removeAllChildren();
        drawFrame();
        rt::TextureCache::instance().removeAllTextures();
    }
    void setRuntimePages(bool on) {
        clearScene();
        std::ofstream(pack_ + "/atlas.json")
            << (on ? "{\"pages\": []}" : "{\"pages\": [], \"runtimePages\": false}");
        rt::TextureCache::instance().removeAllTextures();
    }
    std::string pack_;
};

TEST_F(RuntimeAtlasTest, SmallPicturesShareAPageAndDrawAsFromTheirOwnTextures) {
    // Drawn from textures of their own first: the reference.
    setRuntimePages(false);
    addScaledRow();
    drawFrame();
    std::vector<uint8_t> own = frame_;

    setRuntimePages(true);
    addScaledRow();
    add("large.png", 480, 80);
    rt::Renderer::instance().drawWholeNextFrame();
    drawFrame();
    rt::TextureCache& cache = rt::TextureCache::instance();
    rt::Texture* page = cache.get("red.png")->drawnTexture();
    EXPECT_NE(page, cache.get("red.png").get());
    EXPECT_EQ(cache.get("framed.png")->drawnTexture(), page);
    EXPECT_EQ(cache.get("blue.png")->drawnTexture(), page);
    EXPECT_EQ(cache.get("large.png")->drawnTexture(), cache.get("large.png").get()); // too large to share
    EXPECT_EQ(cache.get("framed.png")->size, (rt::Size{16, 16}));
    EXPECT_EQ(cache.runtimeAtlas().pages(), 1);
    // The large picture comes after the page's three, in a call of its own.
    EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, 2);
    EXPECT_TRUE(near(pixel(480, 80), kBlue));

    // Smooth sampling rounds the odd pixel one step differently on a page; nothing from a neighbour on the
    // page bleeds in, nor does another rectangle show.
    int differing = 0;
    for (int y = 200; y < 400; ++y)
        for (int x = 100; x < 700; ++x) {
            size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
            for (int c = 0; c < 4; ++c)
                if (std::abs(frame_[i + c] - own[i + c]) > 1) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(RuntimeAtlasTest, APageLivesWhileAPictureOnItIsShownAndGoesWithTheLast) {
    rt::TextureCache& cache = rt::TextureCache::instance();
    add("red.png", 200, 300);
    add("blue.png", 300, 300);
    drawFrame();
    ASSERT_EQ(cache.runtimeAtlas().pages(), 1);

    // A scene that starts empties the cache of what no node shows: the page stays for the red sprite.
    root()->removeChild(root()->getChildren().back().get());
    drawFrame();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.runtimeAtlas().pages(), 1);
    add("framed.png", 400, 300);
    rt::Renderer::instance().drawWholeNextFrame();
    drawFrame();
    EXPECT_TRUE(near(pixel(200, 300), kRed));
    EXPECT_TRUE(near(pixel(400, 300), kGreen));
    EXPECT_TRUE(near(pixel(392, 300), kWhite));
    EXPECT_EQ(cache.get("framed.png")->drawnTexture(), cache.get("red.png")->drawnTexture());

    clearScene();
    EXPECT_EQ(cache.runtimeAtlas().pages(), 0);
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(RuntimeAtlasTest, APictureWrittenAgainIsWrittenAgainOnItsPage) {
    rt::TextureCache& cache = rt::TextureCache::instance();
    add("red.png", 200, 300, 3);
    add("blue.png", 300, 300, 3);
    drawFrame();
    rt::Texture* page = cache.get("red.png")->drawnTexture();
    uint64_t pageRevision = page->revision();

    test::writeSolidPicture(pack_, "red.png", 16, 16, kGreen);
    std::string error;
    ASSERT_TRUE(cache.reload("red.png", error)) << error;
    EXPECT_EQ(cache.get("red.png")->drawnTexture(), page);
    EXPECT_NE(page->revision(), pageRevision); // what the damage tracking sees
    drawFrame();
    EXPECT_TRUE(near(pixel(200, 300), kGreen));
    EXPECT_TRUE(near(pixel(222, 300), kGreen)); // the edge, scaled
    EXPECT_TRUE(near(pixel(300, 300), kBlue));
    EXPECT_TRUE(near(pixel(278, 300), kBlue));

    // Another size cannot replace it in place: the picture stays as it was.
    test::writeSolidPicture(pack_, "red.png", 20, 16, kRed);
    EXPECT_FALSE(cache.reload("red.png", error));
    drawFrame();
    EXPECT_TRUE(near(pixel(200, 300), kGreen));
}

// Two pictures of their own textures (too large for a page), drawn small or large, in turn: one draw call
// that reads the unit of each vertex where the pieces are many and small, a call for each run otherwise.
TEST_F(RuntimeAtlasTest, ABatchOfSeveralPicturesTakesOneCallOnlyWhereItPays) {
    test::writeSolidPicture(pack_, "a.png", 300, 300, kRed);
    test::writeSolidPicture(pack_, "b.png", 300, 300, kGreen);
    // The batches alone: nothing left out under opaque pictures, which splits a frame into passes
    // (OcclusionTest).
    rt::Renderer::instance().setOcclusion(false);
    struct Case {
        const char* what;
        int pieces;
        float scale;
        int drawCalls;
    } cases[] = {
        {"forty small pieces in turn", 40, 0.03f, 1},    // 40 runs over about 3,200 points
        {"two large pieces", 2, 1.0f, 2},                // 2 runs over 180,000 points
        {"three large pieces in turn", 3, 0.8f, 3},      // 3 runs over about 173,000 points
        {"six middling pieces in turn", 6, 0.5f, 6},     // 6 runs over about 135,000 points
        {"thirty middling pieces in turn", 30, 0.1f, 1}, // 30 runs over about 27,000 points
    };
    for (const Case& c : cases) {
        clearScene();
        for (int i = 0; i < c.pieces; ++i)
            add(i % 2 ? "b.png" : "a.png", 40.f + static_cast<float>(i % 10) * 90,
                100.f + static_cast<float>(i / 10) * 120, c.scale);
        rt::Renderer::instance().drawWholeNextFrame();
        drawFrame();
        EXPECT_EQ(rt::Renderer::instance().stats().drawCalls, c.drawCalls) << c.what;
        int last = c.pieces - 1;
        EXPECT_TRUE(near(pixel(40 + last % 10 * 90, 100 + last / 10 * 120), last % 2 ? kGreen : kRed))
            << c.what;
    }
}

} // namespace
