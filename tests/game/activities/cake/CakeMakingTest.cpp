/*
 * Plays the cake-making activity in-process and checks the trace of animations, sounds, scenes and
 * logs it leaves. kStages drives the play: CakeRun waits for hint i, then taps node i. kTable
 * states what must follow that tap and when. These two tables and the list of touch sounds in
 * EachTapSoundsAsItsStageSays share one index from 0, so a stage added, dropped or moved has to
 * change in all three. A test reaches its stage with waitFor or playTo, touches, and measures in
 * frames from lastDownFrame.
 */
#include "activities/cake/GamePlaySceneCackMake.h"
#include "catalog/SceneOrder.h"
#include "director/Director.h"
#include "frontend/LevelUp.h"
#include "game/activities/ActivityRun.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/StandIn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The sixteen stages: the hint that opens each one and the node it waits for.
struct StageStep {
    // An animation of cackMake.csb. The four containers take two taps, so they have two hints,
    // such as ready_0 and then ready1_0.
    const char* hint;
    // Not unique: both halves of a container wait for the same node, so a node alone does not tell
    // which stage is open.
    const char* node;
};
constexpr StageStep kStages[] = {
    {"ready_0", "sip_shade_0"},  {"ready1_0", "sip_shade_0"}, {"ready_1", "sip_shade_1"},
    {"ready1_1", "sip_shade_1"}, {"ready_2", "sip_shade_2"},  {"ready1_2", "sip_shade_2"},
    {"ready_3", "sip_shade_3"},  {"ready1_3", "sip_shade_3"}, {"ready_4", "egg_0"},
    {"ready_5", "egg_1"},        {"ready_6", "chemch"},       {"ready_7", "button_0"},
    {"ready_8", "button_1"},     {"ready_9", "kone"},         {"ready_10", "knife"},
    {"ready_11", "tobbary"},
};

// Keeps the order of kStages, because the position in this list is the stage number that waitFor
// and playTo take.
std::vector<std::string> hints() {
    std::vector<std::string> h;
    for (const StageStep& s : kStages)
        h.push_back(s.hint);
    return h;
}

// Stages numbered from 0; each is played with a tap on its node.
class CakeRun : public ActivityRun {
public:
    CakeRun() : ActivityRun("GamePlaySceneCackMake", {.hints = hints()}) {}
    // Taps without waiting. A caller that uses play directly has to call waitFor for the stage
    // first, or the tap may land before the stage is open.
    void play(int stage) override { tap(kStages[stage].node); }
};

int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The second tap falls on the node that the next stage waits for too, so it must be ignored while
// the pouring runs and not be kept for later. Otherwise go_0, the second half, would play before
// ready1_0 has opened it.
TEST(CakeMaking, ADoubleTapOnAContainerStartsItsFirstHalfOnce) {
    CakeRun run;
    run.waitFor(0);
    run.script("tap @sip_shade_0\ntap @sip_shade_0");
    const int64_t first = run.lastDownFrame() - 1; // a tap is a down, one frame and an up
    run.script("until anim ready1_0 5");
    const auto& anims = run.harness.trace.of("anim", "timeline", "cackMake.csb");
    int pours = 0;
    for (const auto& e : anims) {
        pours += e.text("name") == "flour_0";
        EXPECT_NE(e.text("name"), "go_0") << "the second tap started the second half";
    }
    EXPECT_EQ(pours, 1);
    // The script stops once ready1_0 has started, which makes the hint the last entry. Its
    // distance from the first tap is the 2.16 s of the first row of kTable, give or take a frame.
    const int64_t opened = anims.back().frame;
    EXPECT_NEAR((opened - first) * run.secondsPerFrame(), 2.16, run.secondsPerFrame());
}

// What each stage's tap itself sounds like (the voice lines and effects of its sequence come later).
TEST(CakeMaking, EachTapSoundsAsItsStageSays) {
    const std::vector<std::string> kClick = {"button_1.mp3"};
    // Indexed like kStages. The second entry is empty: the second tap on the first container makes
    // no sound on its touch frame, while the second taps on the other three containers click.
    const std::vector<std::vector<std::string>> kExpected = {
        kClick,
        {},
        kClick,
        kClick,
        kClick,
        kClick,
        kClick,
        kClick,
        kClick,
        kClick,
        kClick,
        {"sounds/TKLN/cake-making/Microwave -button.mp3", "sounds/TKLN/cake-making/Microwave door open.mp3"},
        {"sounds/TKLN/cake-making/Microwave -button.mp3"},
        kClick,
        kClick,
        kClick};
    CakeRun run;
    for (int i = 0; i < 16; ++i) {
        run.waitFor(i); // and a frame more, clear of the sounds that open the stage
        run.play(i);
        // Looks at the touch frame alone. The add-floor voice line of stage 1 stands at 0 s in
        // kTable and yet is absent here, so a cue at 0 s comes after the frame of the touch,
        // unlike one at kOnTouch.
        EXPECT_EQ(run.soundsAt(run.lastDownFrame()), kExpected[i]) << "stage " << i + 1;
    }
}

TEST(CakeMaking, ALaterStageIgnoresTapsUntilItsTurn) {
    CakeRun run;
    run.waitFor(0);
    run.tap("sip_shade_1"); // stage 3's container while stage 1 is open
    run.tap("sip_shade_0");
    run.tap("sip_shade_1"); // during stage 1's pouring
    run.script("until anim ready1_0 5");
    run.tap("sip_shade_1"); // while stage 2 is open
    // Leaves time for a tap that was wrongly accepted to show its pouring animation before the
    // trace is read.
    run.script("wait 1");
    for (const auto& e : run.harness.trace.of("anim", "timeline", "cackMake.csb"))
        EXPECT_NE(e.text("name"), "flour_1");
}

TEST(CakeMaking, ThePopupComes4point8SecondsAfterTheToppingWithNumberTwo) {
    CakeRun run;
    run.playTo(15);
    run.tap("tobbary");
    const int64_t tap = run.lastDownFrame();
    // Rounded, because the quotient may fall just below a whole number and truncation would then
    // lose a frame. At 30 frames a second 4.8 s is 144 frames.
    const int64_t expected = tap + std::llround(4.8 / run.secondsPerFrame());
    // Stops one frame short, so that the two checks around the next frame pin the popup to exactly
    // that frame: absent at 143 frames after the tap, present at 144.
    while (rt::Director::instance().getFrameCount() < expected - 1)
        run.harness.player->frame();
    EXPECT_EQ(run.popup(), nullptr) << "the popup came early";
    run.harness.player->frame();
    LevelUp* popup = run.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->activityNumber(), 2);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(popup, "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), "levelupNumebrs/2.png");

    // Replay: cake making again, from its introduction.
    run.script("until sound congratulation.mp3 1\nframes 2\ntap @levelUpMenu.csb/bg/refresh\nwait 1");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
    ASSERT_NE(run.layer(), nullptr);
    EXPECT_EQ(run.popup(), nullptr);
    // Drops the first round's entries, its ready_0 among them, so what the trace holds from here
    // on belongs to the replay.
    run.harness.trace.clear();
    run.waitFor(0);
}

// A named array because it is also the template argument of standInScene, and a string literal
// cannot be one.
constexpr char kPoolClean[] = "GamePlayScenePoolClean";

// The next button leaves at once whatever is going on: in the introduction and during stages.
TEST(CakeMaking, TheNextButtonLeavesDuringAnyStage) {
    // Here -1 means the introduction, traced as stage 0. The others cover both halves of a
    // container, the second egg and the second oven button.
    for (int stage : {-1, 0, 1, 9, 12}) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        // Declared before the run, so it is destroyed after it and stays in place for as long as
        // the game can ask for the scene.
        StandInActivity poolClean(kPoolClean, &standInScene<kPoolClean>);
        CakeRun run;
        if (stage < 0) {
            run.script("wait 3"); // the exit dialog holds the gate closed for its first 3 s
        } else {
            run.playTo(stage);
            // Starts the stage's sequence, so the next button is touched three frames into it and
            // not while the stage is idle.
            run.tap(kStages[stage].node);
        }
        run.script("frames 3\ntap 880 550");
        // The scene must appear on the very frame of the touch, so a leave put off until the
        // running sequence ends would fail.
        EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlayScenePoolClean"), run.lastDownFrame());
    }
}

// A next button whose scene the registry does not know says so, and the child stays with the cake working.
TEST(CakeMaking, TheNextButtonStaysWhenItsSceneIsUnknown) {
    // With no function to create it, the scene counts as unknown, which the log line below
    // confirms.
    StandInActivity poolClean(kPoolClean, nullptr);
    CakeRun run;
    run.script("wait 3\ntap 880 550");
    EXPECT_EQ(run.harness.trace.frameOf("log", "text", "no scene is registered as GamePlayScenePoolClean"),
              run.lastDownFrame());
    run.waitFor(0);
    run.tap("sip_shade_0");
    run.script("frames 2");
    EXPECT_TRUE(run.played("flour_0"));
}

// The playthrough script CI runs: from the hub's cake board to the popup's next button.
TEST(CakeMaking, PlaythroughReachesGardenCleaning) {
    StandInActivity poolClean(kPoolClean, &standInScene<kPoolClean>);
    std::ifstream in(testing_support::playthroughsDir() + "/cake.script");
    ASSERT_TRUE(in) << "cake.script not found";
    std::stringstream text;
    text << in.rdbuf();
    ActivityRun run("GamePlaySceneSelection");
    run.script(text.str());

    // Both hint forms begin with "ready", and repeats are kept. The comparison therefore fails on
    // a hint that is skipped, out of order or started twice.
    std::vector<std::string> order;
    for (const auto& e : run.harness.trace.of("anim", "timeline", "cackMake.csb"))
        if (e.text("name").rfind("ready", 0) == 0) order.push_back(e.text("name"));
    std::vector<std::string> expected;
    for (const auto& s : kStages)
        expected.push_back(s.hint);
    EXPECT_EQ(order, expected);

    std::vector<std::string> voices;
    for (const auto& e : run.harness.trace.of("sound"))
        if (e.text("file").find("/speaking/") != std::string::npos) voices.push_back(e.text("file"));
    const std::string v = "sounds/TKLN/cake-making/speaking/";
    // Four containers but three lines: the fourth one, sip_shade_3, has no voice line in its row
    // of kTable either.
    EXPECT_EQ(voices, (std::vector<std::string>{v + "start.mp3", v + "add-floor.mp3", v + "add-floor.mp3",
                                                v + "add-suger.mp3", v + "when-egg-crack.mp3",
                                                v + "when-egg-crack.mp3", v + "mix-with-spoon.mp3",
                                                v + "while-cutting.mp3", v + "when-cake-done.mp3"}));
    EXPECT_EQ(count(
                  [&] {
                      std::vector<std::string> f;
                      for (const auto& e : run.harness.trace.of("sound"))
                          f.push_back(e.text("file"));
                      return f;
                  }(),
                  "congratulation.mp3"),
              1);
    EXPECT_TRUE(run.sceneBuilt("GamePlayScenePoolClean"));
    // A log entry with "not found" in it fails the playthrough even when the stages went through
    // in order.
    for (const auto& e : run.harness.trace.of("log"))
        EXPECT_EQ(e.text("text").find("not found"), std::string::npos) << e.text("text");
}

// --- The stage table ---------------------------------------------------------------------------------------

const std::string kScene = "anim cackMake.csb ";
// Cue texts are joined by plain concatenation, hence the space or slash that ends the prefixes:
// kGirl + "back" gives "anim girl1_cack.csb back". The prefixes must stay above kTable, since
// objects in one source file are initialised in the order they are defined and the table copies
// their text.
const std::string kGirl = "anim girl1_cack.csb ";
const std::string kEgg = "anim egg.csb ";
const std::string kCake = "sound sounds/TKLN/cake-making/";
const std::string kVoice = "sound sounds/TKLN/cake-making/speaking/";
const std::string kClickCue = "sound button_1.mp3";
const std::string kBasketSound = "sound sounds/TKLN/invitation-making/drag items to basket.mp3";

// Each stage as the game describes it: the node tapped and everything seen and heard from the tap until
// the next stage's hint starts (that hint is the last cue of the row; the topping's row ends with the
// cake-done line, its popup is checked on its own).
struct TableRow {
    const char* node;
    // In rising order of time, counted in seconds from the tap, with the kOnTouch cues first. An
    // animation that repeats carries " loop" at the end of its text.
    std::vector<Cue> cues;
};
// Times count from the tap and not from the cue before, so a changed step shifts the later ones in
// its row. For the second egg, break at 1 s plus 2.16 gives take at 3.16, plus 1.66 gives out at
// 4.82, plus 1.66 gives the hint at 6.48.
const std::vector<TableRow> kTable = {
    {"sip_shade_0",
     {{kOnTouch, kClickCue},
      {0, kScene + "flour_0"},
      {0, kVoice + "add-floor.mp3"},
      {2.16, kScene + "ready1_0 loop"}}},
    {"sip_shade_0",
     {{0, kScene + "go_0"},
      {0, kGirl + "back"},
      {2, kCake + "floor.mp3"},
      {5, kScene + "ready_1 loop"},
      {5, kGirl + "breathing loop"}}},
    {"sip_shade_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "flour_1"},
      {0, kVoice + "add-floor.mp3"},
      {2.16, kScene + "ready1_1 loop"}}},
    {"sip_shade_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "go_1"},
      {0, kGirl + "back"},
      {2, kCake + "floor.mp3"},
      {5, kScene + "ready_2 loop"},
      {5, kGirl + "breathing loop"}}},
    {"sip_shade_2",
     {{kOnTouch, kClickCue},
      {0, kScene + "flour_2"},
      {0, kVoice + "add-suger.mp3"},
      {2.16, kScene + "ready1_2 loop"}}},
    {"sip_shade_2",
     {{kOnTouch, kClickCue},
      {0, kScene + "go_2"},
      {0, kGirl + "back"},
      {2, kCake + "floor.mp3"},
      {5, kScene + "ready_3 loop"},
      {5, kGirl + "breathing loop"}}},
    {"sip_shade_3", {{kOnTouch, kClickCue}, {0, kScene + "flour_3"}, {2.16, kScene + "ready1_3 loop"}}},
    {"sip_shade_3",
     {{kOnTouch, kClickCue},
      {0, kScene + "go_3"},
      {0, kGirl + "back"},
      {2, kCake + "floor.mp3"},
      {5, kScene + "ready_4 loop"},
      {5, kGirl + "breathing loop"}}},
    {"egg_0",
     {{kOnTouch, kScene + "pause_4"},
      {kOnTouch, kClickCue},
      {0, kScene + "flour_4"},
      {1, kEgg + "break"},
      {1, kCake + "egg-crack.mp3"},
      {3.16, kEgg + "take"},
      {3.16, kVoice + "when-egg-crack.mp3"},
      {4.82, kScene + "ready_5 loop"}}},
    {"egg_1",
     {{kOnTouch, kScene + "pause_5"},
      {kOnTouch, kClickCue},
      {0, kScene + "flour_5"},
      {1, kEgg + "break"},
      {1, kCake + "egg-crack.mp3"},
      {3.16, kEgg + "take"},
      {3.16, kVoice + "when-egg-crack.mp3"},
      {4.82, kScene + "out"},
      {4.82, kBasketSound},
      {6.48, kScene + "ready_6 loop"}}},
    {"chemch",
     {{kOnTouch, kClickCue},
      {0, kScene + "flour_6"},
      {0, kVoice + "mix-with-spoon.mp3"},
      {0, kCake + "mix-by-spoon.mp3"},
      {5.5, kScene + "oven_in"},
      {5.5, kBasketSound},
      {6.5, kScene + "ready_7 loop"}}},
    {"button_0",
     {{kOnTouch, kCake + "Microwave -button.mp3"},
      {kOnTouch, kCake + "Microwave door open.mp3"},
      {0, kScene + "flour_7"},
      {0, kCake + "oven-sound.mp3"},
      {6.5, kScene + "ready_8 loop"}}},
    {"button_1",
     {{kOnTouch, kCake + "Microwave -button.mp3"},
      {0, kScene + "back_out"},
      {0, kBasketSound},
      {4.5, kScene + "ready_9 loop"}}},
    {"kone",
     {{kOnTouch, kClickCue},
      {0, kScene + "cream"},
      {7.16, kScene + "ready_10 loop"},
      {7.16, kVoice + "while-cutting.mp3"}}},
    {"knife", {{kOnTouch, kClickCue}, {0, kScene + "cut"}, {6.16, kScene + "ready_11 loop"}}},
    {"tobbary", {{kOnTouch, kClickCue}, {0, kScene + "top"}, {1.5, kVoice + "when-cake-done.mp3"}}},
};

TEST(CakeMaking, TheIntroductionOpensTheFirstStageFiveSecondsAfterTheEntry) {
    CakeRun run;
    // One frame past the 5 s mark, so that the cues due on it are in the trace. The comparison
    // starts at readyFrame, so a cue heard earlier in the introduction would fail it as well.
    run.runUntilFrame(run.at(5) + 1);
    EXPECT_EQ(run.cues(run.readyFrame, run.at(5) + 1), run.expected({{5, kGirl + "breathing loop"},
                                                                     {5, "anim clock.csb time loop"},
                                                                     {5, kVoice + "start.mp3"},
                                                                     {5, kScene + "ready_0 loop"}}));
}

TEST(CakeMaking, EveryStagePlaysItsRowOfTheTable) {
    // One run serves the whole table, because a row ends by opening the stage that the next row
    // taps.
    CakeRun run;
    run.waitFor(0);
    for (size_t i = 0; i < kTable.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        // Keeps the next tap off the frame on which the previous row's last cues started, so they
        // do not mix with this row's touch cues.
        run.script("frames 1");
        run.expectAct(std::string("tap @") + kTable[i].node, kTable[i].cues);
    }
}

} // namespace
