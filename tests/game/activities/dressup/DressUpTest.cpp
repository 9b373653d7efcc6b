// Dress-up's own part: a chosen item's picture flies to the middle of the screen and the girl wears it (a
// dress as top and skirt, shoes on both feet); the category button's pulse; and the playthrough.
#include "SimulatedHost.h"
#include "activities/dressup/GamePlaySceneDressUp.h"
#include "game/activities/ItemGridRun.h"
#include "scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

struct Outfit {
    int category, item;
    const char* flies; // the picture of the flying copy
    float startScale, endScale;
    std::vector<std::pair<const char*, const char*>> wears; // part below the girl → its new picture
};
// A dress changes two parts with two different pictures and flies as the skirt's 1.png; the shoes
// put one picture on both feet. The cap flies larger than the others, 0.53 to 0.75 against 0.2 to
// 0.35.
const Outfit kOutfits[] = {
    {0,
     2,
     "dressup/item_0/item_2/1.png",
     0.2f,
     0.35f,
     {{"centerB/bodyB/dress_up", "dressup/item_0/item_2/0.png"},
      {"centerB/frokB/dress_down", "dressup/item_0/item_2/1.png"}}},
    {1,
     4,
     "dressup/item_1/item_4/1.png",
     0.2f,
     0.35f,
     {{"centerB/leg_rightB/foot_rightB/shoe_right", "dressup/item_1/item_4/1.png"},
      {"centerB/leg_leftB/foot_leftB/shoe_left", "dressup/item_1/item_4/1.png"}}},
    {2, 1, "dressup/item_2/1.png", 0.2f, 0.35f, {{"centerB/bodyB/neckB/neckless", "dressup/item_2/1.png"}}},
    {3, 5, "dressup/item_3/5.png", 0.53f, 0.75f, {{"centerB/bodyB/faceB/cap", "dressup/item_3/5.png"}}},
};

TEST(DressUp, EachItemFliesToTheMiddleAndTheGirlWearsIt) {
    for (const Outfit& o : kOutfits) {
        SCOPED_TRACE(o.flies);
        // A new run per outfit, so the picture changes checked below come from this item alone.
        ItemGridRun run(&GamePlaySceneDressUp::createScene, "GamePlaySceneDressUp");
        struct Worn {
            rt::Sprite* part;
            rt::Vec2 position;
            rt::Vec2 scale;
        };
        std::vector<Worn> worn;
        // Position and scale are noted before the tap, because the later checks compare against
        // them: wearing may change the picture but must not move or resize the part.
        for (const auto& [path, picture] : o.wears) {
            auto* part = rt::SceneFile::node<rt::Sprite>(run.grid()->girl(), path);
            worn.push_back({part, part->getPosition(), {part->getScaleX(), part->getScaleY()}});
        }
        const int64_t tap =
            run.followFlight(o.category, o.item, o.flies, {480, 320}, o.startScale, o.endScale);
        // Sounds, burst and new pictures are all expected on one frame, 21 after the tap.
        const std::vector<std::string> sounds = run.soundsAt(tap + 21);
        // Stops the test here when the count is off, since the next lines index both entries.
        ASSERT_EQ(sounds.size(), 2u) << "no treatment board here";
        EXPECT_TRUE(ItemGridRun::startsWith(sounds[0], "sounds/success_")) << sounds[0];
        EXPECT_TRUE(ItemGridRun::startsWith(sounds[1], "sounds/dec_")) << sounds[1];
        EXPECT_TRUE(run.grid()->burstEffect()->isActive());
        for (size_t i = 0; i < worn.size(); ++i) {
            const Worn& w = worn[i];
            SCOPED_TRACE(o.wears[i].first);
            // Comparing with a one-element list also proves that the part changed its picture
            // once, not by way of another picture.
            EXPECT_EQ(run.pictures(w.part->getName()), std::vector<std::string>{o.wears[i].second});
            EXPECT_EQ(run.harness.trace.frameOf("picture", "node", w.part->getName()), tap + 21);
            EXPECT_TRUE(w.part->isVisible());
            EXPECT_EQ(w.part->getPosition(), w.position);
            EXPECT_EQ(rt::Vec2(w.part->getScaleX(), w.part->getScaleY()), w.scale);
        }
    }
}

TEST(DressUp, AChosenCategoryButtonPulses) {
    ItemGridRun run(&GamePlaySceneDressUp::createScene, "GamePlaySceneDressUp");
    rt::Node* button = run.grid()->categoryButton(2);
    // The finger goes down and is not lifted, so the pulse has to start on the touch itself: 1.5
    // after 3 frames, 1.0 again after 6.
    run.touchDown(ItemGridRun::centre(button));
    const int64_t tap = run.frame();
    run.runUntilFrame(tap + 3);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.5f);
    run.runUntilFrame(tap + 6);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
}

// The script CI runs: one item of every category, two photos, then the next button.
TEST(DressUp, ThePlaythroughDressesTheGirlAndTakesTwoPhotos) {
    ActivityRun run("GamePlaySceneSelection");
    // The working directory belongs to the whole process, so it is saved here and put back after
    // the playthrough; otherwise later tests would resolve relative paths in this run's folder.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(run.harness.dir.path()); // its shots land in the run's own folder
    run.playthrough("dressup.script");
    std::filesystem::current_path(cwd);
    // One item from each of four categories changes six parts, as the dress and the shoes count
    // for two each. A second change of a part would make its list longer than one.
    for (const char* part : {"dress_up", "dress_down", "shoe_right", "shoe_left", "neckless", "cap"})
        EXPECT_EQ(run.pictures(part).size(), 1u) << part;
    EXPECT_EQ(run.harness.trace.of("capture").size(), 2u);
    EXPECT_EQ(run.harness.player->host().savedPhotos().size(), 2u) << "one gallery copy per photo";
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneHouseMake")) << "the next button leads to sand house making";
}

} // namespace
