#include "activities/planting/GamePlayScenePlanting.h"
#include "catalog/SceneOrder.h"
#include "game/activities/ActivityRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kScene = "anim planting.csb ";
const std::string kClick = "sound button_1.mp3";
const std::string kVoice = "sound sounds/TKLN/planting-scene/speaking/";
const std::string kDig = "sound sounds/TKLN/planting-scene/1st-mud-dig-tool.mp3";
const std::string kPouring = "sound sounds/TKLN/planting-scene/seed-pouring.mp3";
const std::string kShowCrops = "sound sounds/TKLN/planting-scene/show-crops.mp3";
const std::string kScissor = "sound sounds/TKLN/planting-scene/scissor-loop.mp3";
const std::string kRaining = "sound sounds/TKLN/planting-scene/raining-scene.mp3";
const std::string kApply = "sound sounds/TKLN/invitation-making/decoration-apply.mp3";
const std::string kReward[] = {"sound treatment_board.mp3", "sound sounds/dec_k.mp3",
                               "sound sounds/success_k.mp3"};
// The girl's watering loops beside the stages; left out of the stages' cues.
const std::vector<std::string> kIdle = {"girl4.csb"};

// The stages in order: the hint that opens each one and what the child touches (tapped, or dragged
// onto the basket for the crops).
struct StageStep {
    const char* hint;
    const char* node;
    bool drag;
};
constexpr StageStep kStages[] = {
    {"dig0_ready", "btn_0", false},   {"dig1_ready", "btn_0", false}, {"hull0_ready", "btn_1", false},
    {"hull1_ready", "btn_1", false},  {"seed_ready", "btn_2", false}, {"hajam_ready", "btn_3", false},
    {"cuter0_ready", "btn_4", false}, {"ready_0", "unfresh_0", true}, {"ready_1", "unfresh_1", true},
    {"cloud_ready", "btn_5", false},  {"cut1_ready", "btn_4", false}, {"rady_0", "fresh_0", true},
    {"rady_1", "fresh_1", true},      {"rady_2", "fresh_2", true},    {"rady_3", "fresh_3", true},
    {"rady_4", "fresh_4", true},
};
std::vector<std::string> hints() {
    std::vector<std::string> h;
    for (const StageStep& s : kStages)
        h.push_back(s.hint);
    return h;
}

class PlantingRun : public ActivityRun {
public:
    PlantingRun() : ActivityRun("GamePlayScenePlanting", {.hints = hints(), .first = 0, .ambient = kIdle}) {}
    // Taps step i's button, or drags its crop straight onto the basket (dropped on that move).
    void play(int i) override {
        if (kStages[i].drag)
            script(std::string("down @") + kStages[i].node + "\nmove @dum\nup @dum");
        else
            tap(kStages[i].node);
        markPlayed(i);
    }
};

// Each step's reaction: everything seen and heard from its tap (or from the move that dropped its crop)
// until the next stage's hint starts (the last cue of each row).
struct Row {
    int step; // index in kStages
    std::vector<Cue> cues;
};
const std::vector<Row> kRows = {
    {0, {{kOnTouch, kClick}, {0.5, kScene + "diger0"}, {1.5, kDig}, {6.33, kScene + "dig1_ready loop"}}},
    {1, {{kOnTouch, kClick}, {0.5, kScene + "diger1"}, {1.5, kDig}, {5.33, kScene + "hull0_ready loop"}}},
    {2, {{kOnTouch, kClick}, {0.5, kScene + "khailain0"}, {1.5, kDig}, {5.33, kScene + "hull1_ready loop"}}},
    {3, {{kOnTouch, kClick}, {0.5, kScene + "khailain1"}, {1.5, kDig}, {5.33, kScene + "seed_ready loop"}}},
    {4,
     {{kOnTouch, kClick},
      {0.5, kScene + "seed"},
      {0.5, kVoice + "when-seeds-add.mp3"},
      {0.5, kPouring},
      {1.5, kPouring},
      {2.5, kPouring},
      {3.5, kPouring},
      {4.5, kPouring},
      {6.33, kScene + "hajam_ready loop"}}},
    {5,
     {{kOnTouch, kClick},
      {0.5, kScene + "plant"},
      {0.5, kVoice + "water-the-plants.mp3"},
      {2.5, kShowCrops},
      {4.5, kShowCrops},
      {6.5, kShowCrops},
      {9.0, kVoice + "when-all-crops-grown.mp3"},
      {9.0, kScene + "baskit_in"},
      {9.0, kApply},
      {10.0, kScene + "cuter0_ready loop"}}},
    {6,
     {{kOnTouch, kClick},
      {0.5, kScene + "cut0"},
      {0.5, kVoice + "one-one-crop-not-ok.mp3"},
      {1.33, kScissor},
      {2.33, kScissor},
      {3.5, kScene + "ready_0 loop"}}},
    {7,
     {{0.5, kScene + "basket_hit"},
      {0.5, kApply},
      {1.0, kReward[0]},
      {1.0, kReward[1]},
      {1.0, kReward[2]},
      {1.5, kScene + "ready_1 loop"}}},
    {8,
     {{0.5, kScene + "basket_hit"},
      {0.5, kApply},
      {1.0, kReward[0]},
      {1.0, kReward[1]},
      {1.0, kReward[2]},
      {1.5, kScene + "baskit_out"},
      {1.5, kApply},
      {2.5, kScene + "cloud_ready loop"}}},
    {9,
     {{kOnTouch, kClick},
      {0.5, kScene + "rain"},
      {0.5, kVoice + "raining-start.mp3"},
      {2.5, kRaining},
      {6.5, kRaining},
      {10.5, kScene + "cut1_ready loop"}}},
    {10,
     {{kOnTouch, kClick},
      {0.5, kScene + "cut1"},
      {1.66, kScissor},
      {3.16, kScissor},
      {4.66, kScissor},
      {6.66, kScissor},
      {8.32, kScissor},
      {9.66, kScene + "bask_in"},
      {10.66, kScene + "rady_0 loop"}}},
};

// A fresh crop's drop; the fifth opens no crop (its popup is checked on its own).
std::vector<Cue> cropDrop(int k) {
    const std::string n = std::to_string(k);
    std::vector<Cue> cues = {{0.5, kScene + "bask_hit_" + n},
                             {0.5, kApply},
                             {1.0, kReward[0]},
                             {1.0, kReward[1]},
                             {1.0, kReward[2]}};
    if (k < 4) cues.push_back({1.5, kScene + "rady_" + std::to_string(k + 1) + " loop"});
    return cues;
}

TEST(Planting, TheStagePopupOpensTheFirstStageAfter12Seconds) {
    PlantingRun run;
    run.expectRow(run.readyFrame, {{5.5, "sound sounds/TKLN/popup-come.mp3"},
                                   {6.0, "anim popUp1.csb ani"},
                                   {6.0, "sound sounds/TKLN/popups/2.mp3"},
                                   {12.0, kScene + "dig0_ready loop"},
                                   {12.0, kVoice + "start.mp3"},
                                   {12.0, "anim waves.csb move loop"}});
    // The girl waters and breathes in turn, 2.5 s each, from the start.
    auto from = [&run](double at) { return run.readyFrame + run.frameOfCue(at); };
    const auto water = run.animFrames("water"), breathing = run.animFrames("breathing");
    ASSERT_GE(water.size(), 3u);
    ASSERT_GE(breathing.size(), 2u);
    EXPECT_EQ((std::vector<int64_t>{water[0], water[1], water[2]}),
              (std::vector<int64_t>{from(0), from(5), from(10)}));
    EXPECT_EQ((std::vector<int64_t>{breathing[0], breathing[1]}),
              (std::vector<int64_t>{from(2.5), from(7.5)}));
    // From then on the two falling pictures and the two crops that grow after the rain are hidden.
    for (const char* n : {"dummy_0", "dummy_1", "fresh_2", "fresh_3"})
        EXPECT_FALSE(run.node(n)->isVisible()) << n;
}

TEST(Planting, EveryStagePlaysItsRowOfTheTable) {
    PlantingRun run;
    run.waitFor(0);
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string("step ") + kStages[row.step].hint);
        run.script("frames 1");
        if (kStages[row.step].drag) {
            run.script(std::string("down @") + kStages[row.step].node);
            run.expectRow(
                run.lastDownFrame(),
                {{kOnTouch, kScene + (row.step == 7 ? "working_0" : "working_1")}, {kOnTouch, kClick}});
            run.script("frames 1\nmove @dum\nup @dum");
            run.expectRow(run.lastTouchFrame("move"), row.cues);
        } else {
            run.play(row.step);
            if (row.step == 9) {
                EXPECT_TRUE(run.node("fresh_2")->isVisible());
                EXPECT_TRUE(run.node("fresh_3")->isVisible());
            }
            run.expectRow(run.lastDownFrame(), row.cues);
        }
        run.markPlayed(row.step);
    }
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("crop " + std::to_string(k));
        const std::string crop = "fresh_" + std::to_string(k);
        run.script("frames 1\ndown @" + crop);
        run.expectRow(run.lastDownFrame(),
                      {{kOnTouch, kScene + "wrking_" + std::to_string(k)}, {kOnTouch, kClick}});
        run.script("frames 1\nmove @dum\nup @dum");
        run.markPlayed(11 + k);
        const int64_t drop = run.lastTouchFrame("move");
        EXPECT_EQ(run.node(crop)->getScaleX(), 0.0f);
        run.expectRow(drop, cropDrop(k));
        if (k == 4) {
            EXPECT_EQ(run.runUntilPopup(4), drop + run.frameOfCue(3.0));
        }
    }
}

// Released away from the basket, a crop goes back to its own place in 0.2 s and its hint loops again: at
// once for a bad crop, 0.2 s later for a fresh one.
TEST(Planting, ACropLetGoAwayFromTheBasketGoesBack) {
    struct Case {
        int step;
        rt::Vec2 rest;
        double hintAfter; // seconds from the release
    };
    const Case kCases[] = {{7, {406.75f, 276.01f}, 0.2},
                           {8, {293.76f, 207.97f}, 0.2},
                           {11, {489.66f, 322.99f}, 0.4},
                           {13, {407.41f, 275.35f}, 0.4},
                           {15, {484.06f, 213.9f}, 0.4}};
    PlantingRun run;
    for (const Case& c : kCases) {
        SCOPED_TRACE(kStages[c.step].node);
        run.playTo(c.step);
        // A move that does not reach the basket drops nothing; the crop follows the finger.
        run.script(std::string("down @") + kStages[c.step].node + "\nmove 560 500\nmove 580 520");
        EXPECT_NEAR(run.node(kStages[c.step].node)->getPosition().x, 580, 0.01);
        run.script("up 580 520");
        const int64_t up = run.lastTouchFrame("up");
        run.script("wait 0.5");
        EXPECT_NEAR(run.node(kStages[c.step].node)->getPosition().x, c.rest.x, 0.01);
        EXPECT_NEAR(run.node(kStages[c.step].node)->getPosition().y, c.rest.y, 0.01);
        EXPECT_EQ(run.animFrames(kStages[c.step].hint).back(), up + run.frames(c.hintAfter));
        const auto hits =
            run.animFrames(c.step < 9 ? "basket_hit" : "bask_hit_" + std::to_string(c.step - 11));
        EXPECT_TRUE(hits.empty() || hits.back() < up) << "a crop let go away from the basket was dropped";
        // Still open: taken again, it drops on the first move that reaches the basket.
        run.play(c.step);
    }
}

// Only the crop whose turn it is can be taken, even when the others are in view.
TEST(Planting, OnlyTheCurrentCropCanBeTaken) {
    PlantingRun run;
    run.playTo(12); // crop 1's turn
    for (const char* other : {"fresh_2", "fresh_3", "fresh_4"}) {
        EXPECT_TRUE(run.node(other)->isVisible());
        run.script(std::string("down @") + other + "\nmove @dum\nup @dum");
    }
    run.script("wait 1");
    EXPECT_FALSE(run.played("wrking_2"));
    EXPECT_FALSE(run.played("bask_hit_2"));
    EXPECT_FALSE(run.played("bask_hit_3"));
    EXPECT_FALSE(run.played("bask_hit_4"));
    EXPECT_EQ(run.node("fresh_2")->getScaleX(), 1.0f);
}

// A second tap on a button before its sequence has opened the next stage does nothing; buttons 0, 1
// and 4 each serve two stages.
TEST(Planting, AButtonServesEachOfItsStagesOnce) {
    struct Case {
        int step;
        const char* anim;      // the stage's own animation
        const char* laterAnim; // the animation of the button's other stage
    };
    const Case kCases[] = {{0, "diger0", "diger1"}, {2, "khailain0", "khailain1"}, {6, "cut0", "cut1"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.anim);
        PlantingRun run;
        run.playTo(c.step);
        run.script(std::string("tap @") + kStages[c.step].node + "\nwait 1\ntap @" + kStages[c.step].node);
        run.waitFor(c.step + 1);
        EXPECT_EQ(run.animFrames(c.anim).size(), 1u);
        EXPECT_FALSE(run.played(c.laterAnim));
    }
}

// However quickly the fifth crop follows the fourth, the popup comes once, 3 s after the fifth drop,
// with the number 4, and its next button leads to spa.
TEST(Planting, TheLastCropOpensThePopupOnce) {
    PlantingRun run;
    run.playTo(14);
    run.play(14); // crop 3
    const int64_t fourth = run.lastTouchFrame("move");
    run.waitFor(15);
    run.play(15); // crop 4, as soon as it may be taken
    const int64_t fifth = run.lastTouchFrame("move");
    ASSERT_LT(fifth - fourth, run.frames(2.0));
    EXPECT_EQ(run.runUntilPopup(4) - fifth, run.frames(3.0));
    run.script("wait 4");
    int popups = 0;
    for (const auto& c : run.layer()->getChildren())
        popups += dynamic_cast<LevelUp*>(c.get()) != nullptr;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(run.popup()->activityNumber(), 4);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(run.popup(), "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), "levelupNumebrs/4.png");
    run.script("tap @levelUpMenu.csb/bg/next\nwait 1");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneSpa"));
}

// Planting's girl keeps her eyes still, and its sound button sits at the top right.
TEST(Planting, TheEyesStayStillAndTheSoundButtonIsTopRight) {
    PlantingRun run;
    EXPECT_EQ(run.layer()->eyeLens(), nullptr);
    rt::Node* lens = run.node("girl/centerB/bodyB/faceB/lensB/lens");
    const rt::Vec2 rest = lens->getPosition();
    run.script("wait 3\ndown 900 100\nmove 100 600");
    EXPECT_EQ(lens->getPosition().x, rest.x);
    EXPECT_EQ(lens->getPosition().y, rest.y);
    run.script("up 100 600\ntap 860 550");
    const auto written = run.harness.trace.of("setting", "key", "soundState");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().frame, run.lastDownFrame() + 1) << "the sound button did not answer the tap";
}

// The popup's replay button starts planting again from its stage popup.
TEST(Planting, ReplayStartsPlantingAgain) {
    PlantingRun run;
    run.playTo(15);
    run.play(15);
    ASSERT_GE(run.runUntilPopup(4), 0);
    run.harness.trace.clear();
    run.script("until sound congratulation.mp3 5\nframes 2\ntap @levelUpMenu.csb/bg/refresh\nwait 1");
    EXPECT_TRUE(run.sceneBuilt("GamePlayScenePlanting"));
    EXPECT_EQ(run.popup(), nullptr);
    run.script("until anim dig0_ready 15");
}

TEST(Planting, NextAndHomeLeaveDuringAnyStage) {
    struct Case {
        int step; // -1: during the stage popup
        const char* button;
        const char* target;
    };
    const Case kCases[] = {{-1, "140 550", "GamePlaySceneSpa"},
                           {2, "140 550", "GamePlaySceneSpa"},
                           {12, "140 550", "GamePlaySceneSpa"},
                           {9, "60 550", "GamePlaySceneSelection"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + c.button);
        PlantingRun run;
        if (c.step < 0) {
            run.script("wait 3");
        } else {
            run.playTo(c.step);
            run.play(c.step);
        }
        run.script(std::string("frames 3\ntap ") + c.button);
        EXPECT_EQ(leaveFrame(run, c.target), run.lastDownFrame());
    }
}

TEST(Planting, PlaythroughFromTheHubReachesSpa) {
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("planting.script");
    EXPECT_EQ(hintsSeen(run, "planting.csb", hints()), hints());
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneSpa"));
}

} // namespace
