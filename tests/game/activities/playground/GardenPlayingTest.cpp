#include "activities/playground/GamePlaySceneModeling.h"
#include "game/activities/ActivityRun.h"
#include "support/StandIn.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr char kRoomDecorating[] = "GamePlaySceneCanDress";
constexpr const char* kClick = "sounds/TKLN/garden-playing/click-on-any-item.mp3";
constexpr const char* kSelect = "sounds/selection.mp3";
constexpr const char* kReward = "sounds/competion.mp3";
constexpr const char* kNuts = "sounds/TKLN/garden-playing/speaking/add-nuts.mp3";
constexpr const char* kApplied = "sounds/TKLN/garden-playing/speaking/when-nuts-apply.mp3";
constexpr const char* kShower = "sounds/TKLN/garden-playing/shower.mp3";
constexpr const char* kJump = "sounds/jump_1.mp3";
constexpr const char* kRide = "sounds/TKLN/garden-playing/ride-taking.mp3";
constexpr const char* kHen = "sounds/TKLN/garden-playing/hen-sound.mp3";
constexpr const char* kEat = "sounds/TKLN/garden-playing/eat1.mp3";
constexpr const char* kRub = "sounds/TKLN/garden-playing/paint-brush.mp3";

std::string sound(const char* file) {
    return std::string("sound ") + file;
}
const std::string kScene = "anim GamePlayRepair.csb ";
const std::string kFeeding = "anim feeding.csb ";
const std::string kHenAnim = "anim henSkeleton.csb ";
const std::string kDuckAnim = "anim duckSkeleton.csb ";
constexpr double kNoStop = -1;

// The tap stages: the node tapped, everything seen and heard from the tap until the next stage opens
// (the feeding girl's idle loop left out), and when all sounds are stopped.
struct TapRow {
    int stage;
    const char* node;
    std::vector<Cue> cues;
    double stopsAll = kNoStop;
};
// A nut after the first: its fixing, the voice and the click at the tap; the next nut comes 2.67 s later.
TapRow nutRow(int stage, int nut) {
    const std::string n = std::to_string(nut);
    return {stage,
            "bg/btn1",
            {{kOnTouch, kScene + "nut" + n + "Fix"},
             {kOnTouch, sound(kNuts)},
             {kOnTouch, sound(kClick)},
             {2.67, sound(kApplied)},
             {2.67, sound(kReward)},
             {2.67, kScene + "nut" + std::to_string(nut + 1) + "Come"}}};
}
// The first two rides: 7 s, then the play button's hint again.
TapRow rideRow(int stage) {
    return {stage,
            "playBtn",
            {{kOnTouch, kScene + "playing"},
             {kOnTouch, sound(kSelect)},
             {kOnTouch, sound(kRide)},
             {7, sound(kReward)},
             {7, kScene + "playBtn loop"}},
            7};
}
const std::vector<TapRow> kTapStages = {
    {1,
     "bg/door",
     {{kOnTouch, kScene + "doorPlaced"},
      {kOnTouch, sound(kClick)},
      {1, sound(kNuts)},
      {1, kScene + "nut1Come"}}},
    {2,
     "bg/btn1",
     {{kOnTouch, sound(kClick)},
      {kOnTouch, kScene + "nut1Fix"},
      {2.67, sound(kApplied)},
      {2.67, sound(kReward)},
      {2.67, kScene + "nut2Come"}}},
    nutRow(3, 2),
    nutRow(4, 3),
    {5,
     "bg/btn1",
     {{kOnTouch, kScene + "nut4Fix"},
      {kOnTouch, sound(kNuts)},
      {kOnTouch, sound(kClick)},
      {2.67, sound(kApplied)},
      {2.67, sound(kReward)}}},
    {6,
     "bg/btn2",
     {{kOnTouch, sound(kShower)},
      {kOnTouch, kScene + "shower"},
      {kOnTouch, sound(kSelect)},
      {kOnTouch, sound(kJump)},
      {5, sound(kReward)},
      {5, sound(kJump)},
      {5, kScene + "spongeCome"}},
     5},
};
const std::vector<TapRow> kRideAndFeedStages = {
    rideRow(10),
    rideRow(11),
    {12,
     "playBtn",
     {{kOnTouch, kScene + "playing"},
      {kOnTouch, sound(kSelect)},
      {kOnTouch, sound(kRide)},
      {7, kScene + "feedingCome"},
      {8, sound(kHen)},
      {8, sound(kReward)}},
     7},
    {13,
     "feeding/bagPart1",
     {{kOnTouch, sound(kSelect)},
      {kOnTouch, kFeeding + "henEat1"},
      {kOnTouch, sound(kHen)},
      {1, sound(kEat)},
      {1, kHenAnim + "eatingAnim loop"},
      {2, sound(kReward)},
      {2, kHenAnim + "anim1 loop"}}},
    {14,
     "feeding/bagPart1",
     {{kOnTouch, sound(kSelect)},
      {kOnTouch, kFeeding + "henEat1"},
      {kOnTouch, sound(kHen)},
      {1, sound(kEat)},
      {1, kHenAnim + "eatingAnim loop"},
      {2, sound(kHen)},
      {2, sound(kReward)},
      {2, kHenAnim + "anim1 loop"}}},
    {15,
     "feeding/bagPart1",
     {{kOnTouch, sound(kSelect)},
      {kOnTouch, kFeeding + "duckEat1"},
      {1, sound(kEat)},
      {1, kDuckAnim + "eatingAnim loop"},
      {2, sound(kReward)},
      {2, kDuckAnim + "anim loop"}}},
    {16,
     "feeding/bagPart1",
     {{kOnTouch, sound(kSelect)},
      {kOnTouch, kFeeding + "duckEat1"},
      {1, sound(kEat)},
      {1, kDuckAnim + "eatingAnim loop"},
      {2, kDuckAnim + "anim loop"},
      {2, sound(kReward)}}},
};

class GardenRun : public ActivityRun {
public:
    GardenRun() : ActivityRun("GamePlaySceneModeling") {}

    // Stage 1 opens when the entry transition has finished, but touches reach the scene only once the
    // exit dialog, made on entry, has been there 3 s, and the host's interstitial has closed.
    void waitForTouches() { afterTheInterstitial(); }

    // Taps a row's node and compares what follows with the row, to the frame.
    void check(const TapRow& row) {
        SCOPED_TRACE("stage " + std::to_string(row.stage));
        script("frames 1"); // clear of the frame that opened the stage
        tap(row.node);
        const int64_t t = lastDownFrame();
        const int64_t end = t + frameOfCue(row.cues.back().at);
        runUntilFrame(end);
        EXPECT_EQ(cues(t, end, {"girl2_ani.csb"}), expected(row.cues));
        const auto stops = framesFrom(kStopAll, t + 1);
        if (row.stopsAll == kNoStop)
            EXPECT_TRUE(stops.empty());
        else
            EXPECT_EQ(stops.at(0), t + frameOfCue(row.stopsAll));
    }
    // Back at rest and bobbing up and down (by up to 8 points) as the hint to take it again.
    void expectBobbingAt(const std::string& path, rt::Vec2 rest) {
        const rt::Vec2 p = node(path)->getPosition();
        EXPECT_FLOAT_EQ(p.x, rest.x) << path;
        EXPECT_GE(p.y, rest.y - 0.01f) << path;
        EXPECT_LE(p.y, rest.y + 8.01f) << path;
        EXPECT_GT(node(path)->getNumberOfRunningActions(), 0u) << path << " is not bobbing";
    }
    void playRepairs() {
        waitForTouches();
        for (const TapRow& row : kTapStages) {
            tap(row.node);
            script("wait 6");
        }
    }
    // Wipes and paints the door and plants the plant.
    void playTools() {
        script("rub @sponge @bg/door 240\nwait 1.5\nrub @bg/btn3 @bg/door 240\nwait 1\ndrag @bg/btn4 "
               "@bg/plant 10\n"
               "until anim playBtn 4");
    }
};

} // namespace

// Besides the common chatter every 5 s from the entry transition's end, a second one from the moment the
// scene is entered: "expressions/" + 0..6 + ".mp3" at 2 s + 12 s × n.
TEST(GardenPlaying, TwoExpressionLoopsAndTheIntroduction) {
    GardenRun run;
    run.script("wait 40");
    int64_t entered = -1;
    for (const auto& e : run.harness.trace.of("scene", "name", "GamePlaySceneModeling"))
        if (e.text("phase") == "enter") entered = e.frame;
    std::vector<int64_t> second, common;
    for (const auto& e : run.harness.trace.of("sound")) {
        const std::string f = e.text("file");
        if (f.rfind("expressions/", 0) == 0) second.push_back(e.frame);
        if (f.rfind("sounds/TKLN/expressions/", 0) == 0) common.push_back(e.frame);
    }
    ASSERT_GE(second.size(), 3u);
    for (size_t n = 0; n < 3; ++n)
        EXPECT_NEAR(second[n], entered + run.frames(2 + 12.0 * n), 1) << "second loop, sound " << n;
    ASSERT_GE(common.size(), 7u);
    for (size_t n = 0; n < 7; ++n)
        EXPECT_NEAR(common[n], run.at(5.0 * (n + 1)), 1) << "common loop, sound " << n;
    EXPECT_NEAR(run.soundFrames("sounds/TKLN/garden-playing/speaking/start.mp3").at(0), run.at(5.5), 1);
    const auto birds =
        run.harness.trace.of("sound", "file", "sounds/TKLN/garden-playing/birds-sound-merge-with-bg.mp3");
    ASSERT_EQ(birds.size(), 1u);
    EXPECT_NEAR(birds[0].frame, run.at(5.5), 1);
    // The feeding girl breathes, turns her ring 2 s later, and again 15 s after the start.
    const auto feedingGirl = run.animsOf("girl2_ani.csb");
    const auto ring = run.animFrames("ring_move");
    ASSERT_GE(ring.size(), 2u);
    EXPECT_NEAR(ring[0], entered + run.frames(2), 1);
    EXPECT_NEAR(ring[1], entered + run.frames(17), 1);
}

TEST(GardenPlaying, EachTapStageFollowsItsTable) {
    GardenRun run;
    run.script("wait 6"); // the door stays open past the opening voice
    for (const TapRow& row : kTapStages)
        run.check(row);
    run.script("wait 1"); // the sponge comes
    run.playTools();
    for (const TapRow& row : kRideAndFeedStages)
        run.check(row);
    run.script("wait 2");
    ASSERT_NE(run.popup(), nullptr);
    EXPECT_EQ(run.popup()->activityNumber(), 9);
    auto* number = dynamic_cast<rt::Sprite*>(rt::SceneFile::find(run.popup(), "levelUpMenu.csb/bg/levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureFile(), "levelupNumebrs/9.png");
}

// The sponge and the brush: 236 touching moves clear a fully opaque layer (235 leave it at 20); the brush
// sound marks every 20th, counted from 0 in each stage; letting go keeps the progress; the hint hand shows
// at the brush's grab and goes at its first touching move.
TEST(GardenPlaying, RubbingTheDoorClean) {
    GardenRun run;
    run.playRepairs();
    rt::Node* drops = run.node("bg/door/drops");
    const std::string door = run.scriptPoint("bg/door");
    const int64_t start = run.frame();
    run.script("down @sponge\nframes 1\n" + ActivityRun::moves(100, door) + "up " + door + "\nwait 0.6");
    EXPECT_EQ(drops->getOpacity(), 155);
    run.expectBobbingAt("sponge", {284, 301});
    run.script("down @sponge\nframes 1\n" + ActivityRun::moves(135, door));
    EXPECT_EQ(drops->getOpacity(), 20);
    EXPECT_EQ(run.framesFrom(kRub, start).size(), 11u); // moves 20, 40, ... 220
    run.script(ActivityRun::moves(1, door) + "up " + door + "\nwait 1.1");
    EXPECT_EQ(drops->getOpacity(), 0);
    EXPECT_EQ(run.node("sponge")->getPosition(), rt::Vec2(200, 1100));

    rt::Node* hand = run.node("bg/hand1");
    const int64_t brushStart = run.frame();
    run.script("down @bg/btn3\nframes 1");
    EXPECT_EQ(run.soundsAt(run.lastDownFrame()), std::vector<std::string>{kSelect});
    EXPECT_TRUE(hand->isVisible());
    EXPECT_TRUE(run.node("bg/btn3/paintParticle")->isVisible());
    run.script("move 200 200\nframes 1");
    EXPECT_TRUE(hand->isVisible()) << "a move away from the door keeps the hand";
    run.script(ActivityRun::moves(19, door));
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(run.framesFrom(kRub, brushStart).size(), 0u) << "the sponge's count went on into the brush";
    run.script(ActivityRun::moves(1, door) + "up " + door + "\nwait 0.6");
    EXPECT_EQ(run.framesFrom(kRub, brushStart).size(), 1u);
    EXPECT_FALSE(run.node("bg/btn3/paintParticle")->isVisible());
    run.expectBobbingAt("bg/btn3", {42.18f, 244.52f});
    EXPECT_EQ(run.node("bg/door/paint")->getOpacity(), 235);

    // The rest of the 236 moves: the old paint goes, the voice says so, the brush goes back in 0.5 s and
    // the plant tool bobs.
    run.script("down @bg/btn3\nframes 1\n" + ActivityRun::moves(216, door));
    const int64_t done = run.frame() - 1;
    EXPECT_EQ(run.node("bg/door/paint")->getOpacity(), 0);
    EXPECT_EQ(run.soundFrames("sounds/TKLN/garden-playing/speaking/when-paint-colour-done.mp3"),
              std::vector<int64_t>{done});
    EXPECT_FALSE(run.node("bg/btn3/paintParticle")->isVisible());
    run.script("up " + door);
    run.runUntilFrame(done + run.frames(0.5) - 2);
    EXPECT_EQ(run.node("bg/btn4")->getNumberOfRunningActions(), 0u) << "the plant's turn came early";
    run.runUntilFrame(done + run.frames(0.5) + 1);
    EXPECT_NEAR(run.node("bg/btn3")->getPosition().y, 244.52f, 0.01);
    EXPECT_GT(run.node("bg/btn4")->getNumberOfRunningActions(), 0u);
}

// The plant: the grab shows where it goes; let go, the tool goes back in 0.5 s; it drops on the first
// move that touches its place, and the rides come 0.5 s later.
TEST(GardenPlaying, ThePlantDropsOnTheFirstTouchingMove) {
    GardenRun run;
    run.playRepairs();
    run.script("rub @sponge @bg/door 240\nwait 1.5\nrub @bg/btn3 @bg/door "
               "240\nwait 1");
    rt::Node* plant = run.node("bg/plant");
    run.script("down @bg/btn4\nframes 1");
    EXPECT_EQ(plant->getOpacity(), 120);
    run.script("move 300 500\nframes 1\nup 300 500\nwait 0.3");
    EXPECT_NE(run.node("bg/btn4")->getPosition(), rt::Vec2(46.18f, 151.52f)) << "still on its way back";
    run.script("wait 0.3");
    run.expectBobbingAt("bg/btn4", {46.18f, 151.52f});
    EXPECT_EQ(plant->getOpacity(), 120);
    run.script("down @bg/btn4\nframes 1\nmove " + run.scriptPoint("bg/plant") + "\nframes 1");
    const int64_t drop = run.frame() - 1;
    EXPECT_EQ(plant->getOpacity(), 255);
    EXPECT_EQ(run.node("bg/btn4")->getOpacity(), 0);
    EXPECT_EQ(run.soundsAt(drop),
              std::vector<std::string>{"sounds/TKLN/garden-playing/decoration-apply.mp3"});
    run.script("up 600 300\nuntil anim playBtn 4");
    EXPECT_NEAR(run.animFrames("2ndPartCome").back(), drop + run.frames(0.5), 1);
    EXPECT_NEAR(run.animFrames("playBtn").back(), drop + run.frames(2.5), 1);
}

// The feed bag is tested against its box as the feeding corner reports it, without conversion: moved
// away, the corner still answers where its box says, not where the bag is seen.
TEST(GardenPlaying, TheFeedBagIsHitInTheFeedingCornersSpace) {
    GardenRun run;
    run.playRepairs();
    run.playTools();
    for (int ride = 0; ride < 3; ++ride)
        run.script("tap @playBtn\nwait 7.5");
    run.script("wait 1.5");
    rt::Node* bag = run.node("feeding/bagPart1");
    const rt::Vec2 box = bag->getBoundingBox().center();
    run.node("feeding")->setPosition(run.node("feeding")->getPosition() + rt::Vec2(0, 200));
    run.script("tap @feeding/bagPart1\nframes 2"); // where it is seen now
    EXPECT_TRUE(run.animFrames("henEat1").empty());
    run.script("tap " + std::to_string(box.x) + " " + std::to_string(box.y) + "\nframes 2");
    EXPECT_EQ(run.animFrames("henEat1").size(), 1u);
}

// The feeding corner's hand, shown again after each of the first three meals, bobs from its own place up
// by 8 points, however far through a bob it was when the bag was tapped.
TEST(GardenPlaying, TheFeedingHandBobsFromItsOwnPlaceEachTimeItComesBack) {
    GardenRun run;
    run.playRepairs();
    run.playTools();
    rt::Node* hand = run.node("feeding/handPointing");
    const float place = hand->getPosition().y;
    run.script("tap @playBtn\nwait 7.5\ntap @playBtn\nwait 7.5\ntap @playBtn");
    for (int shown = 0; shown < 4; ++shown) {
        SCOPED_TRACE("shown " + std::to_string(shown));
        run.script(std::string("until sound ") + kReward + " 10");
        ASSERT_TRUE(hand->isVisible());
        float low = hand->getPosition().y, high = low;
        for (int f = 0; f < 12; ++f) { // one bob: 0.2 s up, 0.2 s down
            run.script("frames 1");
            low = std::min(low, hand->getPosition().y);
            high = std::max(high, hand->getPosition().y);
        }
        EXPECT_NEAR(low, place, 0.01);
        EXPECT_NEAR(high, place + 8, 0.01);
        // Tapped at the top of a bob: the meal shows the hand again 2 s later.
        if (shown < 3) run.script("frames 6\ntap @feeding/bagPart1");
    }
}

TEST(GardenPlaying, ARideTakesSevenSecondsBeforeTheButtonAnswersAgain) {
    GardenRun run;
    run.playRepairs();
    run.playTools();
    run.script("tap @playBtn\nwait 3\ntap @playBtn\nwait 3.8");
    EXPECT_EQ(run.animFrames("playing").size(), 1u);
    run.script("wait 0.4\ntap @playBtn\nframes 2");
    EXPECT_EQ(run.animFrames("playing").size(), 2u);
}

// Next leaves at once without stopping the layer or clicking; home stops, clicks and leads to the hub.
TEST(GardenPlaying, TheNextButtonLeavesAtOnceAndHomeLeadsToTheHub) {
    StandInActivity roomDecorating{kRoomDecorating, &standInScene<kRoomDecorating>};
    for (int phase : {0, 1, 2}) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        GardenRun run;
        run.waitForTouches();
        if (phase >= 1) run.script("tap @bg/door\nwait 0.3");
        if (phase >= 2) run.script("wait 1\ndown @bg/btn1\nframes 1");
        ActivityScene* garden = run.layer();
        run.script("tap 900 240");
        EXPECT_TRUE(run.soundsAt(run.lastDownFrame()).empty()) << "no click";
        EXPECT_TRUE(run.sceneBuilt(kRoomDecorating));
        EXPECT_GT(garden->getNumberOfRunningActions(), 0u) << "the layer's actions were stopped";
    }
    GardenRun run;
    run.waitForTouches();
    run.script("tap 900 160");
    EXPECT_EQ(run.soundsAt(run.lastDownFrame()), std::vector<std::string>{kSelect});
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneSelection"));
}

// The playthrough script CI runs: from the hub's garden board to the level-up popup (its number is
// checked with the stage table above), whose next button leads to room decorating (a stand-in here).
TEST(GardenPlaying, PlaythroughReachesTheLevelUpAndRoomDecorating) {
    StandInActivity roomDecorating{kRoomDecorating, &standInScene<kRoomDecorating>};
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("playground.script");
    EXPECT_EQ(run.animFrames("feedingCome").size(), 1u);
    EXPECT_EQ(run.animsOf("levelUpMenu.csb").at(0), "enter");
    EXPECT_TRUE(run.sceneBuilt(kRoomDecorating));
}
