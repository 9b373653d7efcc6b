#include "activities/garden/GamePlayScenePoolClean.h"
#include "game/activities/ActivityRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kScene = "anim poolCleaning.csb ";
const std::string kClick = "sound button_1.mp3";
const std::string kVoice = "sound sounds/TKLN/garden-cleaning/speaking/";
const std::string kGarden = "sound sounds/TKLN/garden-cleaning/";
const std::string kApply = "sound sounds/TKLN/invitation-making/decoration-apply.mp3";
// The idle loops beside the stages, left out of the stages' cues.
const std::vector<std::string> kHerds = {"deer_Ani.csb", "sheap_Ani.csb", "tree.csb"};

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

class GardenRun : public ActivityRun {
public:
    GardenRun() : ActivityRun("GamePlayScenePoolClean", {.hints = hints(), .first = 1, .ambient = kHerds}) {}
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
            s += std::string(kOnHut[i % 2]) + "\nframes 1\n"; // a finger moves once a frame at most
        script(s);
    }
    int64_t lastMoveFrame() const { return lastTouchFrame("move"); }
    int opacity(const std::string& path) const { return node(path)->getOpacity(); }
    rt::Vec2 position(const std::string& path) const { return node(path)->getPosition(); }
};

// The tap stages: everything seen and heard from the tap until the next stage's hint starts (the last
// cue of each row).
struct TapRow {
    int stage;
    std::vector<Cue> cues;
};
const std::vector<TapRow> kTapRows = {
    {3,
     {{kOnTouch, kClick},
      {0.5, kScene + "water_out"},
      {0.5, kVoice + "dirty-water-remove.mp3"},
      {0.5, kGarden + "water-sinking.mp3"},
      {4.83, kScene + "ready_2 loop"}}},
    {4,
     {{kOnTouch, kClick},
      {0.5, kScene + "water_fill"},
      {0.5, kVoice + "add-new-water.mp3"},
      {0.5, kGarden + "water-adding.mp3"},
      {1.5, kGarden + "water-adding.mp3"},
      {2.5, kGarden + "water-adding.mp3"},
      {3.5, kGarden + "water-adding.mp3"},
      {5.83, kScene + "move_back"},
      {9.83, kScene + "presentation1"},
      {9.83, kApply},
      {10.83, kApply},
      {11.83, kApply},
      {12.83, kApply},
      {13.83, kScene + "ready_3 loop"}}},
    {5,
     {{kOnTouch, kClick},
      {0.5, kScene + "dustbeen_in"},
      {0.5, kVoice + "food-is-not-ok.mp3"},
      {2.0, kScene + "food1_ready loop"}}},
    {6,
     {{kOnTouch, kClick},
      {0, kScene + "food1"},
      {0, kVoice + " when-food-go-in-basket.mp3"},
      {0, kGarden + "food-in-basket.mp3"},
      {1.66, kScene + "food2_ready loop"}}},
    {7,
     {{kOnTouch, kClick},
      {0, kScene + "food2"},
      {0, kVoice + " when-food-go-in-basket.mp3"},
      {0, kGarden + "food-in-basket.mp3"},
      {2.16, kScene + "dustbeen_out"},
      {4.82, kScene + "ready_4 loop"}}},
    {8, {{kOnTouch, kClick}, {0.5, kScene + "dustbeen_in1"}, {2.66, kScene + "food1_rady loop"}}},
    {9,
     {{kOnTouch, kClick},
      {0, kScene + "foood1"},
      {0, kVoice + "when-food-back-on-place.mp3"},
      {0, kGarden + "food-in-basket.mp3"},
      {1.66, kScene + "food2_rady loop"}}},
    {10,
     {{kOnTouch, kClick},
      {0, kScene + "foood2"},
      {0, kVoice + "when-food-back-on-place.mp3"},
      {0, kGarden + "food-in-basket.mp3"},
      {1.66, kScene + "dustbeen_out1"},
      {3.66, kScene + "ready_5 loop"}}},
    {11, {{kOnTouch, kClick}, {0, kScene + "hut0_in"}, {0.33, kScene + "hut0_ready loop"}}},
    {12,
     {{kOnTouch, kClick},
      {0.5, kScene + "hut0"},
      {1.5, kScene + "hut1_in"},
      {1.83, kScene + "hut1_ready loop"}}},
    {13,
     {{kOnTouch, kClick},
      {0.5, kScene + "hut1"},
      {1.5, kScene + "hut2_in"},
      {1.83, kScene + "hut2_ready loop"}}},
    {14,
     {{kOnTouch, kClick},
      {0.5, kScene + "hut2"},
      {1.5, kScene + "hut3_in"},
      {1.83, kScene + "hut3_ready loop"}}},
    {15, {{kOnTouch, kClick}, {0.5, kScene + "hut3"}, {1.5, kScene + "ready_6 loop"}}},
};

// The net's two stages: its grab, and its drop timed from the move that made it.
struct NetRow {
    int stage;
    std::vector<Cue> grab, drop;
};
const std::vector<NetRow> kNetRows = {
    {1,
     {{kOnTouch, kScene + "hand loop"},
      {kOnTouch, kClick},
      {kOnTouch, kVoice + "when-net-use.mp3"},
      {kOnTouch, kScene + "working_0"}},
     {{kOnTouch, kScene + "hand loop"}, // every move while held
      {kOnTouch, kScene + "hand"},      // the drop
      {0.2, kScene + "clean_0"},
      {4.2, kGarden + "water-net-use.mp3"},
      {6.86, "sound treatment_board.mp3"},
      {6.86, "sound sounds/dec_k.mp3"},
      {6.86, "sound sounds/success_k.mp3"},
      {6.86, kScene + "ready_00 loop"}}},
    {2,
     {{kOnTouch, kScene + "hand1 loop"},
      {kOnTouch, kClick},
      {kOnTouch, kVoice + "when-net-use.mp3"},
      {kOnTouch, kScene + "working_00"}},
     {{kOnTouch, kScene + "hand1 loop"},
      {kOnTouch, kScene + "hand1"},
      {0.2, kScene + "clean_1"},
      {4.2, kGarden + "water-net-use.mp3"},
      {6.86, "sound treatment_board.mp3"},
      {6.86, "sound sounds/dec_k.mp3"},
      {6.86, "sound sounds/success_k.mp3"},
      {6.86, kScene + "ready_1 loop"}}},
};

// The brush: its grab, and the 251st move over the hut, which finishes the painting.
const std::vector<Cue> kBrushGrab = {
    {kOnTouch, kScene + "hand5 loop"}, {kOnTouch, kClick}, {kOnTouch, kScene + "working_6"}};
const std::vector<Cue> kPainted = {
    {kOnTouch, kScene + "hand5 loop"},   {kOnTouch, kScene + "hand5"},
    {0.2, "sound treatment_board.mp3"},  {0.2, "sound sounds/mu_k.mp3"},
    {0.2, "sound sounds/success_k.mp3"}, {0.2, kVoice + "when-kitty-house-painting-done.mp3"}};

TEST(GardenCleaning, TheIntroductionOpensTheNetStageAfter12point85Seconds) {
    GardenRun run;
    run.expectRow(run.readyFrame, {{7, kScene + "move"},
                                   {7, "anim girl1_ani.csb bansari loop"},
                                   {7, "anim ball.csb move loop"},
                                   {11.5, kScene + "presentation"},
                                   {11.5, kApply},
                                   {12.35, kApply},
                                   {12.6, kApply},
                                   {12.85, kScene + "ready_0 loop"},
                                   {12.85, kVoice + "start.mp3"}});
    EXPECT_EQ(run.opacity("hut_4"), 0);
}

// The deer and the sheep breathe and relax each herd together, the trees sway one after the other.
TEST(GardenCleaning, TheHerdsAndTreesLoopFromTheStart) {
    GardenRun run;
    std::vector<Cue> expected;
    for (double at : {0.0, 2.0, 3.66, 5.66}) {
        const std::string what = at == 0.0 || at == 3.66 ? "breathing" : "relex";
        for (int deer = 0; deer < 4; ++deer)
            expected.push_back({at, "anim deer_Ani.csb " + what});
        if (at == 0.0 || at == 2.0) expected.push_back({at, "anim tree.csb move"});
        for (int sheep = 0; sheep < 3; ++sheep)
            expected.push_back({at, "anim sheap_Ani.csb " + what});
        if (at == 3.66) expected.push_back({4, "anim tree.csb move"});
    }
    expected.push_back({6, "anim tree.csb move"});
    const int64_t end = run.readyFrame + run.frameOfCue(6.5);
    run.runUntilFrame(end);
    EXPECT_EQ(run.cues(run.readyFrame, end, {"poolCleaning.csb", "girl1_ani.csb", "ball.csb"}),
              run.expected(expected));
}

TEST(GardenCleaning, EveryStagePlaysItsRowOfTheTable) {
    GardenRun run;
    run.waitFor(1);
    for (const NetRow& row : kNetRows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        run.script("frames 1\ndown @button_0");
        const int64_t grab = run.lastDownFrame();
        run.expectRow(grab, row.grab);
        run.script(row.stage == 1 ? "frames 1\nmove @dumy_0\nup @dumy_0"
                                  : "frames 1\nmove @dumy_1\nup @dumy_1");
        run.markPlayed(row.stage);
        run.expectRow(run.lastMoveFrame(), row.drop);
    }
    for (const TapRow& row : kTapRows) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        run.script("frames 1");
        run.play(row.stage);
        run.expectRow(run.lastDownFrame(), row.cues);
    }
    run.script("frames 1\ndown @button_6");
    run.expectRow(run.lastDownFrame(), kBrushGrab);
    run.script("frames 1");
    run.paint(251, false);
    const int64_t done = run.lastMoveFrame();
    run.script("up 450 140");
    run.expectRow(done, kPainted);
    // The popup 3.3 s after the reward.
    EXPECT_EQ(run.runUntilPopup(5), done + run.frameOfCue(3.5));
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
    const std::string done = "sounds/TKLN/garden-cleaning/speaking/when-kitty-house-painting-done.mp3";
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
    EXPECT_TRUE(run.soundFrames(done).empty());
    run.paint(1, false);
    const int64_t last = run.lastMoveFrame();
    EXPECT_EQ(run.opacity("hut_4"), 255);
    EXPECT_EQ(run.opacity("hut_3"), 0);
    const auto sounds = run.soundFrames(brush);
    EXPECT_EQ(sounds.size(), 8u); // the 30th, 60th, ... 240th
    // Moves after the painting is done paint nothing more.
    run.paint(40, false);
    run.script("up 450 140\nwait 4");
    EXPECT_EQ(run.soundFrames(brush).size(), 8u);
    EXPECT_EQ(run.soundFrames(done), (std::vector<int64_t>{last + run.frames(0.2)}));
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
        EXPECT_EQ(leaveFrame(run, c.target), run.lastDownFrame());
    }
}

TEST(GardenCleaning, PlaythroughFromTheHubReachesPlanting) {
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("garden.script");
    std::vector<std::string> all = hints();
    all.erase(all.begin());
    EXPECT_EQ(hintsSeen(run, "poolCleaning.csb", all), all);
    EXPECT_TRUE(run.sceneBuilt("GamePlayScenePlanting"));
}

} // namespace
