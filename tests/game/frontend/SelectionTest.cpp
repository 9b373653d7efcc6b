#include "game/frontend/FrontEndHarness.h"

#include "frontend/GamePlaySceneSelection.h"
#include "platform/Settings.h"

#include "promotion/PromotionAssets.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// Arrays rather than pointers: the names serve as template arguments of standInScene, and a
// pointer to a string literal isn't allowed there.
constexpr char kDrawing[] = "GamePlaySceneDrawing";
constexpr char kCanDress[] = "GamePlaySceneCanDress";

// The hub as the first scene: entered on frame 1; its buttons are wired on frame 91 (1.0 s wait, 2.0 s
// zoom, from the frame after the entry).
class Hub : public ::testing::Test {
protected:
    Hub() : game("GamePlaySceneSelection") {}

    // Counts from the current frame, so it works however many frames have gone by: straight after
    // the launch, on frame 1, it runs 90. It must be called before frame 91, or the count turns
    // negative.
    void untilButtonsLive() { game.player().frames(91 - rt::Director::instance().getFrameCount()); }
    std::string button(int i) const { return "@bg/button_" + std::to_string(i); }
    // The hub layer is the scene's first child. The result is null when there is no running scene,
    // the scene is empty or its first child is of another class.
    GamePlaySceneSelection* hub() const {
        rt::Scene* s = rt::Director::instance().getRunningScene();
        return s && s->getChildrenCount() ? dynamic_cast<GamePlaySceneSelection*>(s->getChildren()[0].get())
                                          : nullptr;
    }
    rt::Node* hand() const {
        return rt::SceneFile::find(rt::Director::instance().getRunningScene(), "bg/hand");
    }
    size_t logged(const std::string& text) const { return game.game.trace.of("log", "text", text).size(); }

    StandInActivity drawing{kDrawing, &standInScene<kDrawing>};
    StandInActivity canDress{kCanDress, &standInScene<kCanDress>};
    StandInActivity planting{"GamePlayScenePlanting", nullptr}; // unknown to the registry
    FrontEnd game;
};

} // namespace

TEST_F(Hub, TheButtonsComeAliveThreeSecondsAfterTheEntry) {
    game.player().frames(89);
    ASSERT_EQ(rt::Director::instance().getFrameCount(), 90) << "entered on frame 1; 3 s end on frame 91";
    // Touch commands run inside the current frame, so this press still falls on frame 90 and the
    // single frame() below lands exactly on 91. The cancel lifts the finger without completing a
    // tap.
    ASSERT_EQ(game.run("down " + button(9) + "\ncancel " + button(9) + "\n"), "");
    EXPECT_EQ(logged("touch is working"), 0u) << "dead before 3 s";
    EXPECT_TRUE(game.trace().of("sound").empty());
    EXPECT_FALSE(hub()->isPicked());

    game.player().frame();
    ASSERT_EQ(game.run("down " + button(9) + "\n"), "");
    EXPECT_EQ(logged("touch is working"), 1u) << "live from 3 s on";
    EXPECT_TRUE(hub()->isPicked());
}

TEST_F(Hub, EachBoardStartsItsActivity) {
    struct Case {
        int button;
        const char* activity;
        const char* position;
    } cases[] = {{0, kDrawing, "position x = 120.000000, y = 390.000000"},
                 {9, kCanDress, "position x = 840.000000, y = 210.000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        // A pick uses up the hub, as its listeners are gone, so each case starts on a new one: 0.5
        // s for the fade, then 3.0 s until the boards answer.
        rt::Director::instance().replaceScene(GamePlaySceneSelection::createScene());
        game.player().advance(0.5);
        game.player().advance(3.0);
        game.trace().clear();
        // The press alone makes the pick; no release is needed.
        ASSERT_EQ(game.run("down " + button(c.button) + "\n"), "");
        EXPECT_EQ(logged("touch is working"), 1u);
        EXPECT_EQ(logged(c.position), 1u);
        EXPECT_EQ(game.trace().of("sound", "file", "sounds/selection.mp3").size(), 1u);
        EXPECT_EQ(game.listeners(), 0u) << "no further touch, key or button reaches the hub";

        // In the same frame, neither the home button nor another board reacts any more.
        ASSERT_EQ(game.run("cancel " + button(c.button) + "\ndown 80 550\nup 80 550\ndown 660 390\n"), "");
        // The later press on another board has not replaced the recorded index, and the one sound
        // is still that of the pick.
        EXPECT_EQ(hub()->pickedIndex(), c.button);
        EXPECT_EQ(game.trace().of("sound").size(), 1u);

        // The activity is built a frame after the press and becomes the running scene when the 0.5
        // s fade is over.
        game.player().frame();
        auto built = game.trace().of("scene", "phase", "built");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].text("name"), c.activity);
        game.player().advance(0.5);
        EXPECT_EQ(game.runningScene(), c.activity);
    }
}

// The hint is shown on every visit of a run until an activity has been picked.
TEST_F(Hub, TheHandHintShowsUntilTheFirstPick) {
    EXPECT_TRUE(hand()->isVisible()) << "first visit";
    EXPECT_GT(hand()->getNumberOfRunningActions(), 0u) << "it bobs";

    // Home and back through the main menu's play button: the hint stays.
    untilButtonsLive();
    // On the way, the main menu's notice has to slide in and be closed, as it covers the play
    // button until then.
    ASSERT_EQ(game.run("tap @home\nwait 2.1\ntap @mainAd.csb/modal/btnOk\nwait 0.6\ntap "
                       "@mainMenu.csb/button\nuntil scene GamePlaySceneSelection\n"),
              "");
    EXPECT_TRUE(hand()->isVisible());

    // Covers the fade and the 3 s before the boards answer again, with time to spare.
    game.player().advance(4);
    ASSERT_EQ(game.run("tap " + button(9) + "\nuntil scene GamePlaySceneCanDress\n"), "");
    // The default is true, so this passes only if the pick really stored false.
    EXPECT_FALSE(rt::Settings::instance().getBoolForKey("isHandAppear", true));

    rt::Director::instance().replaceScene(GamePlaySceneSelection::createScene());
    game.player().advance(1);
    EXPECT_FALSE(hand()->isVisible()) << "the rest of the run";
    EXPECT_GT(hand()->getNumberOfRunningActions(), 0u) << "hidden, it still bobs";
}

// A board whose activity the registry does not know only says so; the hub goes on working.
TEST_F(Hub, ABoardWithAnUnknownActivityLeavesTheHubWorking) {
    untilButtonsLive();
    // Taken once the boards are wired, so an equal count after the tap shows that the failed pick
    // removed no listener.
    const size_t listeners = game.listeners();
    ASSERT_EQ(game.run("tap " + button(3) + "\nwait 1\n"), "");
    EXPECT_EQ(logged("no activity has scene number 3"), 1u);
    EXPECT_EQ(logged("touch is working"), 0u);
    EXPECT_FALSE(hub()->isPicked());
    EXPECT_EQ(game.listeners(), listeners);
    EXPECT_TRUE(hand()->isVisible());
    // With false as the default, only a stored true passes: the gate was not closed by the failed
    // pick.
    EXPECT_TRUE(rt::Settings::instance().getBoolForKey("touchState", false));
    EXPECT_EQ(game.runningScene(), "GamePlaySceneSelection");

    ASSERT_EQ(game.run("tap " + button(9) + "\nuntil scene GamePlaySceneCanDress\n"), "")
        << "another board still works";
}

TEST_F(Hub, AClosedTouchGateOnlyRecordsTheBoard) {
    untilButtonsLive();
    rt::Settings::instance().setBoolForKey("touchState", false);
    ASSERT_EQ(game.run("tap " + button(9) + "\nwait 1\n"), "");
    // The index is noted before the gate is checked, so pickedIndex() alone doesn't prove a pick;
    // isPicked() does.
    EXPECT_EQ(hub()->pickedIndex(), 9);
    EXPECT_FALSE(hub()->isPicked());
    EXPECT_EQ(logged("touch is working"), 0u);
    EXPECT_EQ(game.runningScene(), "GamePlaySceneSelection");
}

// The back key belongs to the exit dialog; the hub neither leaves nor ends. Home leads to the main menu.
TEST_F(Hub, TheBackKeyOpensAndClosesTheExitDialogAndHomeLeadsToTheMainMenu) {
    untilButtonsLive();
    game.trace().clear();
    ASSERT_EQ(game.run("key back\nwait 1\n"), "");
    EXPECT_EQ(game.runningScene(), "GamePlaySceneSelection");
    // The first key press plays the dialog's entrance and the second its way out, while the hub
    // stays the running scene throughout.
    EXPECT_EQ(game.trace().of("anim", "name", std::string(exitMenuAssets::kIn)).size(), 1u);
    EXPECT_TRUE(game.trace().of("exit").empty());
    ASSERT_EQ(game.run("key back\nwait 1\n"), "");
    EXPECT_EQ(game.trace().of("anim", "name", std::string(exitMenuAssets::kOut)).size(), 1u);

    ASSERT_EQ(game.run("tap @home\n"), "");
    // The trace was last cleared before the two key presses, so the single click also shows that
    // the back key makes no such sound.
    EXPECT_EQ(game.trace().of("sound", "file", "sounds/selection.mp3").size(), 1u);
    EXPECT_EQ(game.trace().of("scene", "name", "MainMenu").size(), 2u) << "built and entered at once";
}

// No board is dead: with the real activities, each of the ten boards builds its own and enters it.
TEST(HubBoards, EachOfTheTenBoardsBuildsItsRealActivity) {
    // The position in the list is the board's index, which is also the activity's scene number:
    // board 3 is GamePlayScenePlanting, the class reported as number 3 when it is hidden.
    const char* kBoardActivity[] = {
        "GamePlaySceneDrawing",  "GamePlaySceneCackMake", "GamePlayScenePoolClean", "GamePlayScenePlanting",
        "GamePlaySceneSpa",      "GamePlaySceneMakeUp",   "GamePlaySceneDressUp",   "GamePlaySceneHouseMake",
        "GamePlaySceneModeling", "GamePlaySceneCanDress",
    };
    FrontEnd game("GamePlaySceneSelection");
    for (int board = 0; board < 10; ++board) {
        const std::string activity = kBoardActivity[board];
        SCOPED_TRACE(activity);
        // From the second round on, this replaces the activity the previous board has started, so
        // each real activity is also left again.
        rt::Director::instance().replaceScene(GamePlaySceneSelection::createScene());
        game.player().advance(3.5);
        game.trace().clear();
        ASSERT_EQ(game.run("tap @bg/button_" + std::to_string(board) + "\nwait 0.5\n"), "");
        auto built = game.trace().of("scene", "phase", "built");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].text("name"), activity);
        EXPECT_EQ(game.trace().of("scene", "phase", "enter").size(), 1u);
        EXPECT_EQ(game.runningScene(), activity);
    }
}
