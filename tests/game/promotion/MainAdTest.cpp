/*
 * Puts a mainAd panel on a plain layer in a running player and checks how it opens, reacts to taps
 * and the back key, and closes. The panel's inputs are the stored settings, picture files in a
 * temporary folder and the start document served on the loopback address, so a test sets these up
 * before it adds the panel. Results are read from the scene nodes, the settings and the recorded
 * trace of animations, host messages, addresses and log texts. A recorder is usually made or
 * cleared right before the action under test, so that a comparison sees that action alone.
 */
#include "promotion/mainAd.h"

#include "OverlayStage.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionAssets.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/LoopbackServer.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using overlaytest::Stage;
using Strings = std::vector<std::string>;
namespace a = mainAdAssets;

const std::string kShowAd = R"({"calling_method_name":"showAd"})";
// Compared as a whole string with the recorded message, so a change in spacing or key order on the
// sending side breaks the checks.
const std::string kHideAd = R"({"calling_method_name":"hideAd"})";
// Has to equal the path that Promotion puts behind the server base, or the route set in rules() is
// not the one requested.
constexpr const char* kStartPath = "/tavikstudio_extra/universal/start_universal_landscape.txt";

// Returns one field of each event named `ev` in recorded order, so that comparing the lists checks
// number, order and content together.
Strings of(const TraceRecorder& trace, const std::string& ev, const std::string& field) {
    Strings out;
    for (const rt::TraceEvent& e : trace.of(ev))
        out.push_back(e.text(field));
    return out;
}
// Joins file and clip name, as in "mainAd.csb:policyInComing", because the panel and its exit
// dialog play from different files and may overlap in one step.
Strings animations(const TraceRecorder& trace) {
    Strings out;
    for (const rt::TraceEvent& e : trace.of("anim"))
        out.push_back(e.text("timeline") + ":" + e.text("name"));
    return out;
}

// The main menu's panel on the stage's layer, with the promotion state that the settings say.
struct PanelStage {
    PanelStage() : stage("silent", server.base()) {
        // These values are the "nothing downloaded yet" state. A test changes what it needs
        // through rules() and picture() before addPanel().
        rt::Settings& s = stage.settings();
        s.setBoolForKey(keys::kIsOnMain, true);
        s.setBoolForKey(keys::kIsAdShowing, false);
        for (const char* key : {keys::kRulesMetaResponce, keys::kRulesExitMetaResponce, keys::kExitImagePath,
                                keys::kAdImagePath, keys::kNewImagePath})
            s.setStringForKey(key, "NULL");
        for (const char* key : {keys::kDownloadAdImageComplete, keys::kDownloadExitImageComplete,
                                keys::kDownloadThumbImageComplete})
            s.setBoolForKey(key, false);
    }
    // Stores `rules` as the start rules the server also answers with (`fault` for another answer).
    void rules(const std::string& text, testsupport::Fault fault = testsupport::Fault::None) {
        // With a fault the stored text stays while the request fails. The "no answer" case relies
        // on this to show that stored rules alone do not decide the opening.
        stage.settings().setStringForKey(keys::kRulesMetaResponce, text);
        server.route(kStartPath, {.body = text, .fault = fault});
    }
    // A downloaded picture of the given size, as Promotion leaves it.
    void picture(const char* file, const char* completeKey, const char* pathKey, int w, int h) {
        std::string path = stage.data.file(file);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the settings announce it as complete.
        std::ofstream(path, std::ios::binary) << testsupport::makePng(w, h);
        stage.settings().setBoolForKey(completeKey, true);
        stage.settings().setStringForKey(pathKey, path);
    }
    void promotionPicture() {
        picture("adImage.png", keys::kDownloadAdImageComplete, keys::kAdImagePath, 820, 560);
    }
    void thumbnails() {
        picture("newImage.png", keys::kDownloadThumbImageComplete, keys::kNewImagePath, 300, 300);
    }
    mainAd* addPanel() {
        // Added at 30, above the menu at 5. The frame after it lets the panel start its work
        // before settle() looks for outstanding answers. The check is an EXPECT because ASSERT
        // cannot be used in a function that returns a value.
        mainAd* made = stage.layer->addChild(mainAd::createmainAd(stage.layer->menu, stage.layer), 30);
        stage.player.frame();
        EXPECT_TRUE(stage.settle());
        return made;
    }
    // Needs `panel` to be set: addPanel() only returns the new panel, and the test has to store it
    // before node() or dialogNode() is called.
    rt::Node* node(std::string_view path) { return rt::SceneFile::find(panel->panel(), path); }
    rt::Node* dialogNode(std::string_view path) { return rt::SceneFile::find(panel->dialog(), path); }
    bool adShowing() { return stage.settings().getBoolForKey(keys::kIsAdShowing); }
    // The extra 0.1 s puts the time clearly past the limit, so that rounding to whole frames
    // cannot leave a tap in the ignored period.
    void untilReady() { stage.player.advance(mainAd::kReadySeconds + 0.1); }

    // Declared before `stage` because members are built in this order and the stage's initializer
    // reads server.base(). It is also destroyed after the stage.
    testsupport::LoopbackServer server;
    Stage stage;
    mainAd* panel = nullptr;
};

TEST(MainAd, WithoutPromotionDataTheBackKeyClosesTheNoticeTwiceThenOpensTheExitDialog) {
    PanelStage p;
    // A scale other than 1 is set first, so the later check for 1.0 proves that adding the panel
    // resets it.
    p.stage.layer->setScaleY(0.8f);
    TraceRecorder trace;
    p.panel = p.addPanel();
    EXPECT_FALSE(p.node(a::kAd)->isVisible());
    EXPECT_EQ(p.node(a::kAd)->getOpacity(), 0);
    EXPECT_FALSE(p.node(a::kNewImg)->isVisible());
    EXPECT_FALSE(p.node(a::kPrivacyBtn)->isVisible());
    EXPECT_TRUE(p.adShowing());
    EXPECT_FLOAT_EQ(p.stage.layer->getScaleY(), 1.0f);
    EXPECT_EQ(p.panel->dialog()->getSourceFile(), "exitMenu.csb");
    EXPECT_TRUE(animations(trace).empty());
    p.stage.player.advance(0.15);
    EXPECT_EQ(animations(trace), Strings{"mainAd.csb:policyInComing"}) << "the notice slides in after 0.1 s";

    // Touches in the first 2 seconds are ignored.
    p.stage.player.advance(0.6);
    // About 0.15 + 0.6 = 0.75 s have been played since the panel came up, well short of the 2
    // seconds.
    trace.clear();
    p.stage.tap(p.node(a::kModalOk));
    EXPECT_TRUE(animations(trace).empty());
    p.untilReady();

    struct Step {
        const char* what;
        Strings animations;
        Strings hostOut;
        bool exitOpen;
    };
    // The rows run in order on one panel and build on each other: the first two presses play only
    // the notice's exit, the third plays it again and opens the dialog, and the fourth closes the
    // dialog.
    const Step steps[] = {
        {"first: the notice goes", {"mainAd.csb:policyOutGoing"}, {}, false},
        {"second: only the notice's animation again", {"mainAd.csb:policyOutGoing"}, {}, false},
        {"third: the exit dialog", {"mainAd.csb:policyOutGoing", "exitMenu.csb:exitIn"}, {kHideAd}, true},
        {"fourth: the exit dialog closes", {"exitMenu.csb:exitOut"}, {kHideAd}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        trace.clear();
        p.stage.player.backKey();
        EXPECT_EQ(animations(trace), s.animations);
        EXPECT_EQ(of(trace, "host_out", "json"), s.hostOut);
        EXPECT_EQ(p.panel->isOpen(), s.exitOpen);
        // Opening blocks the menu at once. Closing gives it back only after the animation, so the
        // closed case is checked further down, after the wait.
        if (s.exitOpen) {
            EXPECT_FALSE(p.stage.layer->menu->isEnabled());
        }
        p.stage.player.advance(0.6);
        EXPECT_EQ(p.stage.layer->menu->isEnabled(), !s.exitOpen);
        EXPECT_EQ(p.stage.settings().getBoolForKey(keys::kTouchState), !s.exitOpen);
        // Also holds in the third step: the open exit dialog does not count as an ad showing.
        EXPECT_FALSE(p.adShowing());
    }
}

TEST(MainAd, ThePanelsExitDialogClosesWithoutShowingTheBanner) {
    PanelStage p;
    p.panel = p.addPanel();
    p.untilReady();
    // Three presses are needed to reach the exit dialog, and each gets 0.6 s to finish its
    // animation before the next.
    for (int key = 0; key < 3; ++key) {
        p.stage.player.backKey();
        p.stage.player.advance(0.6);
    }
    ASSERT_TRUE(p.panel->isOpen());
    TraceRecorder trace;
    p.stage.tap(p.dialogNode(exitMenuAssets::kNo));
    EXPECT_FALSE(p.panel->isOpen());
    EXPECT_EQ(animations(trace), Strings{"exitMenu.csb:exitOut"});
    // A single hide message and no show message is what keeps the banner away when this dialog
    // closes.
    EXPECT_EQ(of(trace, "host_out", "json"), Strings{kHideAd});
    // The dialog already reports closed here, but the menu stays blocked until the closing
    // animation has run.
    EXPECT_FALSE(p.stage.layer->menu->isEnabled());
    p.stage.player.advance(0.6);
    EXPECT_TRUE(p.stage.layer->menu->isEnabled());
}

TEST(MainAd, OpeningByTheTwoSwitches) {
    struct Case {
        const char* what;
        const char* switches;
        testsupport::Fault answer;
        bool privacyButton;
        bool adShowing;
        Strings opening;
    };
    // Given an answer, switch a alone decides whether the privacy button shows. Switch b picks
    // what opens: off brings the picture and on brings the notice, except that with both on
    // nothing opens and the showing flag stays false. Without an answer the notice opens and the
    // button is hidden, whatever the stored switches say.
    const Case cases[] = {
        {"off, off", "a=off|b=off", testsupport::Fault::None, false, true, {"mainAd.csb:adIncoming"}},
        {"off, on", "a=off|b=on", testsupport::Fault::None, false, true, {"mainAd.csb:policyInComing"}},
        {"on, off", "a=on|b=off", testsupport::Fault::None, true, true, {"mainAd.csb:adIncoming"}},
        {"on, on: unchanged", "a=on|b=on", testsupport::Fault::None, true, false, {}},
        {"no answer: the notice",
         "a=on|b=on",
         testsupport::Fault::ServerError,
         false,
         true,
         {"mainAd.csb:policyInComing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelStage p; // one panel per case
        p.promotionPicture();
        p.rules(std::string(c.switches) + "|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=x", c.answer);
        // Made before the panel, since the opening animation starts on its own and would otherwise
        // be missed.
        TraceRecorder trace;
        p.panel = p.addPanel();
        EXPECT_EQ(p.node(a::kPrivacyBtn)->isVisible(), c.privacyButton);
        EXPECT_EQ(p.adShowing(), c.adShowing);
        p.stage.player.advance(0.15);
        EXPECT_EQ(animations(trace), c.opening);
        if (c.answer == testsupport::Fault::None) {
            EXPECT_EQ(static_cast<rt::Sprite*>(p.node(a::kAd))->getPictureFile(),
                      p.stage.data.file("adImage.png"));
        }
    }
}

TEST(MainAd, ThePromotionPictureGoesByCrossPictureOrBackKey) {
    enum class Way { Cross, Picture, BackKey };
    struct Case {
        const char* what;
        Way way;
        Strings urls;
    };
    const Case cases[] = {
        {"cross", Way::Cross, {}},
        {"the picture itself opens its app", Way::Picture, {"market://details?id=com.a.pro"}},
        {"back key", Way::BackKey, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelStage p;
        p.promotionPicture();
        p.rules("a=off|b=off|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=x");
        p.panel = p.addPanel();
        p.untilReady();
        rt::Node* ad = p.node(a::kAd);
        // An ASSERT, because the taps and the fade-out check below mean nothing if the picture is
        // not up.
        ASSERT_EQ(ad->getOpacity(), 255) << "the picture is up";
        TraceRecorder trace;
        if (c.way == Way::Cross) p.stage.tap(p.node(a::kAdCross));
        if (c.way == Way::Picture) p.stage.tap(ad);
        if (c.way == Way::BackKey) p.stage.player.backKey();
        EXPECT_EQ(animations(trace), Strings{"mainAd.csb:adOutGoing"});
        EXPECT_TRUE(of(trace, "url", "url").empty()) << "the store opens with the gate, not at once";
        // The flag stays true until the outgoing animation is over. The 0.6 s below cover that,
        // and only then are the address opened and the flag cleared.
        EXPECT_TRUE(p.adShowing());
        p.stage.player.advance(0.6);
        EXPECT_EQ(of(trace, "url", "url"), c.urls);
        EXPECT_FALSE(p.adShowing());
        EXPECT_LT(ad->getOpacity(), mainAd::kPictureUpOpacity);
    }
}

TEST(MainAd, NewAppThumbnailsCycleAndOpenTheirApps) {
    PanelStage p;
    p.thumbnails();
    // Three ids for four cells: index 2 gets an unusable id and index 3 gets none, which are the
    // two ways a tap can lead nowhere.
    p.rules("a=on|b=on|u=2|l=5|s=1|ids=com.a.one,com.a.two,bad id|thumb=x|pro=|img=");
    p.panel = p.addPanel();
    auto* thumb = static_cast<rt::Sprite*>(p.node(a::kNewImg));
    ASSERT_TRUE(thumb->isVisible());
    EXPECT_EQ(thumb->getOpacity(), 255);
    EXPECT_EQ(thumb->getPictureFile(), p.stage.data.file("newImage.png"));
    EXPECT_EQ(thumb->getTextureRect(), (rt::Rect{0, 0, 150, 150}));
    EXPECT_EQ(p.node(a::kNewAppImages)->getPosition(), (rt::Vec2{75.9f, 85.76f}));
    // The list keeps "bad id" as it came. It is turned down when the store page is to be opened,
    // not when the rules are read.
    EXPECT_EQ(p.panel->newAppIds(), (Strings{"com.a.one", "com.a.two", "bad id"}));

    // The 300 by 300 sheet holds four cells of 150 by 150, row by row: index 1 starts at (150, 0)
    // and index 2 at (0, 150).
    const rt::Rect cells[] = {{0, 0, 150, 150}, {150, 0, 150, 150}, {0, 150, 150, 150}, {150, 150, 150, 150}};
    for (int tick = 1; tick <= 5; ++tick) {
        p.stage.player.advance(mainAd::kThumbSeconds);
        // Compared with the panel's own index, so this ties picture and index together without
        // fixing the order of the cycle.
        EXPECT_EQ(thumb->getTextureRect(), cells[p.panel->thumbIndex()]);
    }
    p.untilReady();

    // A tap opens the app of the thumbnail shown; an index without a usable id opens nothing.
    const std::optional<std::string> pages[] = {"market://details?id=com.a.one",
                                                "market://details?id=com.a.two", std::nullopt, std::nullopt};
    // Makes sure that the loop met all four indices, since otherwise a case such as the missing
    // fourth id could go untested.
    bool seen[4] = {};
    for (int attempt = 0; attempt < 12; ++attempt) {
        const int index = p.panel->thumbIndex();
        TraceRecorder trace;
        p.stage.tap(thumb);
        Strings opened = of(trace, "url", "url");
        if (pages[index]) {
            EXPECT_EQ(opened, Strings{*pages[index]}) << index;
        } else {
            EXPECT_TRUE(opened.empty()) << index;
        }
        seen[index] = true;
        p.stage.player.advance(0.25);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);

    // While an overlay of the panel is up the thumbnail does not open the store.
    p.stage.settings().setBoolForKey(keys::kIsAdShowing, true);
    TraceRecorder trace;
    p.stage.tap(thumb);
    EXPECT_TRUE(of(trace, "url", "url").empty());
}

TEST(MainAd, PrivacyNoticeButtonLinkAndClose) {
    PanelStage p;
    p.rules("a=on|b=off|u=2|l=5|s=1|ids=|thumb=|pro=|img=");
    p.panel = p.addPanel();
    rt::Node* button = p.node(a::kPrivacyBtn);
    rt::Node* link = p.node(a::kModalLink);
    EXPECT_TRUE(button->isVisible());
    p.untilReady();

    TraceRecorder trace;
    p.stage.tap(button);
    EXPECT_EQ(animations(trace), Strings{"mainAd.csb:policyInComing"});
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(link->isVisible());
    EXPECT_TRUE(p.adShowing());
    p.stage.player.advance(0.6);

    trace.clear();
    // The Promotion instance is shared, so the page is set just around the tap and cleared again.
    // The second part below depends on there being none.
    Promotion::instance()->setPrivacyPage("https://studio.example/privacy");
    p.stage.tap(link);
    Promotion::instance()->setPrivacyPage("");
    EXPECT_EQ(of(trace, "url", "url"), Strings{"https://studio.example/privacy"});
    EXPECT_EQ(of(trace, "log", "text"), (Strings{"current opacity = 255", "me clicked"}));
    // One tap on the link does two things: it opens the page and closes the notice.
    EXPECT_EQ(animations(trace), Strings{"mainAd.csb:policyOutGoing"});
    EXPECT_FALSE(link->isVisible());
    EXPECT_TRUE(button->isVisible()) << "switch A on: the button comes back";
    p.stage.player.advance(0.6);

    // Without a page configured the link says so and opens nothing.
    p.stage.tap(button);
    p.stage.player.advance(0.6);
    trace.clear();
    p.stage.tap(link);
    EXPECT_TRUE(of(trace, "url", "url").empty());
    EXPECT_EQ(of(trace, "log", "text"), (Strings{"current opacity = 255", "me clicked",
                                                 "privacy page: none configured; nothing is opened"}));
    p.stage.player.advance(0.6);

    p.stage.tap(button);
    p.stage.player.advance(0.6);
    trace.clear();
    p.stage.tap(p.node(a::kModalOk));
    EXPECT_EQ(animations(trace), Strings{"mainAd.csb:policyOutGoing"});
    EXPECT_TRUE(of(trace, "url", "url").empty());
    // Closing with the OK button follows the same course as the picture: the flag drops only after
    // the outgoing animation.
    EXPECT_TRUE(p.adShowing());
    p.stage.player.advance(0.6);
    EXPECT_FALSE(p.adShowing());
    EXPECT_TRUE(button->isVisible());
}

} // namespace
