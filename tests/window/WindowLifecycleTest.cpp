// The player in a real window (run on a virtual X screen with a window manager, see under-xvfb): the
// window minimised and restored takes the game to the background and back, as a device does.
#include "window/WindowRun.h"

#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "scene/Scene.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

TEST(Window, AMinimisedWindowStandsStillAndGoesOnAtTheSameGameTime) {
    WindowRun run("GamePlaySceneCackMake");
    ASSERT_TRUE(run.player->hasWindow());
    run.seconds(1.0);
    // A looped sound plays when the window goes down, on the mixer's (dummy) device.
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the mixer has no device";
    rt::AudioEngine::instance().playEffect("sounds/TKLN/expressions/0.mp3", true);
    run.player->frame();
    rt::Director& director = rt::Director::instance();
    rt::Scene* scene = director.getRunningScene();

    SDL_MinimizeWindow(run.window());
    ASSERT_TRUE(run.framesUntil([&] { return run.player->inBackground(); }, 20.0)) << "never minimised";
    const double time = run.player->time();
    const int64_t frame = director.getFrameCount();
    run.trace.clear();
    run.wallSeconds(5.0);
    EXPECT_TRUE(run.trace.events.empty()) << "first event: " << run.trace.events.front().ev;
    EXPECT_EQ(director.getFrameCount(), frame) << "no frame ran";
    EXPECT_DOUBLE_EQ(run.player->time(), time);
    EXPECT_TRUE(rt::AudioEngine::instance().isPaused());
    EXPECT_GT(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1)) << "every channel holds";
    run.player->touch(Player::TouchPhase::Down, {480, 320});
    run.player->backKey();
    EXPECT_TRUE(run.trace.events.empty()) << "nothing reaches the game in the background";

    SDL_RestoreWindow(run.window());
    ASSERT_TRUE(run.framesUntil([&] { return !run.player->inBackground(); }, 20.0)) << "never restored";
    EXPECT_FALSE(rt::AudioEngine::instance().isPaused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(director.getRunningScene(), scene);
    // The ad break asks for the interstitial 2 s after the scene was ready, as it would have unminimised.
    ASSERT_TRUE(run.framesUntil([&] { return !run.trace.of("host_out").empty(); }, 20.0));
    EXPECT_EQ(
        run.trace.of("host_out")[0].text("json"),
        R"({"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})");
    EXPECT_NEAR(run.trace.of("host_out")[0].time, 2.033, 0.001);
    rt::AudioEngine::instance().stopAllEffects();
}

} // namespace
