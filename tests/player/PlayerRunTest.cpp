#include "support/GameHarness.h"

#include "director/Director.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

PlayerConfig hub() {
    return PlayerConfig{.startScene = "GamePlaySceneSelection", .drawOnDemand = true};
}

} // namespace

// A scripted gesture whose first touch ends the game delivers nothing after that: no later phase, no key.
TEST(PlayerRun, NothingIsDeliveredAfterTheGameEnds) {
    const char* gestures[] = {"tap @exitMenu.csb/text/yes\n",
                              "drag @exitMenu.csb/text/yes @exitMenu.csb/text/no\n",
                              "rub @exitMenu.csb/text/yes @exitMenu.csb/text/no 5\n"};
    for (const char* gesture : gestures) {
        SCOPED_TRACE(gesture);
        GameHarness game(hub());
        game.launch();
        // The exit dialog open; its "yes" ends the game on touch down.
        ASSERT_EQ(game.script("wait 3.5\nkey back\nwait 1\n"), "");
        game.trace.clear();
        EXPECT_EQ(game.script(gesture), "");
        ASSERT_TRUE(game.player->ended());
        EXPECT_EQ(game.player->exitStatus(), 0);
        game.player->backKey();
        game.player->hostMessage(R"({"calling_method_name":"returnFromAD"})");
        EXPECT_EQ(game.trace.texts("touch", "phase"), std::vector<std::string>{"down"});
        EXPECT_TRUE(game.trace.of("key").empty());
        EXPECT_TRUE(game.trace.of("host_in").empty());
    }
}

TEST(PlayerRun, RealtimePacesHeadlessFramesToTheWallClock) {
    GameHarness game(PlayerConfig{.startScene = "AssetDemo", .drawOnDemand = true, .realtime = true});
    game.launch();
    const auto start = std::chrono::steady_clock::now();
    game.player->advance(0.5);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, 0.45) << "15 frames of 1/30 s";
}

// A transfer cut off by the end of an earlier run left its temporary file in the data folder.
TEST(PlayerRun, AStartRemovesUnfinishedDownloadsOfAnEarlierRun) {
    TempDir data;
    std::ofstream(data.file("adImage.png.part1")) << "half";
    std::ofstream(data.file("adImage.png")) << "whole";
    GameHarness game(PlayerConfig{.dataDir = data.path().string(), .startScene = "AssetDemo"});
    EXPECT_FALSE(std::filesystem::exists(data.file("adImage.png.part1")));
    EXPECT_TRUE(std::filesystem::exists(data.file("adImage.png")));
}

// A capture asked for just before a run ends is not taken in the next run.
TEST(PlayerRun, ACaptureLeftPendingEndsWithItsRun) {
    bool completed = false;
    {
        GameHarness game(hub());
        game.launch();
        rt::Renderer::instance().captureNextFrame("left.png",
                                                  [&](bool, const std::string&) { completed = true; });
    }
    GameHarness next(hub());
    next.launch();
    next.player->frames(2);
    EXPECT_TRUE(next.trace.of("capture").empty());
    EXPECT_FALSE(completed);
}

// A headless run spends nothing on GL until something looks at a frame: the launch, the splash, the menu
// and the hub run without a context; the first shot makes one and gets its picture.
TEST(PlayerRun, AHeadlessRunMakesTheGlContextOnlyWhenAShotFirstNeedsIt) {
    if (rt::Renderer::instance().hasContext()) GTEST_SKIP() << "an earlier test in this process made one";
    GameHarness game(PlayerConfig{.drawOnDemand = true});
    game.launch();
    game.player->advance(12);
    ASSERT_FALSE(game.trace.of("scene").empty());
    EXPECT_FALSE(rt::Renderer::instance().hasContext());
    std::string error;
    std::string file = (game.dir.path() / "shot.png").string();
    if (!game.player->shot(file, error)) GTEST_SKIP() << "no GL on this machine: " << error;
    EXPECT_TRUE(rt::Renderer::instance().hasContext());
    EXPECT_TRUE(std::filesystem::exists(file));
}
