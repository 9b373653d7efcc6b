#include "activities/sandhouse/GamePlaySceneHouseMake.h"
#include "game/activities/ActivityRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kClick = "button_1.mp3";
constexpr const char* kDecoration = "sounds/TKLN/invitation-making/decoration-apply.mp3";
constexpr const char* kPartVoice = "sounds/TKLN/sand-home-making/speaking/when-one-part-done.mp3";
constexpr const char* kDig = "sounds/TKLN/planting-scene/1st-mud-dig-tool.mp3";
constexpr const char* kScoopSound = "sounds/TKLN/spa-scene/rubbing-sound.mp3";
constexpr const char* kPaintSound = "sounds/TKLN/garden-cleaning/paint-brush.mp3";
constexpr const char* kBoard = "treatment_board.mp3";

const std::string kScene = "anim houseMake.csb ";
const std::string kClickCue = std::string("sound ") + kClick;
const std::string kDecorationCue = std::string("sound ") + kDecoration;
const std::string kPartCue = std::string("sound ") + kPartVoice;
const std::string kDigCue = std::string("sound ") + kDig;

// The tap stages, one row each: the hint that opens the stage, the node tapped, and everything seen and
// heard from the tap until the next stage opens (the girl's idle loop left out). The bucket's row ends
// with the scoop's coming; the castle's parts show 0.66 s later, checked on their own.
struct TapRow {
    const char* hint;
    const char* node;
    std::vector<Cue> cues;
};
const TapRow kTapStages[] = {
    {"ready_0",
     "button_0",
     {{kOnTouch, kClickCue},
      {0.5, kScene + "grid_in"},
      {0.5, kDecorationCue},
      {1.66, kScene + "house_ready loop"}}},
    {"house_ready",
     "btn_0",
     {{kOnTouch, kClickCue},
      {0, kScene + "grid_out"},
      {0, kDecorationCue},
      {2, kDecorationCue},
      {4, kScene + "ready_1 loop"}}},
    {"ready_1",
     "button_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "dig_0"},
      {3.5, kDecorationCue},
      {3.83, kPartCue},
      {3.83, kScene + "ready_2 loop"}}},
    {"ready_2",
     "button_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "dig_1"},
      {4, kDecorationCue},
      {4.33, kPartCue},
      {4.33, kScene + "ready_3 loop"}}},
    {"ready_3",
     "button_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "dig_2"},
      {3.5, kDecorationCue},
      {3.83, kPartCue},
      {3.83, kScene + "ready_4 loop"}}},
    {"ready_4",
     "button_1",
     {{kOnTouch, kClickCue},
      {0, kScene + "dig_3"},
      {4, kDecorationCue},
      {4.33, kPartCue},
      {4.33, kScene + "sip_in"},
      {4.33, kDecorationCue},
      {5.33, kScene + "sip_ready loop"}}},
    {"sip_ready",
     "button_2",
     {{kOnTouch, kClickCue}, {0, kScene + "sip"}, {0, kDigCue}, {4.66, kScene + "balti_ready loop"}}},
    {"balti_ready",
     "balti_1",
     {{kOnTouch, kClickCue}, {0, kScene + "balti_dig"}, {0, kDigCue}, {3, kScene + "sip1_in"}}},
};

class SandRun : public ActivityRun {
public:
    SandRun() : ActivityRun("GamePlaySceneHouseMake") {}
    GamePlaySceneHouseMake* house() const { return layer<GamePlaySceneHouseMake>(); }
    void expectAt(const std::string& path, rt::Vec2 p) {
        EXPECT_NEAR(node(path)->getPosition().x, p.x, 0.01) << path;
        EXPECT_NEAR(node(path)->getPosition().y, p.y, 0.01) << path;
    }

    // Plays the tap stages up to (not including) `row`, the shape chosen with `shapeButton`, and waits
    // for that row's hint (row 8: the scoop's turn).
    void playTaps(int row, const std::string& shapeButton = "btn_0") {
        for (int i = 0; i < row; ++i) {
            script(std::string("until anim ") + kTapStages[i].hint + " 15");
            tap(i == 1 ? shapeButton : kTapStages[i].node);
        }
        if (row < 8)
            script(std::string("until anim ") + kTapStages[row].hint + " 15");
        else
            script("until anim sip1_in 5\nwait 1");
    }
    // A finger put on the scoop, then `n` touching moves over `heap`, then lifted.
    void scoop(const std::string& heap, int n) {
        script("down @button_3\nframes 1\n" + ActivityRun::moves(n, scriptPoint(heap)) + "up " +
               scriptPoint(heap) + "\nframes 1");
    }
    // Scoops all four heaps away and waits for the walls' hint.
    void scoopAll() {
        for (const char* heap : {"sand_3", "sand_2", "sand_1", "sand_0"}) {
            scoop(heap, 246);
            script("wait 0.5");
        }
        script("until anim b0_ready 4");
    }
    void playToPaint() {
        playTaps(8);
        scoopAll();
        script("drag @button_4 @house1_6 10\nwait 1");
    }
};

} // namespace

TEST(SandHouseMaking, TheStagePopupOpensTheStartButtonElevenSecondsAfterTheEntry) {
    SandRun run;
    run.script("until anim ready_0 15");
    EXPECT_NEAR(run.animFrames("ready_0").back(), run.at(11), 1);
    EXPECT_NEAR(run.soundFrames("sounds/TKLN/popups/1.mp3").back(), run.at(6), 1);
    EXPECT_NEAR(run.soundFrames("sounds/TKLN/sand-home-making/speaking/start.mp3").back(), run.at(11), 1);
    EXPECT_NEAR(run.animFrames("move").front(), run.at(0), 1);
    // The girl sprinkles and breathes in turn, 2.5 s each.
    const auto water = run.animFrames("water");
    const auto breathing = run.animFrames("breathing");
    ASSERT_GE(water.size(), 2u);
    ASSERT_GE(breathing.size(), 2u);
    EXPECT_NEAR(water[0], run.at(0), 1);
    EXPECT_NEAR(breathing[0], run.at(2.5), 1);
    EXPECT_NEAR(water[1], run.at(5), 1);
}

// Every tap stage: only the click at the tap, then its animations, voices and waits, to the frame on which
// the next hint starts.
TEST(SandHouseMaking, EachTapStageFollowsItsTable) {
    SandRun run;
    run.script("until anim ready_0 15\nframes 1");
    for (size_t i = 0; i < std::size(kTapStages); ++i) {
        const TapRow& row = kTapStages[i];
        SCOPED_TRACE(std::string("stage ") + std::to_string(i + 1) + " (" + row.node + ")");
        run.script("frames 1"); // clear of the frame that opened the stage
        run.tap(row.node);
        const int64_t tap = run.lastDownFrame();
        const int64_t end = tap + run.frameOfCue(row.cues.back().at);
        run.runUntilFrame(end);
        EXPECT_EQ(run.cues(tap, end, {"girl4.csb"}), run.expected(row.cues));
    }
    // The castle's parts show when the scoop has come.
    const int64_t bucket = run.lastDownFrame();
    run.runUntilFrame(bucket + run.frameOfCue(3.66) - 1);
    EXPECT_FALSE(run.node("house1_0")->isVisible());
    run.runUntilFrame(bucket + run.frameOfCue(3.66));
    EXPECT_TRUE(run.node("house1_0")->isVisible());
}

// The choice: the button decides the shape, only the first hit counts, and the bucket shows that shape's
// parts and no other.
TEST(SandHouseMaking, EachShapeButtonBuildsItsShapeAndOnlyTheFirstHitCounts) {
    struct Case {
        const char* button;
        int shape;
        std::vector<const char*> shown, hidden;
    };
    const Case kCases[] = {
        {"btn_0",
         1,
         {"house1_0", "house1_2", "house1_3", "house1_4"},
         {"house1_6", "house1_1", "house0_0", "house2_0"}},
        {"btn_1", 2, {"house2_0", "house2_2", "house2_3"}, {"house2_5", "house2_4", "house1_0", "house0_0"}},
        {"btn_2", 0, {"house0_0"}, {"house0_2", "house0_1", "house1_0", "house2_0"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        SandRun run;
        run.playTaps(1);
        run.tap(c.button);
        for (const char* other : {"btn_0", "btn_1", "btn_2"})
            run.tap(other);
        EXPECT_EQ(run.house()->houseShape(), c.shape);
        EXPECT_EQ(run.animFrames("grid_out").size(), 1u);
        for (int i = 2; i < 8; ++i) {
            run.script(std::string("until anim ") + kTapStages[i].hint + " 15");
            run.tap(kTapStages[i].node);
        }
        run.script("wait 3.8");
        for (const char* part : c.shown)
            EXPECT_TRUE(run.node(part)->isVisible()) << part;
        for (const char* part : c.hidden)
            EXPECT_FALSE(run.node(part)->isVisible()) << part;
        EXPECT_FLOAT_EQ(run.node(c.shown[0])->getScale(), 0.5f);
    }
}

// The scoop clears the heaps in their order ("sand_3" first); a heap that is not the current one does not
// change; 246 touching moves clear a heap, across releases; the sound marks every 30th move.
TEST(SandHouseMaking, TheScoopClearsTheHeapsInTheirOrder) {
    SandRun run;
    run.playTaps(8);
    run.scoop("sand_2", 60); // not yet its turn
    EXPECT_EQ(run.node("sand_2")->getOpacity(), 255);
    EXPECT_EQ(run.node("sand_3")->getOpacity(), 255);
    EXPECT_EQ(run.count(kScoopSound), 0);

    const int64_t start = run.frame();
    run.scoop("sand_3", 100);
    run.script("wait 0.5");
    // Back in 0.2 s, then shaking again: 10 points to the right over 0.5 s.
    EXPECT_NEAR(run.node("button_3")->getPosition().x, 603.15f + 10 * 0.3f / 0.5f, 1.0);
    EXPECT_NEAR(run.node("button_3")->getPosition().y, 83.61f, 0.01);

    run.scoop("sand_3", 145);
    EXPECT_EQ(run.node("sand_3")->getOpacity(), 10);
    EXPECT_TRUE(run.node("sand_3")->isVisible());
    EXPECT_EQ(run.count(kScoopSound, start), 8); // moves 30, 60, ... 240
    run.script("wait 0.5");
    run.scoop("sand_3", 1); // the 246th
    const int64_t cleared = run.frame() - 1;
    EXPECT_FALSE(run.node("sand_3")->isVisible());
    EXPECT_FALSE(run.node("line0")->isVisible());
    EXPECT_EQ(run.house()->sandIndex(), 0) << "the index rises after the scoop is back";
    run.script("wait 0.5");
    EXPECT_NEAR(run.framesFrom(kBoard, cleared).at(0), cleared + run.frames(0.2), 1);
    EXPECT_EQ(run.house()->sandIndex(), 1);

    // The other three, the last of them without a line.
    int64_t last = 0;
    for (const char* heap : {"sand_2", "sand_1", "sand_0"}) {
        last = run.frame();
        run.scoop(heap, 246);
        EXPECT_FALSE(run.node(heap)->isVisible()) << heap;
        if (heap != std::string("sand_0")) run.script("wait 0.5");
    }
    for (const char* line : {"line1", "line2"})
        EXPECT_FALSE(run.node(line)->isVisible()) << line;
    // The last heap's reward, the scoop's way out and the walls' turn come in one frame.
    while (run.framesFrom(kBoard, last).empty())
        run.script("frames 1");
    const int64_t reward = run.framesFrom(kBoard, last).at(0);
    EXPECT_EQ(run.framesFrom("sip1_out", last), std::vector<int64_t>{reward});
    const auto walls = std::ranges::find_if(run.house()->stages(),
                                            [](const Stage& s) { return s.words.thing == "house walls"; });
    ASSERT_NE(walls, run.house()->stages().end());
    EXPECT_TRUE(walls->ready) << "the walls' turn came after the reward's frame";
    run.script("until anim b0_ready 4");
    EXPECT_EQ(run.house()->sandIndex(), 4);
    EXPECT_EQ(run.animFrames("b0_ready").back(), reward + run.frames(2));
    EXPECT_FLOAT_EQ(run.node("house1_0")->getScale(), 1.0f);
}

// The walls drop on the first move that touches the house body; let go before, the body hides again.
TEST(SandHouseMaking, TheWallsDropOnTheFirstTouchingMove) {
    SandRun run;
    run.playTaps(8);
    run.scoopAll();
    rt::Node* body = run.node("house1_6");
    run.script("down @button_4\nframes 1");
    EXPECT_EQ(run.soundsAt(run.lastDownFrame()), std::vector<std::string>{kClick});
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(body->getOpacity(), 100);
    EXPECT_EQ(run.animsOf("houseMake.csb").back(), "b0_working");
    run.script("move 300 560\nframes 1\nup 300 560\nwait 0.3");
    EXPECT_FALSE(body->isVisible());
    run.expectAt("button_4", {55.4f, 456.12f});
    EXPECT_EQ(run.animsOf("houseMake.csb").back(), "b0_ready");

    run.script("down @button_4\nframes 1\nmove " + run.scriptPoint("house1_6") + "\nframes 1");
    const int64_t drop = run.frame() - 1;
    EXPECT_EQ(body->getOpacity(), 255);
    EXPECT_FLOAT_EQ(run.node("button_4")->getScale(), 0.0f);
    run.script("wait 0.5");
    EXPECT_NEAR(run.framesFrom(kBoard, drop).at(0), drop + run.frames(0.2), 1);
    EXPECT_EQ(run.house()->sandIndex(), 5);
}

// The paint: every touching move adds 1 to the painted parts; the stage ends on the move that lifts the
// last painted part above 250 (the 251st); the brush sounds every 30 moves, counted from 0 in this stage;
// letting go keeps the paint.
TEST(SandHouseMaking, ThePaintCompletesOnTheMoveThatLiftsTheLastPartAbove250) {
    SandRun run;
    run.playToPaint();
    const int64_t start = run.frame();
    const std::string target = run.scriptPoint("dummy");
    run.script("down @button_5\nframes 1\n" + ActivityRun::moves(29, target) + "up " + target + "\nwait 0.5");
    EXPECT_EQ(run.count(kPaintSound, start), 0) << "the scoop's count went on into the paint";
    EXPECT_EQ(run.node("house1_1")->getOpacity(), 29);
    EXPECT_EQ(run.node("house1_5")->getOpacity(), 29);
    EXPECT_FALSE(run.node("hand_2")->isVisible());
    run.script("down @button_5\nframes 1\n" + ActivityRun::moves(221, target));
    EXPECT_EQ(run.count(kPaintSound, start), 8);
    EXPECT_EQ(run.node("house1_5")->getOpacity(), 250);
    EXPECT_FALSE(run.house()->paintingDone());
    run.script(ActivityRun::moves(1, target) + "up " + target + "\nwait 0.5");
    EXPECT_TRUE(run.house()->paintingDone());
    EXPECT_EQ(run.node("house1_1")->getOpacity(), 255);
    EXPECT_EQ(run.animsOf("houseMake.csb").back(), "b2_ready");
    run.expectAt("button_5", {55.4f, 294.7f});
}

// A plant falls from 100 points above its place while fading in over 0.5 s; after the second the start
// button is offered again, and the next house can be built from the sand again.
TEST(SandHouseMaking, PlantsFallIntoPlaceAndTheNextHouseStartsFromTheSand) {
    SandRun run;
    run.playToPaint();
    run.script("rub @button_5 @dummy 260\nwait 1");
    rt::Node* plant = run.node("plant_0");
    const rt::Vec2 place = plant->getPosition();
    run.script("down @button_6\nframes 1\nmove " + run.scriptPoint("plant_0") + "\nframes 1");
    EXPECT_NEAR(plant->getPosition().y, place.y + 100, 4);
    EXPECT_LT(plant->getOpacity(), 20);
    run.script("up 600 300\nwait 0.25");
    EXPECT_GT(plant->getOpacity(), 100);
    EXPECT_LT(plant->getOpacity(), 160);
    EXPECT_GT(plant->getPosition().y, place.y + 60) << "cubic ease-in: most of the fall comes late";
    run.script("wait 0.3");
    EXPECT_EQ(plant->getOpacity(), 255);
    EXPECT_EQ(plant->getPosition(), place);

    run.script("drag @button_6 @plant_1 10");
    const int64_t dropped = run.frame();
    run.script("until anim ready_00 4");
    EXPECT_NEAR(run.animFrames("grid1_out").back(), dropped + run.frames(0.2), 2);
    EXPECT_NEAR(run.animFrames("ready_00").back(), dropped + run.frames(1.2), 2);
    EXPECT_TRUE(run.node("button_0")->isVisible());

    run.tap("button_0");
    for (const char* part : {"house1_0", "house1_6", "plant_0", "plant_1"})
        EXPECT_FALSE(run.node(part)->isVisible()) << part;
    for (const char* heap : {"sand_3", "sand_0"}) {
        EXPECT_TRUE(run.node(heap)->isVisible()) << heap;
        EXPECT_EQ(run.node(heap)->getOpacity(), 255) << heap;
    }
    EXPECT_EQ(run.house()->sandIndex(), 0);
    EXPECT_FALSE(run.house()->paintingDone());
    run.script("until anim house_ready 3");
}

TEST(SandHouseMaking, TheNextButtonLeavesAtOnceAndHomeLeadsToTheHub) {
    for (int row : {-1, 0, 3, 8}) {
        SCOPED_TRACE("row " + std::to_string(row));
        SandRun run;
        if (row < 0) run.afterTheInterstitial(); // in the introduction, once touches reach the scene
        if (row >= 0) run.playTaps(row);
        if (row == 8) run.script("down @button_3\nframes 1\nmove @sand_3\nframes 1\nup @sand_3");
        run.script("tap 140 550\nwait 0.1");
        EXPECT_TRUE(run.sceneBuilt("GamePlaySceneModeling"));
    }
    SandRun run;
    run.playTaps(2);
    run.script("tap 60 550\nwait 0.1");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneSelection"));
}

// The playthrough script CI runs: from the hub's sand house board through a whole house into the next,
// then the next button, which leads to garden playing.
TEST(SandHouseMaking, PlaythroughBuildsAHouseStartsTheNextAndReachesGardenPlaying) {
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("sandhouse.script");
    std::vector<std::string> hints;
    for (const std::string& name : run.animsOf("houseMake.csb"))
        if (name.find("ready") != std::string::npos) hints.push_back(name);
    EXPECT_EQ(hints, (std::vector<std::string>{"ready_0", "house_ready", "ready_1", "ready_2", "ready_3",
                                               "ready_4", "sip_ready", "balti_ready", "b0_ready", "b2_ready",
                                               "b2_ready", "ready_00", "house_ready"}));
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneModeling"));
}
