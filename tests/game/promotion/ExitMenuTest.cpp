/*
 * Drives the exit dialog on a bare stage, with back keys, taps and advancing time, and reads the
 * results from the recorded trace, the stored settings and the dialog's nodes. The first tests run
 * without promotion data and cover opening and closing, the ad banner messages, the touch gate and
 * the end of the process. The fixture tests then put an icon sheet and exit rules in place and let
 * a loopback server confirm or contradict them. Settings are written before the dialog is added,
 * because adding it already reads them and sends messages.
 */
#include "promotion/exitMenu.h"

#include "input/EventDispatcher.h"

#include "OverlayStage.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionAssets.h"
#include "promotion/StoreLink.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"
#include "support/LoopbackServer.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using overlaytest::Stage;
using Strings = std::vector<std::string>;

// Compared as whole strings with the recorded json, so a change of spacing or key order in the
// sender fails these tests too.
const std::string kShowAd = R"({"calling_method_name":"showAd"})";
const std::string kHideAd = R"({"calling_method_name":"hideAd"})";
constexpr const char* kExitPath = "/tavikstudio_extra/universal/back_exit.xml";

// Keeps the order of sending, which the cases rely on: showAd followed by hideAd is a different
// result from the reverse.
Strings hostOut(const TraceRecorder& trace) {
    Strings out;
    for (const rt::TraceEvent& e : trace.of("host_out"))
        out.push_back(e.text("json"));
    return out;
}

// Joins file and animation, as in "exitMenu.csb:exitIn", so one comparison tells both which dialog
// moved and which way.
Strings animations(const TraceRecorder& trace) {
    Strings out;
    for (const rt::TraceEvent& e : trace.of("anim"))
        out.push_back(e.text("timeline") + ":" + e.text("name"));
    return out;
}

Strings urls(const TraceRecorder& trace) {
    Strings out;
    for (const rt::TraceEvent& e : trace.of("url"))
        out.push_back(e.text("url"));
    return out;
}

// An exit dialog on the stage's layer, as an activity adds it.
exitMenu* addDialog(Stage& stage) {
    // Ownership moves to the layer; the raw pointer is good until the dialog is removed from its
    // parent. Setup messages go out in here, so a test that wants them creates its TraceRecorder
    // first.
    auto dialog = exitMenu::createExitMenu(stage.layer->menu, stage.layer);
    exitMenu* raw = stage.layer->addChild(std::move(dialog), 100);
    stage.player.frame();
    return raw;
}

// Searches the dialog built at this moment. A server answer can replace that dialog, so look nodes
// up again afterwards. A path the dialog lacks gives null.
rt::Node* dialogNode(exitMenu* dialog, std::string_view path) {
    return rt::SceneFile::find(dialog->dialog(), path);
}

bool gate(Stage& stage) {
    // An absent key reads as an open gate, so a false result proves that false was really stored.
    return stage.settings().getBoolForKey(keys::kTouchState, true);
}

TEST(ExitMenu, BackKeyTogglesTheDialogAndTheBanner) {
    struct Case {
        const char* what;
        bool onMain, onLoading, scaleY;
        Strings atSetUp, atClose;
        float scaleAfterClose;
    };
    // In each case closing repeats the messages of the setup. The layer shrinks only where a
    // banner stays: 160 of a height of 640 leaves 1 - 160/640 = 0.75. Over the loading screen the
    // final hideAd goes with a scale of 1, although kScaleY is set.
    const Case cases[] = {
        {"in an activity, no banner yet", false, false, false, {kShowAd}, {kShowAd}, 1.0f},
        {"in an activity with a banner of 160 pixels",
         false,
         false,
         true,
         {kShowAd, kShowAd},
         {kShowAd, kShowAd},
         0.75f},
        {"over the loading screen",
         false,
         true,
         true,
         {kShowAd, kShowAd, kHideAd},
         {kShowAd, kShowAd, kHideAd},
         1.0f},
        {"on the main menu", true, false, false, {kShowAd, kHideAd}, {kShowAd, kHideAd}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        stage.settings().setBoolForKey(keys::kIsOnMain, c.onMain);
        stage.settings().setBoolForKey(keys::kIsOnLoading, c.onLoading);
        stage.settings().setBoolForKey(keys::kScaleY, c.scaleY);
        stage.settings().setIntegerForKey(keys::kAdData, 160);
        TraceRecorder trace;
        exitMenu* dialog = addDialog(stage);
        EXPECT_EQ(hostOut(trace), c.atSetUp);
        EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenu.csb");
        // The initial wait closes the gate as well, so it has to be over before the gate can say
        // anything about the open dialog.
        stage.player.advance(exitMenu::kWaitSeconds + 0.1);

        // From here the trace holds only what the key press causes, and comparing whole lists also
        // rules out extra messages.
        trace.clear();
        stage.player.backKey();
        EXPECT_TRUE(dialog->isOpen());
        EXPECT_EQ(hostOut(trace), Strings{kHideAd});
        EXPECT_EQ(animations(trace), Strings{"exitMenu.csb:exitIn"});
        // The banner is hidden while the dialog is open, so the layer has its full height even in
        // the 0.75 case.
        EXPECT_FLOAT_EQ(stage.layer->getScaleY(), 1.0f);
        EXPECT_FALSE(gate(stage));
        EXPECT_FALSE(stage.layer->menu->isEnabled());
        stage.player.advance(1);
        EXPECT_FALSE(gate(stage)) << "the gate stays closed while the dialog is open";

        trace.clear();
        stage.player.backKey();
        EXPECT_FALSE(dialog->isOpen());
        EXPECT_EQ(hostOut(trace), c.atClose);
        EXPECT_EQ(animations(trace), Strings{"exitMenu.csb:exitOut"});
        EXPECT_FLOAT_EQ(stage.layer->getScaleY(), c.scaleAfterClose);
        EXPECT_TRUE(stage.layer->menu->isEnabled());
        // The menu is enabled at once, but the gate follows later. Looking 0.1 s before and 0.1 s
        // after the delay catches a gate that opens too early as well as one that opens too late.
        stage.player.advance(exitMenu::kGateDelaySeconds - 0.1);
        EXPECT_FALSE(gate(stage));
        stage.player.advance(0.2);
        EXPECT_TRUE(gate(stage));
    }
}

TEST(ExitMenu, TouchesWaitThreeSecondsAndNoCloses) {
    Stage stage;
    exitMenu* dialog = addDialog(stage);
    EXPECT_TRUE(dialog->isWaiting());
    EXPECT_FALSE(gate(stage));
    stage.player.advance(1);
    // The back key is not subject to the wait: it opens the dialog after one second, while touches
    // are still ignored.
    stage.player.backKey();
    stage.player.advance(0.6); // the board is in
    rt::Node* no = dialogNode(dialog, exitMenuAssets::kNo);
    stage.tap(no);
    EXPECT_TRUE(dialog->isOpen()) << "a touch in the first 3 seconds is ignored";

    // The time already spent counts towards the wait, so only the rest is run: with 3 s and about
    // 1.6 s gone, roughly 1.5 s including the margin.
    stage.player.advance(exitMenu::kWaitSeconds - stage.player.time() + 0.1);
    EXPECT_FALSE(dialog->isWaiting());
    TraceRecorder trace;
    // The same tap on the same node now works, so it was the wait and not the position that held
    // back the first one.
    stage.tap(no);
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(animations(trace), Strings{"exitMenu.csb:exitOut"});
    EXPECT_TRUE(stage.layer->menu->isEnabled());
    EXPECT_TRUE(urls(trace).empty());
}

TEST(ExitMenu, TouchesReachTheSceneOnlyWhileTheDialogIsClosed) {
    Stage stage;
    int heard = 0;
    auto listener = rt::TouchListener::create();
    listener->onTouchBegan = [&heard](const rt::Touch&) {
        ++heard;
        return true;
    };
    // The dialog is a child of this layer and lies above it, so it gets a touch first; this
    // listener counts only what the dialog lets through.
    rt::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, stage.layer);
    exitMenu* dialog = addDialog(stage);
    stage.tap(rt::Vec2{480, 320});
    EXPECT_EQ(heard, 1) << "closed, while touches are still ignored";
    stage.player.advance(exitMenu::kWaitSeconds + 0.1);
    stage.tap(rt::Vec2{480, 320});
    EXPECT_EQ(heard, 2) << "closed";
    stage.player.backKey();
    stage.player.advance(0.6);
    // A corner away from the buttons: an open dialog must keep touches that hit none of them.
    stage.tap(rt::Vec2{20, 20});
    EXPECT_EQ(heard, 2) << "open: the dialog keeps every touch";
    stage.tap(dialogNode(dialog, exitMenuAssets::kNo));
    // The tap that closes the dialog is itself kept and does not fall through to the scene.
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(dialog->isOpen());
}

TEST(ExitMenu, TheDefaultDialogHasOnlyYesAndNo) {
    Stage stage;
    exitMenu* dialog = addDialog(stage);
    EXPECT_FALSE(dialog->hasIcons());
    EXPECT_EQ(dialogNode(dialog, exitMenuAssets::kRateUs), nullptr);
    EXPECT_NE(dialogNode(dialog, exitMenuAssets::kYes), nullptr);
    // A second, untouched copy supplies the position in the file, so the test checks the shift of
    // 80 downwards and survives a change of layout.
    auto fresh = rt::SceneFile::load("exitMenu.csb");
    const float filed = rt::SceneFile::find(fresh.get(), exitMenuAssets::kQuestion)->getPositionY();
    EXPECT_FLOAT_EQ(dialogNode(dialog, exitMenuAssets::kQuestion)->getPositionY(), filed - 80);
    EXPECT_EQ(dialog->dialog()->getGlobalZOrder(), 20);
    EXPECT_EQ(dialog->dialogTimeline()->currentFrame(), 0);
}

TEST(ExitMenu, YesEndsTheProcessWithTheSettingsOnDisk) {
    Stage stage;
    exitMenu* dialog = addDialog(stage);
    stage.player.advance(exitMenu::kWaitSeconds + 0.1);
    stage.player.backKey();
    stage.player.advance(0.6);
    TraceRecorder trace;
    // Nothing in the test saves the settings after this, so finding the marker on disk means that
    // ending the process wrote them.
    stage.settings().setIntegerForKey("marker", 42);
    rt::Node* yes = dialogNode(dialog, exitMenuAssets::kYes);
    rt::Rect box = yes->getBoundingBox();
    // Only the press is sent, since yes acts without waiting for the release. The bounding box is
    // in the parent's coordinates, hence the conversion through the parent.
    stage.player.touch(Player::TouchPhase::Down, yes->getParent()->convertToWorldSpace(box.center()));
    ASSERT_EQ(trace.of("exit").size(), 1u);
    EXPECT_EQ(trace.of("exit")[0].text("status"), "0");
    EXPECT_EQ(stage.player.exitStatus(), 0);
    // Read from disk, because the settings object would also return a value that was never
    // written.
    std::ifstream file(stage.settings().path());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("marker"), std::string::npos) << "the store is written before the process ends";
}

TEST(ExitMenu, PackageIdsThatMakeStoreLinks) {
    struct Case {
        std::string id;
        std::optional<std::string> page;
    };
    // Letters, digits, dots and underscores pass; one other character refuses the whole id instead
    // of being cut out. The last id is given its length of 7 because a plain literal would end at
    // the NUL and leave the acceptable "com.x".
    const Case cases[] = {
        {"com.tavik.one", "market://details?id=com.tavik.one"},
        {"Com_Tavik.App2", "market://details?id=Com_Tavik.App2"},
        {"", std::nullopt},
        {"com.x&referrer=evil", std::nullopt},
        {"market://details?id=com.x", std::nullopt},
        {"com.x y", std::nullopt},
        {"com.x\n", std::nullopt},
        {"com.caf\xc3\xa9", std::nullopt},
        {std::string("com.x\0y", 7), std::nullopt},
    };
    TraceRecorder trace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(storePageFor(c.id), c.page);
    }
    // Nine ids less the two accepted ones; the empty id is logged like the others.
    EXPECT_EQ(trace.of("log").size(), 7u) << "each refused id is logged";
}

// The exit picture sheet on disk and the exit rules stored, as a finished download leaves them.
class PromotionDialog : public ::testing::Test {
protected:
    PromotionDialog() : stage("silent", server.base()) {
        sheet = stage.data.file("exitImage.png");
        // The temporary stream closes at the end of this statement, so the picture is complete
        // before the settings announce it.
        std::ofstream(sheet, std::ios::binary) << testsupport::makePng(400, 400);
        stage.settings().setBoolForKey(keys::kDownloadExitImageComplete, true);
        stage.settings().setStringForKey(keys::kExitImagePath, sheet);
    }
    // Stores and serves the same document, so the answer confirms the dialog built from the stored
    // rules. Returns a closed dialog whose initial wait is over, ready for taps.
    exitMenu* open(const std::string& document) {
        stage.settings().setStringForKey(keys::kRulesExitMetaResponce, document);
        server.route(kExitPath, {.body = document});
        exitMenu* dialog = addDialog(stage);
        EXPECT_TRUE(stage.settle());
        stage.player.advance(exitMenu::kWaitSeconds + 0.1);
        return dialog;
    }
    // Opens the dialog until it shows icon row `row` (the row is random).
    void openOnRow(exitMenu* dialog, int row) {
        // The row is known as soon as the dialog opens, so a wrong one is closed again and slides
        // away before the next try. The limit ends the loop if a row never comes; the last try
        // then leaves the dialog closed and the checks below fail.
        for (int attempt = 0; attempt < 64; ++attempt) {
            stage.player.backKey();
            if (dialog->iconRow() == row) break;
            stage.player.backKey();
            stage.player.advance(0.6);
        }
        ASSERT_EQ(dialog->iconRow(), row);
        ASSERT_TRUE(dialog->isOpen());
        stage.player.advance(0.6);
    }

    // Declared before the stage because the stage's constructor needs its address; members are
    // built in this order and destroyed in reverse, so the server also outlives the stage.
    testsupport::LoopbackServer server;
    Stage stage;
    std::string sheet;
};

const std::string kFourApps = "<ids>com.tavik.one,com.tavik.two,com.tavik.three,com.tavik.four</"
                              "ids><img>http://127.0.0.1:9/x.png</img>";

TEST_F(PromotionDialog, IconsComeFromOneRowAndOpenTheirApps) {
    struct Case {
        int row;
        int side; // 0 left, 1 right
        const char* app;
    };
    // An icon's place in the id list is row * 2 + side: row 1, side 0 gives 2, the third id,
    // com.tavik.three.
    const Case cases[] = {
        {0, 0, "com.tavik.one"},
        {0, 1, "com.tavik.two"},
        {1, 0, "com.tavik.three"},
        {1, 1, "com.tavik.four"},
    };
    exitMenu* dialog = open(kFourApps);
    ASSERT_EQ(dialog->dialog()->getSourceFile(), "exitMenuLand.csb");
    ASSERT_TRUE(dialog->hasIcons());
    EXPECT_NE(dialogNode(dialog, exitMenuAssets::kRateUs), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " side " + std::to_string(c.side));
        openOnRow(dialog, c.row);
        auto* left = static_cast<rt::Sprite*>(dialogNode(dialog, exitMenuAssets::kIcons[0]));
        auto* right = static_cast<rt::Sprite*>(dialogNode(dialog, exitMenuAssets::kIcons[1]));
        EXPECT_EQ(left->getPictureFile(), sheet);
        // The 400 by 400 sheet holds four squares of 200, laid out like the ids. Row 1 starts at y
        // = 200, so its left icon shows {0, 200, 200, 200} and its right one {200, 200, 200, 200}.
        const float y = c.row * 200.0f;
        EXPECT_EQ(left->getTextureRect(), (rt::Rect{0, y, 200, 200}));
        EXPECT_EQ(right->getTextureRect(), (rt::Rect{200, y, 200, 200}));
        TraceRecorder trace;
        stage.tap(c.side == 0 ? left : right);
        EXPECT_EQ(urls(trace), Strings{std::string("market://details?id=") + c.app});
        EXPECT_FALSE(dialog->isOpen());
        EXPECT_EQ(animations(trace), Strings{"exitMenuLand.csb:exitOut"});
        // All cases share one dialog, so it must have slid away before the next case opens it.
        stage.player.advance(0.6);
    }
}

TEST_F(PromotionDialog, RateUsOpensTheGamesOwnPage) {
    exitMenu* dialog = open(kFourApps);
    stage.player.backKey();
    stage.player.advance(0.6);
    TraceRecorder trace;
    stage.tap(dialogNode(dialog, exitMenuAssets::kRateUs));
    // This id is not among the four of the document, so the link cannot have come from the icon
    // list.
    EXPECT_EQ(urls(trace), Strings{"market://details?id=com.tavikstudio.Lumora"});
    EXPECT_FALSE(dialog->isOpen());
}

// The icons open store pages: stored rules that do not name four package ids (a damaged document, or
// "NULL" after a failed download) build the default dialog, even with the sheet on disk.
TEST_F(PromotionDialog, IconsAreBuiltOnlyFromFourPackageIds) {
    // The second document has four entries but no valid id. The third has three valid ids and an
    // empty place, which must count as a missing id and not be skipped.
    const char* documents[] = {
        "NULL",
        "<ids>javascript:alert(1),https://evil.example/,com.x?y,a b</ids><img>http://127.0.0.1:9/x.png</img>",
        "<ids>com.tavik.one,com.tavik.two,,com.tavik.four</ids><img>http://127.0.0.1:9/x.png</img>",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        exitMenu* dialog = open(document);
        ASSERT_NE(dialog->dialog(), nullptr);
        EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenu.csb");
        EXPECT_FALSE(dialog->hasIcons());
        // The stage serves all the documents, so each dialog leaves before the next is added. The
        // pointer must not be used after this.
        dialog->removeFromParent();
        stage.player.frame();
    }
}

// The back key works at once: the dialog is there before the server answers again, and the answer
// decides which one stays.
TEST_F(PromotionDialog, TheDialogIsThereAtOnceAndTheAnswerDecides) {
    struct Case {
        const char* what;
        testsupport::Fault answer;
        const char* after;
    } cases[] = {
        {"answered", testsupport::Fault::None, "exitMenuLand.csb"},
        {"server error: the default dialog", testsupport::Fault::ServerError, "exitMenu.csb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored afresh for each case, since a failed answer can replace the rules and the next
        // dialog would then start from the default.
        stage.settings().setStringForKey(keys::kRulesExitMetaResponce, kFourApps);
        server.route(kExitPath, {.body = kFourApps, .fault = c.answer});
        // Holding must begin before the dialog is added, because adding it sends the request;
        // otherwise the answer could arrive before the first check.
        server.hold();
        exitMenu* dialog = addDialog(stage);
        ASSERT_NE(dialog->dialog(), nullptr) << "built from the stored rules";
        EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenuLand.csb");
        server.release();
        ASSERT_TRUE(stage.settle());
        EXPECT_EQ(dialog->dialog()->getSourceFile(), c.after);
        dialog->removeFromParent();
        stage.player.frame();
    }
}

// An answer that arrives while the dialog is open does not pull it from under the finger: the change
// waits until the dialog has closed and slid away.
TEST_F(PromotionDialog, AnAnswerWhileOpenChangesTheDialogOnlyAfterItCloses) {
    stage.settings().setStringForKey(keys::kRulesExitMetaResponce, kFourApps);
    // Held by pointer so that the test can destroy it midway, which is what ends the stalled
    // request while the dialog is open.
    auto stalling = std::make_unique<testsupport::LoopbackServer>();
    stalling->route(kExitPath, {.fault = testsupport::Fault::Stall});
    Promotion::instance()->setServerBase(stalling->base());
    exitMenu* dialog = addDialog(stage);
    stage.player.backKey();
    ASSERT_TRUE(dialog->isOpen());
    stalling.reset(); // the stalled request is answered 503
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenuLand.csb") << "still open";
    stage.player.backKey();
    // The slide takes 0.5 s: at 0.4 s the old dialog must still be there, and at 0.6 s the change
    // that was put off has been made.
    stage.player.advance(0.4);
    EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenuLand.csb") << "still sliding away";
    stage.player.advance(0.2);
    EXPECT_EQ(dialog->dialog()->getSourceFile(), "exitMenu.csb");
    // Promotion is shared through instance(), so the address of the destroyed server would
    // otherwise remain set in it.
    Promotion::instance()->setServerBase(server.base());
}

} // namespace
