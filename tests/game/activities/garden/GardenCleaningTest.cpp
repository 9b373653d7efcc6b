#include "activities/garden/GamePlayScenePoolClean.h"
#include "game/activities/ActivityRun.h"
#include "game/activities/StageCues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kClick = "button_1.mp3";
const std::string kSpeaking = "sounds/TKLN/garden-cleaning/speaking/";
const std::string kApply = "sounds/TKLN/invitation-making/decoration-apply.mp3";
const std::string kWaterAdding = "sounds/TKLN/garden-cleaning/water-adding.mp3";
const std::string kFoodInBasket = "sounds/TKLN/garden-cleaning/food-in-basket.mp3";

// The sixteen stages: the hint that opens each one and what the child touches.
struct StageStep {
    const char* hint;
    const char* node; // tapped; the net and the brush stages are dragged (GardenRun::play)
};
constexpr StageStep kStages[] = {
    {"ready_0", "button_0"},     {"ready_00", "button_0"}, {"ready_1", "button_1"},
    {"ready_2", "button_2"},     {"ready_3", "button_3"},  {"food1_ready", "foodGreen"},
    {"food2_ready", "foodGold"}, {"ready_4", "button_4"},  {"food1_rady", "food2"},
    {"food2_rady", "food1"},     {"ready_5", "button_5"},  {"hut0_ready", "hut_0"},
    {"hut1_ready", "hut_1"},     {"hut2_ready", "hut_2"},  {"hut3_ready", "hut_4"},
    {"ready_6", "button_6"},
};

// Points over the painting target (the last hut, which the brush covers from anywhere near it) and away.
constexpr const char* kOnHut[] = {"move 450 140", "move 456 146"};
constexpr const char* kAway = "move 700 420";

std::vector<std::string> hints() {
    std::vector<std::string> h = {""}; // stages are numbered from 1
    for (const StageStep& s : kStages)
        h.push_back(s.hint);
    return h;
}

class GardenRun : public StagedRun {
public:
    GardenRun() : StagedRun("GamePlayScenePoolClean", hints(), 1) {}
    // What the child does in stage `stage`: the net onto its leaves, a tap, or the brush over the hut.
    void play(int stage) override {
        if (stage <= 2) {
            const std::string leaves = stage == 1 ? "@dumy_0" : "@dumy_1";
            script("down @button_0\nmove " + leaves + "\nup " + leaves);
        } else if (stage < 16) {
            tap(kStages[stage - 1].node);
        } else {
            paint(251);
            script("up 450 140");
        }
        markPlayed(stage);
    }
    // Grabs the brush (unless it is held) and makes `moves` touching moves over the hut.
    void paint(int moves, bool grab = true) {
        std::string s = grab ? "down @button_6\n" : "";
        for (int i = 0; i < moves; ++i)
            s += std::string(kOnHut[i % 2]) + "\n";
        script(s);
    }
    int64_t lastMoveFrame() const { return lastTouchFrame("move"); }
    int opacity(const std::string& path) const { return node(path)->getOpacity(); }
    rt::Vec2 position(const std::string& path) const { return node(path)->getPosition(); }
};

// The tap stages' reactions, timed from the tap, up to the hint that opens the next stage.
struct TapRow {
    int stage;
    std::vector<Cue> cues;
};
const std::vector<TapRow> kTapRows = {
    {3,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "water_out"},
      {0.5, "sound", "sounds/TKLN/garden-cleaning/speaking/dirty-water-remove.mp3"},
      {0.5, "sound", "sounds/TKLN/garden-cleaning/water-sinking.mp3"},
      {4.83, "anim", "ready_2"}}},
    {4,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "water_fill"},
      {0.5, "sound", "sounds/TKLN/garden-cleaning/speaking/add-new-water.mp3"},
      {0.5, "sound", kWaterAdding.c_str()},
      {1.5, "sound", kWaterAdding.c_str()},
      {2.5, "sound", kWaterAdding.c_str()},
      {3.5, "sound", kWaterAdding.c_str()},
      {5.83, "anim", "move_back"},
      {9.83, "anim", "presentation1"},
      {9.83, "sound", kApply.c_str()},
      {10.83, "sound", kApply.c_str()},
      {11.83, "sound", kApply.c_str()},
      {12.83, "sound", kApply.c_str()},
      {13.83, "anim", "ready_3"}}},
    {5,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "dustbeen_in"},
      {0.5, "sound", "sounds/TKLN/garden-cleaning/speaking/food-is-not-ok.mp3"},
      {2.0, "anim", "food1_ready"}}},
    {6,
     {{0, "sound", kClick.c_str()},
      {0, "anim", "food1"},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/ when-food-go-in-basket.mp3"},
      {0, "sound", kFoodInBasket.c_str()},
      {1.66, "anim", "food2_ready"}}},
    {7,
     {{0, "sound", kClick.c_str()},
      {0, "anim", "food2"},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/ when-food-go-in-basket.mp3"},
      {0, "sound", kFoodInBasket.c_str()},
      {2.16, "anim", "dustbeen_out"},
      {4.82, "anim", "ready_4"}}},
    {8, {{0, "sound", kClick.c_str()}, {0.5, "anim", "dustbeen_in1"}, {2.66, "anim", "food1_rady"}}},
    {9,
     {{0, "sound", kClick.c_str()},
      {0, "anim", "foood1"},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/when-food-back-on-place.mp3"},
      {0, "sound", kFoodInBasket.c_str()},
      {1.66, "anim", "food2_rady"}}},
    {10,
     {{0, "sound", kClick.c_str()},
      {0, "anim", "foood2"},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/when-food-back-on-place.mp3"},
      {0, "sound", kFoodInBasket.c_str()},
      {1.66, "anim", "dustbeen_out1"},
      {3.66, "anim", "ready_5"}}},
    {11, {{0, "sound", kClick.c_str()}, {0, "anim", "hut0_in"}, {0.33, "anim", "hut0_ready"}}},
    {12,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "hut0"},
      {1.5, "anim", "hut1_in"},
      {1.83, "anim", "hut1_ready"}}},
    {13,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "hut1"},
      {1.5, "anim", "hut2_in"},
      {1.83, "anim", "hut2_ready"}}},
    {14,
     {{0, "sound", kClick.c_str()},
      {0.5, "anim", "hut2"},
      {1.5, "anim", "hut3_in"},
      {1.83, "anim", "hut3_ready"}}},
    {15, {{0, "sound", kClick.c_str()}, {0.5, "anim", "hut3"}, {1.5, "anim", "ready_6"}}},
};

// The net's two stages: the grab, then the drop timed from the move that made it.
struct NetRow {
    int stage;
    std::vector<Cue> grab, drop;
};
const std::vector<NetRow> kNetRows = {
    {1,
     {{0, "sound", kClick.c_str()},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/when-net-use.mp3"},
      {0, "anim", "hand"},
      {0, "anim", "working_0"}},
     {{0, "anim", "hand"}, // looped by the move, then once by the drop
      {0, "anim", "hand"},
      {0.2, "anim", "clean_0"},
      {4.2, "sound", "sounds/TKLN/garden-cleaning/water-net-use.mp3"},
      {6.86, "sound", "treatment_board.mp3"},
      {6.86, "sound", "sounds/dec_*"},
      {6.86, "sound", "sounds/success_*"},
      {6.86, "anim", "ready_00"}}},
    {2,
     {{0, "sound", kClick.c_str()},
      {0, "sound", "sounds/TKLN/garden-cleaning/speaking/when-net-use.mp3"},
      {0, "anim", "hand1"},
      {0, "anim", "working_00"}},
     {{0, "anim", "hand1"},
      {0, "anim", "hand1"},
      {0.2, "anim", "clean_1"},
      {4.2, "sound", "sounds/TKLN/garden-cleaning/water-net-use.mp3"},
      {6.86, "sound", "treatment_board.mp3"},
      {6.86, "sound", "sounds/dec_*"},
      {6.86, "sound", "sounds/success_*"},
      {6.86, "anim", "ready_1"}}},
};

TEST(GardenCleaning, TheIntroductionOpensTheNetStageAfter12point85Seconds) {
    GardenRun run;
    run.waitFor(1);
    expectCues(run, run.readyFrame, run.frame(),
               {{7, "anim", "move", "poolCleaning.csb"},
                {7, "anim", "bansari"},
                {7, "anim", "move", "ball.csb"},
                {11.5, "anim", "presentation"},
                {11.5, "sound", kApply.c_str()},
                {12.35, "sound", kApply.c_str()},
                {12.6, "sound", kApply.c_str()},
                {12.85, "anim", "ready_0"},
                {12.85, "sound", (kSpeaking + "start.mp3").c_str()}});
    EXPECT_EQ(run.opacity("hut_4"), 0);
    // The deer and the sheep, each herd together on its loop, and the trees one after the other.
    std::vector<Cue> ambient;
    for (const char* herd : {"deer_Ani.csb", "sheap_Ani.csb"})
        for (int animal = 0; animal < (herd[0] == 'd' ? 4 : 3); ++animal)
            for (Cue c :
                 {Cue{0, "anim", "breathing"}, Cue{2, "anim", "relex"}, Cue{3.66, "anim", "breathing"},
                  Cue{5.66, "anim", "relex"}, Cue{7.32, "anim", "breathing"}})
                ambient.push_back({c.at, c.ev, c.name, herd});
    for (double at : {0.0, 2.0, 4.0, 6.0})
        ambient.push_back({at, "anim", "move", "tree.csb"});
    expectCues(run, run.readyFrame, run.readyFrame + run.frames(7.5), ambient);
}

TEST(GardenCleaning, EachStageReactsOnItsCues) {
    GardenRun run;
    for (const NetRow& row : kNetRows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        run.waitFor(row.stage);
        run.script("down @button_0\nframes 1");
        const int64_t grab = run.lastDownFrame();
        expectCues(run, grab, grab, row.grab);
        run.script(row.stage == 1 ? "move @dumy_0\nup @dumy_0" : "move @dumy_1\nup @dumy_1");
        run.markPlayed(row.stage);
        const int64_t drop = run.lastMoveFrame();
        run.waitFor(row.stage + 1);
        expectCues(run, drop, run.frame(), row.drop);
    }
    for (const TapRow& row : kTapRows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        run.play(row.stage);
        const int64_t tap = run.lastDownFrame();
        run.waitFor(row.stage + 1);
        expectCues(run, tap, run.frame(), row.cues);
    }
    // The brush: the grab, then the move that finishes the painting.
    run.script("down @button_6\nframes 1");
    const int64_t grab = run.lastDownFrame();
    expectCues(run, grab, grab, {{0, "sound", kClick.c_str()}, {0, "anim", "working_6"}});
    run.paint(251, false);
    const int64_t done = run.lastMoveFrame();
    run.script("up 450 140");
    const int64_t popup = run.runUntilPopup(5);
    ASSERT_GE(popup, 0);
    EXPECT_NEAR(static_cast<double>(popup - done), static_cast<double>(run.frames(3.5)), 1.0);
    expectCues(run, done + 1, run.frame(),
               {{0.2, "sound", "treatment_board.mp3"},
                {0.2, "sound", "sounds/mu_*"},
                {0.2, "sound", "sounds/success_*"},
                {0.2, "sound", (kSpeaking + "when-kitty-house-painting-done.mp3").c_str()}});
}

// Released over nothing, the net goes back to its stage's own place in 0.2 s and the hint loops again.
TEST(GardenCleaning, TheNetLetGoOverNothingGoesBackToItsStagesPlace) {
    struct Case {
        int stage;
        rt::Vec2 rest;
        const char* hand;
        const char* hint;
    };
    const Case kCases[] = {{1, {51.1f, 437.67f}, "hand", "ready_0"},
                           {2, {52.21f, 329.84f}, "hand1", "ready_00"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        GardenRun run;
        run.playTo(c.stage);
        // Each move restarts the held hint; none of these touches the leaves.
        run.script("down @button_0\nmove 600 500\nmove 620 520\nmove 640 540");
        EXPECT_EQ(run.animFrames(c.hand).size(), 4u); // the grab and three moves
        run.script("up 640 540");
        const int64_t up = run.lastTouchFrame("up");
        EXPECT_EQ(run.pictures("button_0").back(), "mainDress/btn.png");
        run.script("wait 0.3");
        EXPECT_NEAR(run.position("button_0").x, c.rest.x, 0.01);
        EXPECT_NEAR(run.position("button_0").y, c.rest.y, 0.01);
        const auto hints = run.animFrames(c.hint);
        ASSERT_GE(hints.size(), 2u);
        EXPECT_NEAR(static_cast<double>(hints.back() - up), static_cast<double>(run.frames(0.2)), 1.0);
        // The stage stays open: the net can be taken again and dropped.
        run.play(c.stage);
        run.script("wait 0.5");
        EXPECT_TRUE(run.played(c.stage == 1 ? "clean_0" : "clean_1"));
    }
}

// The net is dropped on the first move whose box meets the leaves', without being let go.
TEST(GardenCleaning, TheNetDropsOnTheFirstTouchingMove) {
    GardenRun run;
    run.playTo(1);
    run.script("down @button_0\nmove 120 520\nmove 160 470");
    EXPECT_FALSE(run.played("clean_0")) << "dropped before the net met the leaves";
    run.script("move @dumy_0");
    const int64_t touching = run.lastMoveFrame();
    run.markPlayed(1);
    run.script("wait 0.3");
    EXPECT_EQ(run.animFrames("clean_0"), (std::vector<int64_t>{touching + run.frames(0.2)}));
    run.script("up @dumy_0");
}

// Exactly 251 moves over the hut paint it; moves away from it do not count; the brush sound marks every
// 30th counted move; letting go keeps the paint, and the brush goes back to its place.
TEST(GardenCleaning, The251stTouchingMoveFinishesThePainting) {
    GardenRun run;
    run.playTo(16);
    const std::string brush = "sounds/TKLN/garden-cleaning/paint-brush.mp3";
    run.paint(100);
    run.script(std::string(kAway) + "\n" + kAway + "\n" + kAway);
    EXPECT_EQ(run.opacity("hut_4"), 100);
    EXPECT_EQ(run.opacity("hut_3"), 155);
    EXPECT_EQ(run.soundFrames(brush).size(), 3u);
    run.script("up 700 420\nwait 0.3");
    EXPECT_EQ(run.pictures("button_6").back(), "mainDress/b_btn.png");
    EXPECT_NEAR(run.position("button_6").x, 62.71, 0.01);
    EXPECT_NEAR(run.position("button_6").y, 128.42, 0.01);
    EXPECT_EQ(run.opacity("hut_4"), 100) << "letting go took the paint away";

    run.paint(150);
    EXPECT_EQ(run.opacity("hut_4"), 250);
    EXPECT_EQ(run.popup(), nullptr);
    EXPECT_TRUE(run.soundFrames(kSpeaking + "when-kitty-house-painting-done.mp3").empty());
    run.paint(1, false);
    const int64_t done = run.lastMoveFrame();
    EXPECT_EQ(run.opacity("hut_4"), 255);
    EXPECT_EQ(run.opacity("hut_3"), 0);
    const auto sounds = run.soundFrames(brush);
    EXPECT_EQ(sounds.size(), 8u); // the 30th, 60th, ... 240th
    // Moves after the painting is done paint nothing more.
    run.paint(40, false);
    run.script("up 450 140\nwait 4");
    EXPECT_EQ(run.soundFrames(brush).size(), 8u);
    EXPECT_EQ(run.soundFrames(kSpeaking + "when-kitty-house-painting-done.mp3"),
              (std::vector<int64_t>{done + run.frames(0.2)}));
}

// Taps that come too early or twice change nothing; the last hut counts by its box while transparent.
TEST(GardenCleaning, TapsOutOfTurnDoNothing) {
    GardenRun run;
    run.waitFor(1);
    run.tap("button_1"); // the draining, before the net has been used
    run.playTo(2);
    run.tap("button_1");
    run.playTo(3);
    run.script("tap @button_1\ntap @button_1");
    run.markPlayed(3);
    run.waitFor(4);
    EXPECT_EQ(run.animFrames("water_out").size(), 1u);
    run.playTo(15);
    EXPECT_EQ(run.opacity("hut_4"), 0);
    run.tap("hut_4");
    run.script("wait 0.6");
    EXPECT_TRUE(run.played("hut3"));
}

TEST(GardenCleaning, ThePopupShowsThreeAndItsNextButtonLeadsToPlanting) {
    GardenRun run;
    run.playTo(16);
    run.play(16);
    ASSERT_GE(run.runUntilPopup(5), 0);
    LevelUp* popup = run.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activityNumber(), 3);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), "levelupNumebrs/3.png");
    run.script("until sound congratulation.mp3 5\nframes 2\ntap @levelUpMenu.csb/bg/next\nwait 1");
    EXPECT_TRUE(run.sceneBuilt("GamePlayScenePlanting"));
}

// The next button leaves at once whatever is going on; home leads to the hub.
TEST(GardenCleaning, NextAndHomeLeaveDuringAnyStage) {
    struct Case {
        int stage; // 0: during the introduction
        const char* button;
        const char* target;
    };
    const Case kCases[] = {{0, "140 550", "GamePlayScenePlanting"},
                           {1, "140 550", "GamePlayScenePlanting"},
                           {4, "140 550", "GamePlayScenePlanting"},
                           {16, "140 550", "GamePlayScenePlanting"},
                           {7, "60 550", "GamePlaySceneSelection"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " " + c.button);
        GardenRun run;
        if (c.stage == 0) {
            run.script("wait 3"); // the exit dialog holds the gate closed for its first 3 s
        } else {
            run.playTo(c.stage);
            if (c.stage != 1 && c.stage != 16) run.play(c.stage);
        }
        run.script(std::string("frames 3\ntap ") + c.button);
        EXPECT_EQ(run.harness.trace.frameOf("scene", "name", c.target), run.lastDownFrame());
    }
}

TEST(GardenCleaning, PlaythroughFromTheHubReachesPlanting) {
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("garden.script");
    std::vector<std::string> hints;
    for (const std::string& a : run.animsOf("poolCleaning.csb"))
        for (const StageStep& s : kStages)
            if (a == s.hint && (hints.empty() || hints.back() != a)) hints.push_back(a);
    std::vector<std::string> expected;
    for (const StageStep& s : kStages)
        expected.push_back(s.hint);
    EXPECT_EQ(hints, expected);
    EXPECT_TRUE(run.sceneBuilt("GamePlayScenePlanting"));
}

} // namespace
