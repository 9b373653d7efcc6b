#include "game/frontend/FrontEndHarness.h"

#include "platform/Settings.h"

#include <gtest/gtest.h>

using namespace frontend_test;

namespace {

constexpr const char* kTitle = "@mainMenu.csb/title";
constexpr const char* kPlay = "@mainMenu.csb/button";
constexpr const char* kMoreFun = "@mainMenu.csb/moreFun";
constexpr const char* kNothing = "420 440"; // sky between the boards
// Without promotion data the privacy notice covers the middle of the menu until it is closed.
constexpr const char* kCloseNotice = "wait 2.1\ntap @mainAd.csb/modal/btnOk\nwait 0.6\n";

size_t count(const TraceRecorder& t, const std::string& ev, const std::string& key,
             const std::string& value) {
    return t.of(ev, key, value).size();
}

size_t eyeMoves(const TraceRecorder& t) {
    size_t n = 0;
    for (const auto& e : t.of("log"))
        if (e.text("text").starts_with("eye position")) ++n;
    return n;
}

} // namespace

// The title reacts once a second at most; a touch in between only moves the girls' eyes. A tap takes one
// frame, so "frames 29" puts the second touch 30 frames (1.0 s) after the first.
TEST(MainMenu, TheTitleAnswersOnceASecond) {
    struct Case {
        const char* between;
        size_t titleSounds;
    } cases[] = {{"wait 0.5", 1}, {"frames 28", 1}, {"frames 29", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        FrontEnd game("MainMenu");
        ASSERT_EQ(game.run(kCloseNotice), ""); // it slides in over the title
        game.trace().clear();
        ASSERT_EQ(game.run(std::string("tap ") + kTitle + "\n" + c.between + "\ntap " + kTitle + "\n"), "");
        EXPECT_EQ(count(game.trace(), "sound", "file", "sounds/title.mp3"), c.titleSounds);
        EXPECT_EQ(eyeMoves(game.trace()), 6u) << "three eyes on each touch down";
    }
}

TEST(MainMenu, EveryTouchUpPlaysTheTitleWiggle) {
    FrontEnd game("MainMenu");
    game.trace().clear();
    auto wiggles = [&] { return count(game.trace(), "anim", "name", "touchingAni"); };
    ASSERT_EQ(game.run(std::string("down ") + kNothing + "\nframes 3\n"), "");
    EXPECT_EQ(wiggles(), 0u);
    ASSERT_EQ(game.run(std::string("up ") + kNothing + "\n"), "");
    EXPECT_EQ(wiggles(), 1u) << "also after a touch that hit nothing";
    EXPECT_TRUE(game.trace().of("sound").empty());
}

// While the finger is down the eyes follow it; when it is lifted they are back where they rest.
TEST(MainMenu, TheEyesFollowTheFingerAndReturn) {
    FrontEnd game("MainMenu");
    rt::Node* lens = rt::SceneFile::find(rt::Director::instance().getRunningScene(), "girl1/lens");
    ASSERT_NE(lens, nullptr);
    const rt::Vec2 rest = lens->getPosition();
    ASSERT_EQ(game.run("down 900 600\nframes 10\nmove 910 610\nframes 10\n"), "");
    EXPECT_NE(lens->getPosition(), rest);
    ASSERT_EQ(game.run("up 910 610\n"), "");
    EXPECT_EQ(lens->getPosition(), rest);
}

// A closed touch gate (a promotion overlay on top, or the play button touched) refuses every touch.
TEST(MainMenu, AClosedTouchGateRefusesTouches) {
    struct Case {
        bool gateOpen;
        size_t titleSounds, eyes;
    } cases[] = {{true, 1, 3}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateOpen ? "open" : "closed");
        FrontEnd game("MainMenu");
        rt::Settings::instance().setBoolForKey("touchState", c.gateOpen);
        game.trace().clear();
        ASSERT_EQ(game.run(std::string("tap ") + kTitle + "\n"), "");
        EXPECT_EQ(count(game.trace(), "sound", "file", "sounds/title.mp3"), c.titleSounds);
        EXPECT_EQ(eyeMoves(game.trace()), c.eyes);
    }
}

// Play: the click at once, the gate closed and every listener gone; 1.0 s later the banner request,
// "showAd" and the hub, which has faded in 0.5 s after that.
TEST(MainMenu, PlayLeadsToTheHubOneSecondLaterThenTheFade) {
    FrontEnd game("MainMenu");
    ASSERT_EQ(game.run(kCloseNotice), "");
    game.trace().clear();
    const int64_t touched = rt::Director::instance().getFrameCount();
    ASSERT_EQ(game.run(std::string("down ") + kPlay + "\n"), "");
    EXPECT_EQ(count(game.trace(), "sound", "file", "sounds/selection.mp3"), 1u);
    EXPECT_FALSE(rt::Settings::instance().getBoolForKey("touchState", true));
    EXPECT_EQ(game.listeners(), 0u);

    ASSERT_EQ(game.run(std::string("up ") + kPlay + "\ntap " + kTitle + "\nkey back\n"), "");
    EXPECT_EQ(count(game.trace(), "sound", "file", "sounds/title.mp3"), 0u) << "nothing reacts any more";

    const int64_t built = game.framesUntil("scene", "name", "GamePlaySceneSelection");
    ASSERT_GT(built, 0);
    const TraceRecorder& t = game.trace();
    const int64_t hubBuilt = t.frameOf("scene", "name", "GamePlaySceneSelection");
    EXPECT_EQ(hubBuilt - touched, 30) << "1.0 s after the touch";
    EXPECT_EQ(t.frameOf("host_out", "json", R"({"calling_method_name":"showAd"})"), hubBuilt);
    EXPECT_EQ(
        t.frameOf(
            "host_out", "json",
            R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"),
        hubBuilt)
        << "no banner height known yet: a banner is requested";
    EXPECT_EQ(t.frameOf("setting", "key", "isOnMain"), hubBuilt);
    EXPECT_FALSE(rt::Settings::instance().getBoolForKey("isOnMain", true));

    EXPECT_EQ(game.framesUntil("scene", "phase", "ready"), 15) << "the 0.5 s fade, asked for by a timer";
    EXPECT_EQ(game.runningScene(), "GamePlaySceneSelection");
}

TEST(MainMenu, TheMoreFunBoardOpensTheStorePageAndTheMenuStays) {
    FrontEnd game("MainMenu");
    game.trace().clear();
    ASSERT_EQ(game.run(std::string("tap ") + kMoreFun + "\nwait 2\n"), "");
    auto urls = game.trace().of("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].text("url"), "market://search?q=pub:Tavik+Studio");
    EXPECT_EQ(count(game.trace(), "sound", "file", "sounds/selection.mp3"), 1u);
    EXPECT_EQ(game.runningScene(), "MainMenu");
}

// The music starts only when it is on at the time the menu is entered.
TEST(MainMenu, TheMusicFollowsTheSoundSwitch) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        FrontEnd game("AssetDemo");
        rt::Settings::instance().setBoolForKey("soundState", on);
        game.trace().clear();
        rt::Director::instance().replaceScene(sceneRegistry::create("MainMenu"));
        game.player().advance(1);
        EXPECT_EQ(count(game.trace(), "music", "op", "play"), on ? 1u : 0u);
    }
}

// The back key belongs to the exit dialog; the menu itself neither leaves nor ends.
TEST(MainMenu, TheBackKeyLeavesTheMenuAsItIs) {
    FrontEnd game("MainMenu");
    game.trace().clear();
    ASSERT_EQ(game.run("key back\nwait 2\n"), "");
    EXPECT_EQ(game.runningScene(), "MainMenu");
    EXPECT_TRUE(game.trace().of("scene").empty());
    EXPECT_TRUE(game.trace().of("exit").empty());
}
