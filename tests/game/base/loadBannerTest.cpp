/*
 * Checks how a layer is squeezed vertically to make room for an ad banner, and which messages it
 * exchanges with the host on the way. The stored settings `scaleY`, `bannerAllowed` and `adData`
 * decide between doing nothing, requesting a banner, and scaling by the known banner height. A
 * host reply only stores that height and hides the ad; the layer is scaled by a later call that
 * reads the settings. Settings and handlers are shared by the whole process, so each case builds a
 * new SceneWith before it fills them in.
 */
#include "base/loadBanner.h"
#include "../bridge/HostTestSupport.h"
#include "ScriptRunner.h"
#include "bridge/NDKHelper.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using hosttest::SceneWith;
using Strings = std::vector<std::string>;

// Host messages are compared as whole strings, so key order and the absence of blanks matter here.
const std::string kLoadBanner =
    R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";
const std::string kShowAd = R"({"calling_method_name":"showAd"})";
const std::string kHideAd = R"({"calling_method_name":"hideAd"})";
const std::string kBannerReply =
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"150"}})";

// "group:name->target" of every registered handler.
Strings handlers(const rt::Node* layer) {
    // Keeps the order of the list, so comparing two results also notices handlers that changed
    // places.
    Strings out;
    for (const NDKCallbackNode& n : NDKHelper::selectors())
        out.push_back(n.group + ":" + n.name + (n.target.get() == layer ? "->layer" : "->other"));
    return out;
}

TEST(loadBanner, ScalesTheSceneForTheBanner) {
    enum class Call { SetSceneScale, LoadBannerAd };
    // An empty optional leaves its key unwritten, which is a different start from a stored false.
    // An empty `logs` also means that the scaling path must not be taken.
    struct Case {
        const char* what;
        Call call;
        std::optional<bool> scaleY, bannerAllowed;
        int adData;
        float frameHeight;
        Strings hostOut;
        float layerScaleY;
        Strings logs;
        bool registersBannerHandler;
    };
    // The factor is 1 - adData / frame height: 160 of 640 gives 0.75, 160 of 1280 gives 0.875 and
    // 80 of 640 gives 0.875. The `scaleY` flag, not the height, selects this path, so a stored
    // height of 0 still sends showAd and writes the logs, with a factor of 1.
    const Case cases[] = {
        {"no banner height, banners not allowed: nothing",
         Call::SetSceneScale,
         false,
         false,
         0,
         640,
         {},
         1.0f,
         {},
         false},
        {"nothing stored at all: nothing",
         Call::SetSceneScale,
         std::nullopt,
         std::nullopt,
         0,
         640,
         {},
         1.0f,
         {},
         false},
        {"no banner height, banners allowed: a banner is requested",
         Call::SetSceneScale,
         false,
         true,
         0,
         640,
         {kLoadBanner},
         1.0f,
         {},
         true},
        {"a banner height of 0 still shows the banner",
         Call::SetSceneScale,
         true,
         false,
         0,
         640,
         {kShowAd},
         1.0f,
         {"ad size form java 0.000000", "device scene height 640", "scale of scene 1.000000"},
         false},
        {"a banner of 160 device pixels",
         Call::SetSceneScale,
         true,
         false,
         160,
         640,
         {kShowAd},
         0.75f,
         {"ad size form java 160.000000", "device scene height 640", "scale of scene 0.750000"},
         false},
        {"device pixels, not design points",
         Call::SetSceneScale,
         true,
         false,
         160,
         1280,
         {kShowAd},
         0.875f,
         {"ad size form java 160.000000", "device scene height 1280", "scale of scene 0.875000"},
         false},
        {"loadBannerAd without a height requests one even when banners are not allowed",
         Call::LoadBannerAd,
         false,
         false,
         0,
         640,
         {kLoadBanner},
         1.0f,
         {},
         true},
        {"loadBannerAd with a height scales",
         Call::LoadBannerAd,
         true,
         false,
         80,
         640,
         {kShowAd},
         0.875f,
         {"ad size form java 80.000000", "device scene height 640", "scale of scene 0.875000"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneWith<loadBanner> s;
        // The width follows the height, 960 x 640 or 1920 x 1280, so the cases differ in pixel
        // count and not in shape.
        rt::Director::instance().setFrameSize({c.frameHeight * 1.5f, c.frameHeight});
        rt::Settings& settings = rt::Settings::instance();
        if (c.scaleY) settings.setBoolForKey("scaleY", *c.scaleY);
        if (c.bannerAllowed) settings.setBoolForKey("bannerAllowed", *c.bannerAllowed);
        settings.setIntegerForKey("adData", c.adData);
        // A stale registration of another layer in the same group goes away.
        NDKHelper::AddSelector("bannerSel", "returnFromBanner", &loadBanner::returnFromBanner,
                               s.layer->getParent());
        // Taken after the stale handler is added, so the cases that request no banner must leave
        // that handler in place.
        const Strings before = handlers(s.layer);

        // Starts after the preparation, so only what the call under test causes is recorded.
        TraceRecorder trace;
        if (c.call == Call::SetSceneScale)
            s.layer->setSceneScale(s.layer);
        else
            s.layer->loadBannerAd(s.layer);

        EXPECT_EQ(trace.hostOut(), c.hostOut);
        EXPECT_FLOAT_EQ(s.layer->getScaleY(), c.layerScaleY);
        EXPECT_FLOAT_EQ(s.layer->getScaleX(), 1.0f);
        EXPECT_EQ(trace.logs(), c.logs);
        // Non-empty logs mark the cases that took the scaling path; there the anchor must be (0,
        // 0) even when the factor is 1.
        if (!c.logs.empty()) {
            EXPECT_EQ(s.layer->getAnchorPoint(), rt::Vec2(0, 0));
        }
        // Requesting a banner must leave exactly one handler, aimed at this layer, and remember
        // the layer. In the other cases no layer is remembered.
        if (c.registersBannerHandler) {
            EXPECT_EQ(handlers(s.layer), Strings{"bannerSel:returnFromBanner->layer"});
            EXPECT_EQ(s.layer->bannerLayer(), s.layer);
        } else {
            EXPECT_EQ(handlers(s.layer), before);
            EXPECT_EQ(s.layer->bannerLayer(), nullptr);
        }
    }
}

TEST(loadBanner, StretchBackUndoesTheSqueeze) {
    SceneWith<loadBanner> s;
    rt::Settings::instance().setBoolForKey("scaleY", true);
    // 320 of the default frame height of 640 gives 1 - 0.5 = 0.5.
    rt::Settings::instance().setIntegerForKey("adData", 320);
    s.layer->setSceneScale(s.layer);
    EXPECT_FLOAT_EQ(s.layer->getScaleY(), 0.5f);
    s.layer->stretchBack(s.layer);
    EXPECT_FLOAT_EQ(s.layer->getScaleY(), 1.0f);
}

// The host's banner reply, as the script command `host` delivers it.
TEST(loadBanner, BannerReplyThroughTheScriptCommand) {
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "after setScale" : "no handler registered");
        SceneWith<loadBanner> s;
        // This call registers the reply handler; without it the same message must have no effect.
        if (registered) s.layer->setScale();
        ScriptRunner script(s.player);
        TraceRecorder trace;
        ASSERT_TRUE(script.runLine("host " + kBannerReply, 1)) << script.error();
        // A delivered message reaches its handler on a later frame, so the effects can be checked
        // only after some frames have run.
        script.runLine("frames 2", 2);

        Strings settingWrites;
        for (const rt::TraceEvent& e : trace.events)
            if (e.ev == "setting") settingWrites.push_back(e.text("key") + "=" + e.text("value"));
        // The arrival is traced in both passes, which shows that the second pass did receive the
        // message and dropped it for want of a handler.
        EXPECT_EQ(trace.texts("host_in", "json"), Strings{kBannerReply});
        if (registered) {
            // The height is written before the flag that makes it count.
            EXPECT_EQ(settingWrites, (Strings{"adData=150", "scaleY=true"}));
            EXPECT_EQ(trace.hostOut(), Strings{kHideAd});
            // 1 - 150 / 640 = 0.765625 is worked out and logged, yet the layer keeps its scale of
            // 1.
            EXPECT_EQ(trace.logs(), (Strings{"ad size form java 150.000000", "device scene height 640",
                                             "scale of scene 0.765625", "breaked here"}));
            EXPECT_FLOAT_EQ(s.layer->getScaleY(), 1.0f) << "the reply itself scales nothing";
        } else {
            EXPECT_EQ(settingWrites, Strings{});
            EXPECT_EQ(trace.hostOut(), Strings{});
            EXPECT_EQ(trace.logs(), Strings{});
        }
    }
}

} // namespace
