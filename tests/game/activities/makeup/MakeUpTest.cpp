// Make-up's own part: each category's item flies from its thumbnail onto its face part, which takes the
// item's picture, place and size; the apply sounds; and the playthrough.
#include "SimulatedHost.h"
#include "activities/makeup/GamePlaySceneMakeUp.h"
#include "game/activities/ItemGridRun.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

struct Application {
    int category, item;
    const char* part; // below the girl
    const char* picture;
    bool moves; // false: the part stays where it was
    rt::Vec2 position;
    float scaleX, scaleY;
};
const Application kApplications[] = {
    {0, 4, "centerB/bodyB/faceB/lensB/lens", "makeup/item_0/4.png", false, {}, 1.5f, 1.5f},
    {1, 2, "centerB/bodyB/faceB/lip1", "makeup/item_1/2.png", true, {71.26f, 5.2f}, 1.5f, 1.5f},
    {2, 0, "centerB/bodyB/faceB/eyelash", "makeup/item_2/0.png", true, {236.44f, 1.52f}, 1.5f, 1.8f},
    {3, 5, "centerB/bodyB/faceB/blush", "makeup/item_3/5.png", true, {110.63f, 4.86f}, 1.5f, 1.5f},
};

// With a banner up (the scene squeezed to 560 of its 640 points) as without, the item lands where its part
// is on the screen.
TEST(MakeUp, EachItemFliesOntoItsFacePartAndTakesItsPlaceAndSize) {
    for (const int banner : {0, 80})
        for (const Application& a : kApplications) {
            SCOPED_TRACE(std::string(a.picture) + (banner ? " under a banner" : ""));
            ItemGridRun run(&GamePlaySceneMakeUp::createScene, "GamePlaySceneMakeUp");
            if (banner) {
                run.squeezeUnderBanner(banner);
                ASSERT_FLOAT_EQ(run.grid()->getScaleY(), 0.875f);
            }
            auto* part = rt::SceneFile::node<rt::Sprite>(run.grid()->girl(), a.part);
            const rt::Vec2 before = part->getPosition();
            const int64_t tap =
                run.followFlight(a.category, a.item, a.picture, ItemGridRun::onScreen(part), 0.52f, 0.75f);
            // On arrival the part takes the picture.
            EXPECT_EQ(run.harness.trace.frameOf("picture", "node", part->getName()), tap + 21);
            EXPECT_EQ(run.pictures(part->getName()), std::vector<std::string>{a.picture});
            const std::vector<std::string> sounds = run.soundsAt(tap + 21);
            ASSERT_EQ(sounds.size(), 3u);
            EXPECT_TRUE(ItemGridRun::startsWith(sounds[0], "sounds/success_")) << sounds[0];
            EXPECT_TRUE(ItemGridRun::startsWith(sounds[1], "sounds/dec_")) << sounds[1];
            EXPECT_EQ(sounds[2], "treatment_board.mp3");
            EXPECT_TRUE(run.grid()->burstEffect()->isActive());
            EXPECT_TRUE(part->isVisible());
            EXPECT_EQ(part->getPosition(), a.moves ? a.position : before);
            EXPECT_FLOAT_EQ(part->getScaleX(), a.scaleX);
            EXPECT_FLOAT_EQ(part->getScaleY(), a.scaleY);
        }
}

// A later item of the same category replaces the picture again.
TEST(MakeUp, AnotherItemOfACategoryReplacesTheFirst) {
    ItemGridRun run(&GamePlaySceneMakeUp::createScene, "GamePlaySceneMakeUp");
    run.apply(1, 0);
    run.apply(1, 3);
    EXPECT_EQ(run.pictures("lip1"), (std::vector<std::string>{"makeup/item_1/0.png", "makeup/item_1/3.png"}));
    EXPECT_EQ(run.grid()->itemGrid().page(), 1);
}

// Forty photos in one visit, each taken while the one before is still presented in the middle: none shows
// an earlier photo (a photo's frame inside the picture), and each photo's sprite goes when it has flown.
TEST(MakeUp, FortyPhotosInOneVisitShowOnlyTheSceneAndLeaveNothingBehind) {
    ItemGridRun run(&GamePlaySceneMakeUp::createScene, "GamePlaySceneMakeUp");
    if (!Player::hasRenderer()) GTEST_SKIP() << "no GL on this machine";
    run.apply(0, 4);
    rt::Image frame, picture;
    std::string error;
    ASSERT_TRUE(rt::readPng(rt::FileUtils::instance().fullPathForFilename("frame.png"), frame, error))
        << error;
    const uint8_t* border = &frame.rgba[(320 * static_cast<size_t>(frame.width) + 2) * 4];
    // Pixels of the frame's colour more than 40 pixels inside the picture's edges: a framed photo in it.
    auto framedInside = [&](const rt::Image& image) {
        int found = 0;
        for (int y = 40; y < image.height - 40; ++y)
            for (int x = 40; x < image.width - 40; ++x) {
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                found += std::abs(p[0] - border[0]) < 8 && std::abs(p[1] - border[1]) < 8 &&
                         std::abs(p[2] - border[2]) < 8;
            }
        return found;
    };
    const std::string file = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    const rt::Vec2 capture = ItemGridRun::centre(run.grid()->captureButton());
    size_t mostOnTheirWay = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("photo " + std::to_string(i + 1));
        run.harness.trace.clear();
        run.touchDown(capture);
        run.script("frames 2");
        ASSERT_EQ(run.harness.trace.of("capture", "ok", "true").size(), 1u);
        ASSERT_TRUE(rt::readPng(file, picture, error)) << error;
        EXPECT_EQ(framedInside(picture), 0);
        mostOnTheirWay = std::max(mostOnTheirWay, run.grid()->photo().photos().size());
        run.script("wait 0.5");
    }
    EXPECT_GE(mostOnTheirWay, 4u) << "each photo was taken while others were presented";
    run.script("wait 2.3");
    EXPECT_TRUE(run.grid()->photo().photos().empty());
    for (const auto& child : run.grid()->getChildren()) {
        auto* sprite = dynamic_cast<rt::Sprite*>(child.get());
        if (sprite && sprite->getTexture()) {
            EXPECT_EQ(sprite->getTexture()->file.find("GalleryImageName"), std::string::npos);
        }
    }
}

// The script CI runs: one item of every category, two photos, then the next button to dress-up.
TEST(MakeUp, ThePlaythroughDressesTheFaceTakesTwoPhotosAndLeadsToDressUp) {
    ActivityRun run("GamePlaySceneSelection");
    // Its shots land in the run's own folder.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(run.harness.dir.path());
    run.playthrough("makeup.script");
    std::filesystem::current_path(cwd);
    for (const char* part : {"lens", "lip1", "eyelash", "blush"})
        EXPECT_EQ(run.pictures(part).size(), 1u) << part;
    EXPECT_EQ(run.harness.trace.of("capture").size(), 2u);
    EXPECT_EQ(run.harness.player->host().savedPhotos().size(), 2u) << "one gallery copy per photo";
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneDressUp"));
}

} // namespace
