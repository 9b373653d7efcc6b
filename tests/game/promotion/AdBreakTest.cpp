/*
 * Checks the ad break: the loading screen and its bar, the messages exchanged with the host and
 * the state given back at the end. A Break stores the policy numbers, starts the break on the
 * stage's layer and measures time from that moment. A break ends either through its own timers or
 * through the host's report that the interstitial was closed, and the tests cover both ways and
 * the use cases in which only the report can end it. The last test looks at the layout instead of
 * the timing.
 */
#include "OverlayStage.h"
#include "scene/ProgressBar.h"
#include "scene/Sprite.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

using overlaytest::Stage;

// The host messages are compared as whole text, so a change in field order or spacing fails the
// tests too.
const std::string kRequest =
    R"({"calling_method_name":"requestAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})";
const std::string kShow =
    R"({"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})";
const std::string kShowAd = R"({"calling_method_name":"showAd"})";
const std::string kHideAd = R"({"calling_method_name":"hideAd"})";
const std::string kCloseReturn = R"({"calling_method_name":"onCloseReturn"})";

// An ad break started on the stage's layer, with the policy numbers given.
struct Break {
    // The numbers must be stored before loadInterAd() starts the break. The start time is read
    // right before the call, so a message sent during the call counts as 0.0 s.
    Break(int useCase, int load, int show, const std::string& host = "silent") : stage(host) {
        stage.settings().setIntegerForKey(keys::kUseCase, useCase);
        stage.settings().setIntegerForKey(keys::kLoad, load);
        stage.settings().setIntegerForKey(keys::kShow, show);
        start = stage.player.time();
        stage.layer->loadInterAd(stage.layer, stage.layer->menu);
    }
    // Runs until `seconds` after the start of the break.
    void runTo(double seconds) { stage.player.advance(start + seconds - stage.player.time()); }
    // Seconds after the start at which the first host message `json` was sent, if it was.
    std::optional<double> sentAt(const std::string& json) const {
        for (const rt::TraceEvent& e : trace.of("host_out", "json", json))
            return e.time - start;
        return std::nullopt;
    }
    bool up() const { return stage.layer->loadingScreen() != nullptr; }
    bool onLoading() { return stage.settings().getBoolForKey(keys::kIsOnLoading); }
    bool logged(const std::string& text) const { return !trace.of("log", "text", text).empty(); }

    Stage stage;
    // Built after the stage but before the constructor's body, so it misses the stage's setup and
    // catches what the start of the break sends.
    TraceRecorder trace;
    double start = 0;
};

constexpr double kFrame = 1.0 / 30;

TEST(AdBreak, TimingsOfTheUseCases) {
    struct Case {
        const char* what;
        int useCase, load, show;
        const char* host;
        std::optional<double> shownAt; // "loadAdMobInterstitial" sent
        std::optional<double> goneAt;  // loading screen removed
        const char* backLog;           // the scale step's log line; null: never logged
    };
    // In the first two rows the interstitial is shown 1 s plus `show` after the start, and the
    // screen goes 0.2 s after the bar is full: 1 + 5 + 0.2 = 6.2 and 1 + 2 + 0.2 = 3.2. Use case 3
    // ends at 0.4 s although its load number is 5.
    const Case cases[] = {
        {"defaults, no answer from the host", 2, 5, 1, "silent", 2.0, 6.2, "i am back form hell"},
        {"use case 1 with its own numbers", 1, 2, 0, "silent", 1.0, 3.2, "i am back form hell"},
        {"use case 3", 3, 5, 1, "silent", 0.2, 0.4, "i am back form another hell"},
        // The simulated host closes its interstitial 3 s after showing it: the screen goes with it and the
        // bar's own steps never run.
        {"defaults, the host closes the ad at 5 s", 2, 5, 1, "desktop", 2.0, 5.1, nullptr},
        {"use case 0", 0, 5, 1, "silent", std::nullopt, std::nullopt, nullptr},
        {"an unknown use case", 7, 5, 1, "desktop", std::nullopt, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Break b(c.useCase, c.load, c.show, c.host);
        EXPECT_EQ(b.sentAt(kRequest), 0.0) << "the interstitial is requested at once";
        EXPECT_EQ(b.sentAt(kHideAd), 0.0);
        EXPECT_TRUE(b.up());
        EXPECT_TRUE(b.onLoading());
        EXPECT_FALSE(b.stage.layer->menu->isEnabled());

        // A break without an end of its own is watched for 30 s, and the checks after it expect
        // the screen still up.
        const double end = c.goneAt.value_or(30.0);
        b.runTo(end / 2);
        EXPECT_TRUE(b.onLoading());
        // Looking 0.1 s before and 0.1 s after the expected end pins the removal to that window.
        b.runTo(end - 0.1);
        EXPECT_TRUE(b.up());
        EXPECT_FALSE(b.stage.layer->menu->isEnabled());
        b.runTo(end + 0.1);
        EXPECT_EQ(b.up(), !c.goneAt.has_value());
        EXPECT_EQ(b.onLoading(), !c.goneAt.has_value());
        EXPECT_EQ(b.stage.layer->menu->isEnabled(), c.goneAt.has_value());

        std::optional<double> shown = b.sentAt(kShow);
        ASSERT_EQ(shown.has_value(), c.shownAt.has_value());
        if (shown) {
            // Timers fire on frames, so the message may be up to one frame off; the small extra
            // absorbs rounding.
            EXPECT_NEAR(*shown, *c.shownAt, kFrame + 1e-6);
        }
        // Three more seconds give a timer left running the chance to write its line, which matters
        // where none is expected.
        b.runTo(end + 3);
        if (c.backLog) {
            EXPECT_TRUE(b.logged(c.backLog));
        } else {
            EXPECT_FALSE(b.logged("i am back form hell") || b.logged("i am back form another hell"));
        }
        // The screen shows the banner again only when its own timer ends the break.
        EXPECT_EQ(b.sentAt(kShowAd).has_value(), c.backLog != nullptr);
    }
}

TEST(AdBreak, TheBarFillsOverTheLoadSecondsAfterASecond) {
    Break b(2, 5, 1);
    rt::ProgressBar* bar = b.stage.layer->loadingBar();
    ASSERT_NE(bar, nullptr);
    // The bar grows from its left edge, and only in width.
    EXPECT_EQ(bar->getMidpoint(), (rt::Vec2{0, 0.5f}));
    EXPECT_EQ(bar->getBarChangeRate(), (rt::Vec2{1, 0}));
    b.runTo(1.0);
    EXPECT_NEAR(bar->getPercentage(), 0, 1);
    // Filling starts at 1.0 s and takes 5 s: (3.5 - 1) / 5 is 50 percent.
    b.runTo(3.5);
    EXPECT_NEAR(bar->getPercentage(), 50, 1);
    // Just after the bar is full at 6.0 s and before the screen, and the bar with it, goes at 6.2
    // s.
    b.runTo(6.05);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST(AdBreak, HostCloseReports) {
    struct Case {
        const char* what;
        int useCase;
        double closeAt; // when the host reports the interstitial closed
        bool screenWasUp;
    };
    const Case cases[] = {
        {"early: before the timers end the break", 2, 3.0, true},
        {"late: after the timers closed the screen", 2, 7.0, false},
        {"use case 0: the report is what ends the break", 0, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Break b(c.useCase, 5, 1);
        b.runTo(c.closeAt);
        ASSERT_EQ(b.up(), c.screenWasUp);
        // A banner height is known by now: the report squeezes the layer again.
        b.stage.settings().setBoolForKey(keys::kScaleY, true);
        // A banner 160 high on the 640 high design takes a quarter, hence the scale of 0.75
        // expected below. The scale is set to 1 first so that the squeeze can be seen.
        b.stage.settings().setIntegerForKey(keys::kAdData, 160);
        b.stage.layer->setScaleY(1.0f);
        // In the late case the timers have already cleared the flag and enabled the menu. Setting
        // both back shows that the report itself restores them.
        b.stage.settings().setBoolForKey(keys::kIsOnLoading, true);
        b.stage.layer->menu->setEnabled(false);
        // Also needed for the late case, in which the timers have already logged the line that
        // must be absent at the end.
        b.trace.clear();
        b.stage.player.hostMessage(kCloseReturn);
        b.stage.player.frames(2);
        EXPECT_TRUE(b.logged("i am called onCloseReturn"));
        EXPECT_FALSE(b.up());
        EXPECT_FALSE(b.onLoading());
        EXPECT_TRUE(b.stage.layer->menu->isEnabled());
        EXPECT_FLOAT_EQ(b.stage.layer->getScaleY(), 0.75f);
        // For the early case this reaches 8 s, past the 6.2 s at which the timers would have ended
        // the break.
        b.runTo(c.closeAt + 5);
        EXPECT_FALSE(b.logged("i am back form hell")) << "the bar stops with the report";
    }
}

TEST(AdBreak, ReturnFromADIsOnlyLogged) {
    // Use case 0 has no timer that ends the break, so nothing but the message could take the
    // screen away.
    Break b(0, 5, 1);
    b.stage.player.hostMessage(R"({"calling_method_name":"returnFromAD"})");
    b.stage.player.frames(2);
    EXPECT_TRUE(b.logged("i am called returnFromAD"));
    EXPECT_TRUE(b.up());
    EXPECT_TRUE(b.onLoading());
}

TEST(AdBreak, TheLoadingScreenFollowsTheVisibleArea) {
    struct Case {
        rt::Size visible;
        float innerRotation;
    };
    for (const Case& c : {Case{{960, 640}, 0}, Case{{640, 960}, 90}}) {
        SCOPED_TRACE(c.innerRotation);
        Stage stage;
        // Has to come before the break starts, as the screen is laid out for the visible area it
        // finds.
        rt::Director::instance().setDesignResolution(c.visible);
        // A break can also be started without a menu to disable.
        stage.layer->loadInterAd(stage.layer, nullptr);
        rt::Node* screen = stage.layer->loadingScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getLocalZOrder(), 9);
        EXPECT_EQ(screen->getAnchorPoint(), (rt::Vec2{0, 0}));
        const float vw = c.visible.width, vh = c.visible.height;
        rt::Node* inner = nullptr;
        // The content that turns by 90 degrees in portrait is recognised by its z-order of 1 among
        // the screen's children.
        for (const auto& child : screen->getChildren())
            if (child->getLocalZOrder() == 1) inner = child.get();
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getPosition(), (rt::Vec2{vw / 2, vh / 2}));
        EXPECT_EQ(inner->getRotation(), c.innerRotation);
        rt::ProgressBar* bar = stage.layer->loadingBar();
        EXPECT_NEAR(bar->getPositionX(), vw / 2, 1e-3);
        // The bar sits 34 percent of the height below the middle: 320 - 217.6 = 102.4 in
        // landscape, 480 - 326.4 = 153.6 in portrait.
        EXPECT_NEAR(bar->getPositionY(), vh / 2 - vh * 34 / 100, 1e-3);
        stage.player.frames(2);
        // The director is shared by the whole process, so the landscape size is put back for
        // whatever runs next.
        rt::Director::instance().setDesignResolution({960, 640});
    }
}

} // namespace
