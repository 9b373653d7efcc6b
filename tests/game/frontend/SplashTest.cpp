/*
 * Follows the game from its launch through the splash to the main menu and checks the frame of
 * each step in the trace. Time runs at 30 frames a second, so every delay is compared as a whole
 * number of frames. The scene events give the reference points, and sounds, music, log lines and
 * host messages are measured against them. One test swaps in a transport that never answers, to
 * see open requests dropped.
 */
#include "game/frontend/FrontEndHarness.h"

#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

// The frame of the first scene event of this class and phase, or -1.
int64_t sceneFrame(const TraceRecorder& trace, const std::string& name, const std::string& phase) {
    // Events are stored in the order they happen, so the first match is the earliest. The trace's
    // own lookup takes one field, while this needs name and phase together.
    for (const auto& e : trace.events)
        if (e.ev == "scene" && e.text("name") == name && e.text("phase") == phase) return e.frame;
    // Two missing events would both give -1 and look simultaneous, so at least one side of a
    // comparison should be pinned to a known frame first.
    return -1;
}

int64_t firstFrame(const TraceRecorder& trace, const std::string& ev, const std::string& key,
                   const std::string& value) {
    return trace.frameOf(ev, key, value);
}

} // namespace

// From the launch to the main menu, as `lumora --headless --seconds 8` shows it. The first scene is
// entered on frame 1; a wait started then takes its first step on frame 2, like any other.
TEST(LaunchToMainMenu, HandsOverWithTheTimingsOfEachScene) {
    FrontEnd game;
    // A touch in the middle of the splash reaches nothing.
    EXPECT_EQ(game.run("wait 2\ntap 480 320\ntap 480 370\n"), "");
    // With the 2 s above this makes about 8 s, enough for the menu, built on frame 184, to finish
    // its fade.
    game.player().advance(6);
    const TraceRecorder& t = game.trace();

    EXPECT_EQ(sceneFrame(t, "Policy", "ready"), 1);
    const int64_t splashBuilt = sceneFrame(t, "Splash", "built");
    // The wait steps on frames 2, 3 and 4, three frames of 1/30 s.
    EXPECT_EQ(splashBuilt, 4) << "0.1 s of game time after the launch scene's entry";
    EXPECT_EQ(sceneFrame(t, "Splash", "ready") - splashBuilt, 15) << "the 0.5 s fade, asked for by a timer";
    // The old scene leaves only when the fade ends, in the frame in which the new one is ready: 4
    // + 15 = 19.
    EXPECT_EQ(sceneFrame(t, "Policy", "exit"), sceneFrame(t, "Splash", "ready"));

    const int64_t splashReady = sceneFrame(t, "Splash", "ready");
    // The logo sound counts from the end of the fade, but the two delays below count from the
    // building of the splash: frames 49, 154 and 184.
    EXPECT_EQ(firstFrame(t, "sound", "file", "allPubSounds/tavik-studio.mp3") - splashReady, 30) << "1.0 s";
    EXPECT_EQ(firstFrame(t, "log", "text", "load next scene crash") - splashBuilt, 150) << "5.0 s";
    EXPECT_EQ(t.of("log", "text", "load next scene crash").size(), 1u);

    const int64_t menuBuilt = sceneFrame(t, "MainMenu", "built");
    EXPECT_EQ(menuBuilt - splashBuilt, 180) << "6.0 s after the splash was built";
    EXPECT_EQ(firstFrame(t, "host_out", "json", R"({"calling_method_name":"hideAd"})"), menuBuilt);
    // The music begins as the menu's fade starts, the welcome only once it is over.
    EXPECT_EQ(firstFrame(t, "music", "file", "sounds/bg.mp3"), sceneFrame(t, "MainMenu", "enter"));
    EXPECT_EQ(firstFrame(t, "sound", "file", "sounds/welcome.mp3"), sceneFrame(t, "MainMenu", "ready"));

    // The only sounds before the main menu are the logo's.
    for (const auto& e : t.of("sound"))
        if (e.frame < menuBuilt) {
            EXPECT_EQ(e.text("file"), "allPubSounds/tavik-studio.mp3");
        }
    EXPECT_EQ(game.runningScene(), "MainMenu");
}

TEST(LaunchToMainMenu, TheLaunchSceneShowsNothingAndTakesNoTouch) {
    FrontEnd game;
    rt::Scene* launch = rt::Director::instance().getRunningScene();
    ASSERT_EQ(launch->getClassName(), "Policy");
    ASSERT_EQ(launch->getChildrenCount(), 1u);
    EXPECT_EQ(launch->getChildren()[0]->getChildrenCount(), 0u) << "its layer has no children";
    EXPECT_EQ(game.listeners(), 0u);
}

TEST(Splash, ResetsThePromotionStateWhenBuilt) {
    FrontEnd game;
    game.trace().clear();
    // The launch scene was entered on frame 1, so three frames reach frame 4, on which the splash
    // is built.
    game.player().frames(3);
    std::vector<std::string> written;
    for (const auto& e : game.trace().of("setting"))
        written.push_back(e.text("key") + "=" + e.text("value"));
    const std::vector<std::string> expected = {"touchState=true",
                                               "rulesMetaResponce=NULL",
                                               "rulesExitMetaResponce=NULL",
                                               "exitImagePath=NULL",
                                               "adImagePath=NULL",
                                               "newImagePath=NULL",
                                               "laodingImages=true",
                                               "downloadAdImageComplete=false",
                                               "downloadExitImageComplete=false",
                                               "downloadThumbImageComplete=false"};
    // Further settings may follow, so only the beginning is compared, in order. The size check
    // must stop the test first, or the range below would run past the end.
    ASSERT_GE(written.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + expected.size()), expected)
        << "the touch gate opens as every scene is built, then the promotion keys";
}

// Requests still open 5.0 s after the splash was built are dropped: their answers never arrive.
TEST(Splash, DropsTheOpenPromotionRequestsAfterFiveSeconds) {
    auto hanging = std::make_shared<HangingTransport>();
    FrontEnd game({}, hanging);
    // framesUntil() counts from the frame of the call: 4 - 1 = 3.
    ASSERT_EQ(game.framesUntil("scene", "name", "Splash"), 3) << "built on frame 4";
    EXPECT_EQ(rt::HttpClient::instance().pendingCount(), 2u) << "both promotion documents asked for";
    // 149 frames are 4.97 s after the splash was built; the single frame further down completes
    // the 150 of 5.0 s.
    game.player().frames(149);
    EXPECT_EQ(rt::HttpClient::instance().pendingCount(), 2u) << "still waiting at 4.97 s";
    game.player().frames(1);
    EXPECT_EQ(rt::HttpClient::instance().pendingCount(), 0u) << "dropped at 5.0 s";
    game.trace().clear();
    // Ends 6.5 s after the splash was built: the menu follows at 6.0 s and needs 0.5 s to fade in.
    // An answer from a dropped request would show up as an http event meanwhile.
    game.player().advance(1.5);
    EXPECT_TRUE(game.trace().of("http").empty());
    EXPECT_EQ(game.runningScene(), "MainMenu");
}
