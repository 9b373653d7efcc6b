#include "activities/room/GamePlaySceneCanDress.h"
#include "catalog/SceneOrder.h"
#include "game/activities/ActivityRun.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kClick = "button_1.mp3";
const std::string kDrag = "sounds/TKLN/invitation-making/drag items to basket.mp3";
const std::string kSelection = "selection.mp3";
const std::string kScissors = "sounds/TKLN/planting-scene/scissor-loop.mp3";

class RoomRun : public ActivityRun {
public:
    RoomRun() : ActivityRun("GamePlaySceneCanDress") {}
    GamePlaySceneCanDress* room() const { return layer<GamePlaySceneCanDress>(); }

    // The frame of the last touch event of one phase.
    int64_t lastTouch(const std::string& phase) const {
        int64_t f = -1;
        for (const auto& e : harness.trace.of("touch", "phase", phase))
            f = e.frame;
        return f;
    }
    // Picks category c's picture k from the grid (turning to its page) and lets it land.
    void choose(int c, int k) {
        tap("dressLayer/button_" + std::to_string(c));
        if (room()->grid().page() != k / 3) tap("grid/down");
        tap("thumb_" + std::to_string(c) + "_" + std::to_string(k));
        script("wait 0.8");
    }
    void dress(int firstItem) {
        for (int c = 0; c < 3; ++c)
            choose(c, (firstItem + c) % 6);
    }
    // From the start to the first can's dressing view, open.
    void toFirstDressing() {
        script("until anim can0_ready 20");
        tap("can_1");
        script("wait 2.7");
    }
    void toSecondDressing() {
        toFirstDressing();
        dress(0);
        tap("dressLayer/stop");
        script("until anim can1_ready 5");
        tap("can_2");
        script("wait 1.7");
    }
    void toPaper() {
        toSecondDressing();
        dress(3);
        tap("dressLayer/stop");
        script("until anim paper_ready 5");
    }
    void toPictures() {
        toPaper();
        script("tap @paper\nuntil anim pen_ready 5\nrub @starLayer/pen_2 @starLayer/shade 250\n"
               "until anim sezer_ready 5\ntap @starLayer/sezer\nuntil anim star_ready 20\n"
               "tap @starLayer/star\nuntil anim hand 5");
    }
};

// --- The stage table ---------------------------------------------------------------------------------------

const std::string kClickCue = "sound button_1.mp3";
const std::string kDragCue = "sound " + kDrag;
const std::string kScene = "anim canDress.csb ";
const std::string kCraft = "anim starDraw.csb ";
std::vector<Cue> rewardAt(double at) {
    return {{at, "sound treatment_board.mp3"},
            {at, "sound sounds/dec_k.mp3"},
            {at, "sound sounds/success_k.mp3"}};
}
std::vector<Cue> operator+(std::vector<Cue> a, const std::vector<Cue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One stage as the child plays it: the act, whose last touch of `phase` is the stage's moment (a tap's
// down, a rub's last move), and every cue from that moment to the last one of the row.
struct StageRow {
    const char* stage;
    std::string act;
    const char* phase;
    std::vector<Cue> cues;
};

TEST(RoomDecorating, EveryStagePlaysItsRowOfTheTable) {
    // A hair, an eye and a mouth for each can, each left 0.8 s to land.
    const std::string dressFirst = "wait 1\ntap @dressLayer/button_0\ntap @thumb_0_0\nwait 0.8\n"
                                   "tap @dressLayer/button_1\ntap @thumb_1_1\nwait 0.8\n"
                                   "tap @dressLayer/button_2\ntap @thumb_2_2\nwait 0.8\n";
    const std::string dressSecond = "wait 1.7\ntap @dressLayer/button_0\ntap @thumb_0_1\nwait 0.8\n"
                                    "tap @dressLayer/button_1\ntap @thumb_1_2\nwait 0.8\n"
                                    "tap @dressLayer/button_2\ntap @thumb_2_0\nwait 0.8\n";
    const std::vector<StageRow> kTable = {
        {"can 0",
         "until anim can0_ready 20\nwait 1.5\ntap @can_1",
         "down",
         {{kOnTouch, kClickCue}, {0, kScene + "dress_in"}, {0, kDragCue}, {1.66, "anim can0Dress.csb move"}}},
        {"done 0",
         dressFirst + "tap @dressLayer/stop",
         "down",
         {{kOnTouch, kClickCue},
          {0, kScene + "dress_out"},
          {0, kDragCue},
          {1.66, kScene + "can1_ready loop"}}},
        {"can 1", "tap @can_2", "down", {{kOnTouch, kClickCue}, {0, kScene + "dress_in"}, {0, kDragCue}}},
        {"done 1",
         dressSecond + "tap @dressLayer/stop",
         "down",
         {{kOnTouch, kClickCue},
          {0, kScene + "dress_out"},
          {0, kDragCue},
          {1.66, kScene + "paper_ready loop"}}},
        {"paper",
         "tap @paper",
         "down",
         {{kOnTouch, kClickCue}, {0, kScene + "star_in"}, {0, kDragCue}, {1.66, kCraft + "pen_ready loop"}}},
        {"pick pencil",
         "down @starLayer/pen_2\nup @starLayer/pen_2",
         "down",
         {{kOnTouch, kCraft + "pen_working"}, {kOnTouch, kClickCue}, {0.2, kCraft + "pen_ready loop"}}},
        {"drawing", "rub @starLayer/pen_2 @starLayer/shade 250", "move",
         rewardAt(0.2) + std::vector<Cue>{{0.2, kCraft + "sezer_ready loop"}}},
        {"scissors",
         "tap @starLayer/sezer",
         "down",
         {{kOnTouch, kClickCue},
          {0, kCraft + "sezer"},
          {2, "sound " + kScissors},
          {3, "sound " + kScissors},
          {4, "sound " + kScissors},
          {5, "sound " + kScissors},
          {6, "sound " + kScissors},
          {7, "sound " + kScissors},
          {8, "sound " + kScissors},
          {9, "sound " + kScissors},
          {10, "sound " + kScissors},
          {11, "sound " + kScissors},
          {12, "sound " + kScissors},
          {13, "sound " + kScissors},
          {14, "sound " + kScissors},
          {15.66, kCraft + "star_ready loop"}}},
        {"star",
         "tap @starLayer/star",
         "down",
         {{kOnTouch, kClickCue},
          {0, kCraft + "star_move"},
          {0, kDragCue},
          {1.5, kScene + "star_out"},
          {1.5, kDragCue},
          {1.5, kScene + "hand loop"}}},
        {"picture",
         "tap @picture",
         "down",
         {{kOnTouch, kClickCue}, {kOnTouch, kScene + "hand_pause"}, {kOnTouch, kScene + "hand loop"}}},
        {"OK",
         "tap @ok",
         "down",
         {{kOnTouch, kClickCue}, {kOnTouch, kScene + "hand_pause"}, {kOnTouch, kScene + "pen0_ready loop"}}},
        {"pick pencil 0",
         "down @pen_0\nup @pen_0",
         "down",
         {{kOnTouch, kScene + "pen0_working"}, {kOnTouch, kClickCue}, {0.2, kScene + "pen0_ready loop"}}},
        {"balloon 0", "rub @pen_0 @balo_0 250", "move",
         rewardAt(1.2) + std::vector<Cue>{{1.2, kScene + "pen1_ready loop"}}},
        {"pick pencil 1",
         "down @pen_2\nup @pen_2",
         "down",
         {{kOnTouch, kScene + "pen1_working"}, {kOnTouch, kClickCue}, {0.2, kScene + "pen1_ready loop"}}},
        {"balloon 1", "rub @pen_2 @balo_1 250", "move", rewardAt(1.2)},
    };
    RoomRun run;
    for (const StageRow& row : kTable) {
        SCOPED_TRACE(row.stage);
        run.script("wait 0.5"); // a child's pause after the hint
        run.script(row.act);
        const int64_t moment = run.lastTouch(row.phase);
        const int64_t end = moment + run.frameOfCue(row.cues.back().at);
        run.runUntilFrame(end);
        EXPECT_EQ(run.cues(moment, end), run.expected(row.cues));
    }
}

// The board comes 5.5 s after the entry transition, speaks, stays 6.5 s and goes; then the first can waits,
// and the girl speaks a second later.
TEST(RoomDecorating, TheStagePopupIntroducesTheRoomAndOpensTheFirstCan) {
    RoomRun run;
    run.runUntilFrame(run.at(14) + 1);
    EXPECT_EQ(run.cues(run.readyFrame, run.at(14) + 1),
              run.expected({{kOnTouch, "anim girl3_ani.csb dhool loop"},
                            {5.5, "sound sounds/TKLN/popup-come.mp3"},
                            {6.0, "anim popUp3.csb ani"},
                            {6.0, "sound sounds/TKLN/popups/3.mp3"},
                            {13.0, kScene + "can0_ready loop"},
                            {14.0, "sound sounds/TKLN/room-playing/speaking/start.mp3"}}));
}

// The first can's grid opens 1 s after the view's greeting, the second one's as soon as it has arrived.
TEST(RoomDecorating, EachDressingViewOpensWhenItsCanHasArrived) {
    struct Case {
        int can;
        double opens;
    };
    for (const Case c : {Case{0, 2.66}, Case{1, 1.66}}) {
        SCOPED_TRACE(c.can);
        RoomRun run;
        if (c.can == 1) {
            run.toFirstDressing();
            run.dress(0);
            run.tap("dressLayer/stop");
        }
        run.script(c.can == 0 ? "until anim can0_ready 20" : "until anim can1_ready 5");
        run.tap(c.can == 0 ? "can_1" : "can_2");
        const int64_t tapped = run.lastDownFrame();
        run.runUntilFrame(tapped + run.frames(c.opens) - 1);
        EXPECT_EQ(run.room()->dressing(), -1);
        run.runUntilFrame(tapped + run.frames(c.opens));
        EXPECT_EQ(run.room()->dressing(), c.can);
    }
}

// --- Dressing a can ----------------------------------------------------------------------------------------

// The done button shows once a hair, an eye and a mouth are on; a second hair replaces the first.
TEST(RoomDecorating, TheDoneButtonShowsAndActsOnlyWithAllThreePieces) {
    RoomRun run;
    run.toFirstDressing();
    rt::Node* done = run.node("dressLayer/stop");
    run.choose(0, 0);
    run.choose(0, 4); // hair again
    run.choose(1, 1);
    EXPECT_FALSE(done->isVisible());
    // Tapped where it would be while hidden, it does nothing.
    run.script("tap 420 90\nwait 2");
    EXPECT_FALSE(run.played("dress_out"));
    EXPECT_EQ(run.room()->dressing(), 0);
    run.choose(2, 2);
    EXPECT_TRUE(done->isVisible());
    EXPECT_EQ(run.pictures("hair"),
              (std::vector<std::string>{"canDress/item_0/0.png", "canDress/item_0/0.png",
                                        "canDress/item_0/4.png", "canDress/item_0/4.png"}));
    run.tap("dressLayer/stop");
    run.script("until anim can1_ready 5");
    // The first can in the room wears the last pieces chosen, small.
    for (const char* part : {"hair", "eyes", "mouth"}) {
        rt::Node* onCan = run.node(part);
        EXPECT_TRUE(onCan->isVisible()) << part;
        EXPECT_FLOAT_EQ(onCan->getScaleX(), 0.35f) << part;
        EXPECT_FALSE(run.node(std::string("dressLayer/") + part)->isVisible()) << part;
    }
    EXPECT_FALSE(done->isVisible());
}

// Showing a page stops the sound effects; category and arrow taps are refused, a picture tap is not.
TEST(RoomDecorating, GridTapsTurnPagesStopSoundsAndAreRefused) {
    struct Case {
        const char* before; // taps that lead to the case
        const char* node;
        bool stopsSounds;
        bool accepted;
        int page; // the page shown afterwards
    };
    const Case kCases[] = {
        {"", "dressLayer/button_1", true, false, 0},
        {"tap @dressLayer/button_1", "grid/down", true, false, 1},
        {"tap @dressLayer/button_1\ntap @grid/down", "grid/down", true, false, 0},
        {"tap @dressLayer/button_1", "grid/up", true, false, 1},
        {"tap @dressLayer/button_1\ntap @grid/down", "grid/up", true, false, 0},
        // The page stays when the category changes.
        {"tap @dressLayer/button_1\ntap @grid/down", "dressLayer/button_2", true, false, 1},
        {"tap @dressLayer/button_1", "thumb_1_2", false, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.node);
        RoomRun run;
        run.toFirstDressing();
        if (*c.before) run.script(c.before);
        const rt::Vec2 p =
            run.node(c.node)->getParent()->convertToWorldSpace(run.node(c.node)->getPosition());
        const size_t stopsBefore = run.harness.trace.of("sound_stop").size();
        EXPECT_EQ(run.touchDown(p), c.accepted);
        EXPECT_EQ(run.harness.trace.of("sound_stop").size() > stopsBefore, c.stopsSounds);
        EXPECT_EQ(run.room()->grid().page(), c.page);
    }
}

// Every picture of the grid is chosen by a tap where it is drawn.
TEST(RoomDecorating, EveryGridPictureIsChosenWhereItIsDrawn) {
    RoomRun run;
    run.toFirstDressing();
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 6; ++k) {
            run.choose(c, k);
            const std::string piece = "canDress/item_" + std::to_string(c) + "/" + std::to_string(k) + ".png";
            const char* part[] = {"hair", "eyes", "mouth"};
            EXPECT_EQ(run.pictures(part[c]).back(), piece);
        }
}

// A chosen piece flies for 0.7 s and lands with a success, a decoration and the board's sound.
TEST(RoomDecorating, APieceLandsWithItsRewardAfterItsFlight) {
    RoomRun run;
    run.toFirstDressing();
    run.tap("dressLayer/button_2");
    run.tap("thumb_2_1");
    const int64_t tapped = run.lastDownFrame();
    run.runUntilFrame(tapped + run.frameOfCue(0.7));
    EXPECT_EQ(run.cues(tapped, tapped + run.frameOfCue(0.7)),
              run.expected({{kOnTouch, "sound " + kSelection},
                            {0.7, "sound sounds/success_k.mp3"},
                            {0.7, "sound sounds/dec_k.mp3"},
                            {0.7, "sound treatment_board.mp3"}}));
    EXPECT_EQ(run.pictures("mouth"),
              (std::vector<std::string>{"canDress/item_2/1.png", "canDress/item_2/1.png"}));
    EXPECT_TRUE(run.node("dressLayer/mouth")->isVisible());
    EXPECT_FALSE(run.node("mouth")->isVisible()) << "the room's can shows its pieces only when it is done";
}

// With a banner up as without, a piece flies onto the large can where its part is on the screen: a frame
// before it lands it is within 2 points of it.
TEST(RoomDecorating, APieceLandsOnItsPartWithAndWithoutABanner) {
    for (const int banner : {0, 80}) {
        SCOPED_TRACE(banner ? "under a banner" : "without a banner");
        RoomRun run;
        run.toFirstDressing();
        if (banner) {
            run.squeezeUnderBanner(banner);
            ASSERT_FLOAT_EQ(run.room()->getScaleY(), 0.875f);
        }
        run.tap("dressLayer/button_0");
        run.tap("thumb_0_2");
        const int64_t tapped = run.lastDownFrame();
        rt::Sprite* piece = run.childShowing("canDress/item_0/2.png");
        ASSERT_NE(piece, nullptr);
        const rt::Vec2 part = ActivityRun::onScreen(run.node("dressLayer/hair"));
        run.runUntilFrame(tapped + 20);
        EXPECT_NEAR(ActivityRun::onScreen(piece).x, part.x, 2.0);
        EXPECT_NEAR(ActivityRun::onScreen(piece).y, part.y, 2.0);
        run.runUntilFrame(tapped + 21);
        EXPECT_EQ(run.childShowing("canDress/item_0/2.png"), nullptr) << "landed";
    }
}

TEST(RoomDecorating, TheSecondCanIsShownAsItsOwnLargeCan) {
    RoomRun run;
    run.toSecondDressing();
    EXPECT_EQ(run.pictures("can"), std::vector<std::string>{"mainDress/can.png"});
}

// --- The craft stages --------------------------------------------------------------------------------------

// 251 rubbing moves bring a drawing out, however often the pencil is lifted; lifted, it goes back to rest.
TEST(RoomDecorating, EachDrawingNeeds251RubbingMovesKeptAcrossLifts) {
    struct Case {
        const char* before;
        const char* pencil;
        const char* target;
        rt::Vec2 rest;
        const char* hint;
        const char* next;
    };
    const Case kCases[] = {
        {"", "starLayer/pen_2", "starLayer/shade", {242.36f, 86.6f}, "pen_ready", "sezer_ready"},
        {"balloons", "pen_0", "balo_0", {514.66f, 315.97f}, "pen0_ready", "pen1_ready"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pencil);
        RoomRun run;
        if (*c.before) {
            run.toPictures();
            run.script("tap @picture\ntap @ok\nwait 0.5");
        } else {
            run.toPaper();
            run.script("tap @paper\nuntil anim pen_ready 5");
        }
        const size_t rubSounds = run.soundFrames("sounds/TKLN/invitation-making/pencil-rub.mp3").size();
        const std::string rub = std::string("rub @") + c.pencil + " @" + c.target + " ";
        run.script(rub + "99"); // 100 counted moves
        run.script("wait 0.3");
        rt::Node* pencil = run.node(c.pencil);
        EXPECT_NEAR(pencil->getPosition().x, c.rest.x, 0.01);
        EXPECT_NEAR(pencil->getPosition().y, c.rest.y, 0.01);
        EXPECT_EQ(run.node(c.target)->getOpacity(), 100);
        EXPECT_EQ(run.animFrames(c.hint).size(), 2u) << "the hint loops again after the lift";
        run.script(rub + "149\nwait 1"); // 250
        EXPECT_FALSE(run.played(c.next));
        EXPECT_EQ(run.node(c.target)->getOpacity(), 250);
        run.script(rub + "0\nwait 1.5"); // 251
        EXPECT_TRUE(run.played(c.next));
        EXPECT_EQ(run.node(c.target)->getOpacity(), 255);
        EXPECT_EQ(run.soundFrames("sounds/TKLN/invitation-making/pencil-rub.mp3").size() - rubSounds, 8u);
    }
}

// The garland stage leaves the craft view out of sight with the garland hung, though its way out is cut
// short by the picture's hint.
TEST(RoomDecorating, TheCraftViewLeavesWhenTheGarlandHangs) {
    RoomRun run;
    run.toPictures();
    run.script("frames 2");
    EXPECT_TRUE(run.node("stars")->isVisible());
    EXPECT_LE(run.node("starLayer")->getPosition().y, -640);
}

TEST(RoomDecorating, ThePictureFrameCyclesFromPictureZero) {
    RoomRun run;
    run.toPictures();
    for (int i = 0; i < 7; ++i)
        run.script("tap @picture\nwait 0.2");
    EXPECT_EQ(run.pictures("picture"),
              (std::vector<std::string>{"mainDress/pictures/0.png", "mainDress/pictures/1.png",
                                        "mainDress/pictures/2.png", "mainDress/pictures/3.png",
                                        "mainDress/pictures/4.png", "mainDress/pictures/5.png",
                                        "mainDress/pictures/0.png"}));
    EXPECT_TRUE(run.node("ok")->isVisible());
}

// After the second balloon no stage answers; the photo and the buttons still do.
TEST(RoomDecorating, AfterTheSecondBalloonNothingIsOpen) {
    RoomRun run;
    run.toPictures();
    run.script("tap @picture\ntap @ok\nwait 0.5\nrub @pen_0 @balo_0 250\n"
               "until anim pen1_ready 5\nrub @pen_2 @balo_1 250\nwait 5");
    const size_t anims = run.harness.trace.of("anim").size();
    const size_t clicks = run.soundFrames(kClick).size();
    const size_t pictures = run.harness.trace.of("picture").size();
    for (const char* node :
         {"can_1", "can_2", "paper", "picture", "ok", "pen_0", "pen_2", "balo_0", "balo_1"})
        run.script(std::string("tap @") + node + "\nwait 0.5");
    run.script("rub @pen_0 @balo_0 20\nwait 0.5");
    EXPECT_EQ(run.harness.trace.of("anim").size(), anims);
    EXPECT_EQ(run.harness.trace.of("picture").size(), pictures);
    EXPECT_EQ(run.soundFrames(kClick).size(), clicks);
    run.script("tap 220 550\nwait 0.5");
    EXPECT_EQ(run.harness.trace.of("capture").size(), 1u);
}

// --- Photo, leaving, refusals ------------------------------------------------------------------------------

// The capture button is inert until the first piece lands; a photo hides the grid and its buttons, and
// brings the buttons back but not the grid.
TEST(RoomDecorating, PhotosBeginWithTheFirstPieceAndLeaveTheGridClosed) {
    RoomRun run;
    run.toFirstDressing();
    run.script("tap 220 550\nwait 0.5");
    EXPECT_TRUE(run.harness.trace.of("capture").empty());
    run.choose(0, 1);
    run.tap("dressLayer/button_1");
    run.touchDown({220, 550});
    EXPECT_FALSE(run.node("dressLayer/button_0")->isVisible());
    run.script("wait 0.5");
    EXPECT_EQ(run.harness.trace.of("capture").size(), 1u);
    for (const char* node : {"dressLayer/button_0", "dressLayer/button_1", "dressLayer/button_2"})
        EXPECT_TRUE(run.node(node)->isVisible()) << node;
    EXPECT_FALSE(run.node("dressLayer/grid")->isVisible());
}

// Room decorating is the last of the ten: its next button leads back to the hub (or, in a studio's game
// with activities after it, to the next one).
std::string afterRoom() {
    return sceneCount() > 10 ? std::string(activityClass(10)) : "GamePlaySceneSelection";
}

TEST(RoomDecorating, HomeLeadsToTheHubAndNextAfterTheLastActivityToo) {
    for (const auto& [button, target] :
         {std::pair<std::string, std::string>{"tap 60 550", "GamePlaySceneSelection"},
          {"tap 140 550", afterRoom()}}) {
        SCOPED_TRACE(button);
        RoomRun run;
        run.script("until anim can0_ready 20"); // the ad break has gone
        run.script(button);
        run.script("wait 1");
        EXPECT_TRUE(run.sceneBuilt(target));
        EXPECT_EQ(std::string(rt::Director::instance().getRunningScene()->getClassName()), target);
    }
}

// While the busy lock is set, or outside every open target, a tap changes nothing.
TEST(RoomDecorating, TapsWhileBusyOrOnNothingHaveNoEffect) {
    RoomRun run;
    run.toFirstDressing();
    run.room()->setBusy(true);
    const size_t events = run.harness.trace.events.size();
    EXPECT_FALSE(run.touchDown(run.node("dressLayer/button_0")
                                   ->getParent()
                                   ->convertToWorldSpace(run.node("dressLayer/button_0")->getPosition())));
    run.room()->setBusy(false);
    EXPECT_TRUE(run.touchDown({600, 600}));
    EXPECT_EQ(run.harness.trace.events.size(), events);
    EXPECT_FALSE(run.node("dressLayer/grid")->isVisible());
}

TEST(RoomDecorating, ThePlaythroughEndsBackAtTheHubWithOnePhoto) {
    ActivityRun run("GamePlaySceneSelection");
    run.playthrough("room.script");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCanDress"));
    EXPECT_EQ(run.harness.trace.of("capture").size(), 1u);
    EXPECT_TRUE(run.sceneBuilt(afterRoom()));
    EXPECT_EQ(std::string(rt::Director::instance().getRunningScene()->getClassName()), afterRoom());
}

} // namespace
