/*
 * Launches the game through GameHarness and checks what that leaves behind: the settings written
 * and their order, the display values and search paths, and how time, sound and input behave
 * between the script's background and foreground commands. The results are read from the harness's
 * trace, its player and the instance() objects for settings, director and audio. Those objects are
 * shared, so the last test, which sets the director's frame size without a harness, puts it back
 * at the end.
 */
#include "catalog/SceneOrder.h"
#include "support/GameHarness.h"

#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// "key=value" of every setting written, in order.
std::vector<std::string> settingsWritten(const TraceRecorder& trace) {
    std::vector<std::string> out;
    // A key written twice is listed twice, which lets the first test see touchState both at the
    // front and in its later place.
    for (const auto& e : trace.of("setting"))
        out.push_back(e.text("key") + "=" + e.text("value"));
    return out;
}

} // namespace

TEST(Launch, WritesEveryLaunchValueInOrderThenTheLaunchFlags) {
    GameHarness game;
    game.launch();
    std::vector<std::string> expected = {
        "scaleY=false",     "adData=0",        "totalCoins=20",       "currentLevel=0", "soundState=true",
        "effectState=true", "touchState=true", "bannerAllowed=false", "scene_0=true"};
    for (int n = 1; n <= 9; ++n)
        expected.push_back("scene_" + std::to_string(n) + "=false");
    // One flag per scene number: an activity a studio adds after the ten has its own.
    for (int n = 10; n < sceneCount(); ++n)
        expected.push_back("scene_" + std::to_string(n) + "=false");
    for (const char* s : {"useCase=2", "load=5", "show=1", "isAdLoaded=false", "isHandAppear=true"})
        expected.push_back(s);
    std::vector<std::string> written = settingsWritten(game.trace);
    // Building the launch scene's layer opens the touch gate before the launch values are written.
    ASSERT_FALSE(written.empty());
    // touchState comes first from the layer and again as the seventh launch value, so the front
    // entry is checked alone and the list is compared from the second entry on.
    EXPECT_EQ(written.front(), "touchState=true");
    EXPECT_EQ(std::vector<std::string>(written.begin() + 1, written.end()), expected);
}

TEST(Launch, LaunchValuesOverwriteWhatAnEarlierRunStored) {
    TempDir data;
    { std::ofstream(data.file("settings.json")) << R"({"soundState": false, "isHandAppear": false})"; }
    // The stream above is a temporary that closes with its statement, so the file is complete
    // before the harness is built on its directory.
    PlayerConfig config;
    config.dataDir = data.path();
    GameHarness game(config);
    game.launch();
    // The default passed is false, so a missing key fails here just as a stored false does.
    EXPECT_TRUE(rt::Settings::instance().getBoolForKey("soundState", false));
    EXPECT_TRUE(rt::Settings::instance().getBoolForKey("isHandAppear", false));
}

TEST(Launch, DisplayAndSearchPathsAreSetUp) {
    GameHarness game;
    game.launch();
    rt::Director& d = rt::Director::instance();
    EXPECT_EQ(d.getViewName(), "thisGame");
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(d.getDesignSize(), (rt::Size{960, 640}));
    EXPECT_EQ(rt::FileUtils::instance().searchPaths(),
              (std::vector<std::string>{"Armatures/", "misc/", "scenes/", "sounds/", "starsPop/"}));
    EXPECT_EQ(game.trace.of("scene", "name", "Policy").size(), 3u) << "built, enter, ready";
}

TEST(Launch, BackgroundStopsTimeAndForegroundResumesIt) {
    GameHarness game;
    game.launch();
    game.player->frames(3);
    double before = game.player->time();
    game.trace.clear();
    // The second background command arrives while the game is already in the background, and the
    // script must still report no error.
    EXPECT_EQ(game.script("background\nwait 2\ntap 480 320\nkey back\nbackground\n"), "");
    EXPECT_DOUBLE_EQ(game.player->time(), before);
    EXPECT_TRUE(rt::AudioEngine::instance().isPaused()) << "the platform holds its sounds";
    EXPECT_TRUE(game.trace.events.empty())
        << "no frame, touch or key reached the game: " << game.trace.events.front().toJson();
    EXPECT_EQ(game.script("foreground\nwait 1\n"), "");
    EXPECT_FALSE(rt::AudioEngine::instance().isPaused());
    // Only the 1 s wait after foreground counts; the 2 s spent in the background are not caught
    // up.
    EXPECT_NEAR(game.player->time(), before + 1, 1e-9);
    EXPECT_EQ(game.trace.of("touch").size(), 0u);
}

TEST(Launch, StretchToFillScalesEachAxisOnItsOwn) {
    rt::Director& d = rt::Director::instance();
    d.setFrameSize({1920, 1080});
    // 1920 / 960 = 2 and 1080 / 640 = 1.6875.
    EXPECT_FLOAT_EQ(d.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(d.getScaleY(), 1.6875f);
    EXPECT_EQ(d.getVisibleSize(), (rt::Size{960, 640})) << "never cropped";
    // Window y runs down from the top and design y runs up from the bottom, so the window's origin
    // maps to y = 640.
    EXPECT_EQ(d.convertFromWindow({0, 0}), (rt::Vec2{0, 640}));
    d.setFrameSize({960, 640});
}
