// The exit dialog in the real scenes: after it closes, its buttons are gone even while it slides away.
#include "game/frontend/FrontEndHarness.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

struct ClosingCase {
    const char* what;
    const char* scene;
    const char* toOpen; // script lines that open the dialog
    const char* toClose;
};

} // namespace

// A tap on "yes" along its way out, on each frame of the 0.5 s closing animation, does not end the game.
TEST(ExitDialogClosing, YesDoesNothingWhileTheDialogSlidesAway) {
    const ClosingCase cases[] = {
        {"hub, second back key", "GamePlaySceneSelection", "wait 3.5\nkey back\nwait 0.6\n", "key back\n"},
        {"hub, no", "GamePlaySceneSelection", "wait 3.5\nkey back\nwait 0.6\n",
         "tap @exitMenu.csb/text/no\n"},
        // The main menu without promotion data: two back keys for the notice, the third opens the dialog.
        {"main menu, back key", "MainMenu",
         "wait 2.1\nkey back\nwait 0.6\nkey back\nwait 0.6\nkey back\nwait 0.6\n", "key back\n"},
        {"main menu, no", "MainMenu",
         "wait 2.1\nkey back\nwait 0.6\nkey back\nwait 0.6\nkey back\nwait 0.6\n",
         "tap @exitMenu.csb/text/no\n"},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrontEnd game(c.scene);
        ASSERT_EQ(game.run(c.toOpen), "");
        rt::Node* yes =
            rt::SceneFile::find(rt::Director::instance().getRunningScene(), "exitMenu.csb/text/yes");
        ASSERT_NE(yes, nullptr);
        ASSERT_EQ(game.trace().of("anim", "name", "exitIn").size(), 1u) << "the dialog is open";
        ASSERT_EQ(game.run(c.toClose), "");
        ASSERT_EQ(game.trace().of("anim", "name", "exitOut").size(), 1u) << "and closing";
        int taps = 0;
        for (int frame = 0; frame < 14; ++frame) {
            const rt::Vec2 at = game.centreOf("exitMenu.csb/text/yes");
            if (at.y < 640) {
                game.player().touch(Player::TouchPhase::Down, at);
                game.player().touch(Player::TouchPhase::Up, at);
                ++taps;
            }
            game.player().frame();
        }
        EXPECT_GE(taps, 5) << "yes was on screen for a while";
        EXPECT_FALSE(game.player().ended()) << "a tap on yes after the close ended the game";
        EXPECT_TRUE(game.trace().of("exit").empty());
    }
}
