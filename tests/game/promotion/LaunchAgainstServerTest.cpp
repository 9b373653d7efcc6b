// The promotion path as a child meets it: the game launched from its launch scene (so the splash resets
// the promotion keys and asks the server, as in the field) against a loopback server the test starts.
#include "game/frontend/FrontEndHarness.h"

#include "core/MainThreadQueue.h"
#include "platform/Settings.h"
#include "promotion/Promotion.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

using testsupport::Fault;
using testsupport::LoopbackServer;
using testsupport::Route;

namespace {

constexpr const char* kExitPath = "/tavikstudio_extra/universal/back_exit.xml";
constexpr const char* kStartPath = "/tavikstudio_extra/universal/start_universal_landscape.txt";

// The game from its launch scene, in step with the loopback server: before each frame the answers already
// asked for are waited for (the wall clock only bounds the wait), as on a device whose network answers
// within a frame. A route that stalls is not waited for once the wait says so.
class LaunchAgainstServer {
public:
    enum class Wait { DocumentsAndPictures, Documents, Nothing };

    LaunchAgainstServer() : game(PlayerConfig{.drawOnDemand = true, .promoServer = server.base()}) {}
    ~LaunchAgainstServer() { rt::HttpClient::instance().shutdown(); }

    void launch() {
        game.player->launch();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n && !game.player->ended(); ++i) {
            settle();
            game.player->frame();
        }
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 30))); }
    // Runs until the scene `name` has been built; false if it is not within `limit` seconds.
    bool untilScene(const std::string& name, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 30); ++i) {
            if (!game.trace.of("scene", "name", name).empty()) return true;
            frames(1);
        }
        return false;
    }
    rt::Node* node(const std::string& path) const {
        return rt::SceneFile::find(rt::Director::instance().getRunningScene(), path);
    }
    void tap(rt::Vec2 point) {
        game.player->touch(Player::TouchPhase::Down, point);
        frames(1);
        game.player->touch(Player::TouchPhase::Up, point);
        frames(1);
    }
    void tap(const std::string& path) { tap(frontend_test::centreOfNode(path)); }

    LoopbackServer server;
    GameHarness game;
    Wait wait = Wait::DocumentsAndPictures;

private:
    void settle() {
        if (wait == Wait::Nothing) return;
        auto done = [this] {
            return rt::HttpClient::instance().pendingCount() == 0 &&
                   (wait != Wait::DocumentsAndPictures || !Promotion::instance()->downloadsUnderWay());
        };
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (rt::MainThreadQueue::instance().drain(); !done() && std::chrono::steady_clock::now() < deadline;
             rt::MainThreadQueue::instance().drain())
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // poll interval only
    }
};

const std::string kExitDocument =
    "<ids>com.tavik.one,com.tavik.two,com.tavik.three,com.tavik.four</ids><img>";

void serveExitSheet(LaunchAgainstServer& run) {
    run.server.route(kExitPath, {.body = kExitDocument + run.server.url("/exit.png") + "</img>"});
    run.server.route("/exit.png", {.body = testsupport::makePng(400, 400)});
}

bool playsInThisFrame(const TraceRecorder& trace, const std::string& animation) {
    return !trace.of("anim", "name", animation).empty();
}

struct ServerFault {
    const char* what;
    std::string startDocument; // "$" stands for the server's address
    Route picture;
    LaunchAgainstServer::Wait wait;
    bool notice; // the privacy notice is in when the panel is ready
};

std::string withBase(std::string text, const std::string& base) {
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + base.size()))
        text.replace(at, 1, base);
    return text;
}

} // namespace

// With switch A off and the promotion picture missing, late or the start document unusable, the main menu
// keeps answering: whatever the panel shows can be closed, the play button leads to the hub, and there
// the back key opens the exit dialog at once.
TEST(LaunchAgainstServer, MissingPromotionDataNeverBlocksTheChild) {
    const std::string picture = "|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=$/pro.png";
    const ServerFault faults[] = {
        {"a 404 on the picture",
         "a=off|b=off" + picture,
         {.fault = Fault::NotFound},
         LaunchAgainstServer::Wait::DocumentsAndPictures,
         true},
        {"a 404 on the picture, switch B on",
         "a=off|b=on" + picture,
         {.fault = Fault::NotFound},
         LaunchAgainstServer::Wait::DocumentsAndPictures,
         true},
        {"a picture slower than the splash",
         "a=off|b=off" + picture,
         {.fault = Fault::Stall},
         LaunchAgainstServer::Wait::Documents,
         false},
        {"an empty document", "", {}, LaunchAgainstServer::Wait::DocumentsAndPictures, false},
        {"a document that starts with NUL",
         std::string(1, '\0') + "a=on|b=on|u=3",
         {},
         LaunchAgainstServer::Wait::DocumentsAndPictures,
         false},
        {"a captive portal's page answered with 200",
         "<html><head><title>Sign in</title></head><body>Log in to use the network</body></html>",
         {},
         LaunchAgainstServer::Wait::DocumentsAndPictures,
         false},
    };
    for (const ServerFault& f : faults) {
        SCOPED_TRACE(f.what);
        LaunchAgainstServer run;
        serveExitSheet(run);
        run.server.route(kStartPath, {.body = withBase(f.startDocument, run.server.base())});
        run.server.route("/pro.png", f.picture);
        run.wait = f.wait;
        run.launch();
        ASSERT_TRUE(run.untilScene("MainMenu", 10));
        run.seconds(2.2); // the panel takes touches 2 s after it was built

        const bool noticeIn = run.node("mainAd.csb/modal")->getPositionY() < 640;
        EXPECT_EQ(noticeIn, f.notice);
        if (noticeIn) {
            run.tap("mainAd.csb/modal/btnOk");
            run.seconds(0.6);
        }
        run.game.trace.clear();
        run.tap("mainMenu.csb/button");
        EXPECT_EQ(run.game.trace.of("sound", "file", "sounds/selection.mp3").size(), 1u) << "play answers";
        ASSERT_TRUE(run.untilScene("GamePlaySceneSelection", 3));
        run.seconds(0.6); // the fade

        run.game.trace.clear();
        run.game.player->backKey();
        EXPECT_TRUE(playsInThisFrame(run.game.trace, "exitIn")) << "the exit dialog opens at once";
        // Its icons, when it has them, open the apps of the exit document, never "NULL".
        if (run.node("exitMenuLand.csb")) {
            run.seconds(3.1);
            run.game.trace.clear();
            run.tap("exitMenuLand.csb/text/exitAd_0");
            const std::set<std::string> apps = {"market://details?id=com.tavik.one",
                                                "market://details?id=com.tavik.three"};
            ASSERT_EQ(run.game.trace.of("url").size(), 1u);
            EXPECT_TRUE(apps.count(run.game.trace.of("url")[0].text("url")))
                << run.game.trace.of("url")[0].text("url");
        }
    }
}

// The server answered at the start and then stalls: the back key in the hub does not wait for it.
TEST(LaunchAgainstServer, TheExitDialogOpensAtOnceWhileTheServerStalls) {
    LaunchAgainstServer run;
    serveExitSheet(run);
    run.server.route(kStartPath, {.body = "a=on|b=on|u=2|l=5|s=1|ids=|thumb=|pro=|img="});
    run.launch();
    ASSERT_TRUE(run.untilScene("MainMenu", 10));
    ASSERT_TRUE(rt::Settings::instance().getBoolForKey("downloadExitImageComplete"));
    run.seconds(2.2);
    run.server.route(kExitPath, {.fault = Fault::Stall});
    run.wait = LaunchAgainstServer::Wait::Nothing;
    run.tap("mainMenu.csb/button");
    ASSERT_TRUE(run.untilScene("GamePlaySceneSelection", 3));
    run.seconds(0.6);
    run.game.trace.clear();
    run.game.player->backKey();
    EXPECT_TRUE(playsInThisFrame(run.game.trace, "exitIn"));
    EXPECT_NE(run.node("exitMenuLand.csb"), nullptr) << "built from the exit rules already stored";
}

// With no promotion data the notice covers the middle of the menu: a touch on it never reaches the menu
// below (the more-fun board, the play button), before the panel is ready or after; its link still works.
TEST(LaunchAgainstServer, TheNoticeKeepsTheTouchesOnIt) {
    LaunchAgainstServer run; // no routes: both documents are answered 404
    run.launch();
    ASSERT_TRUE(run.untilScene("MainMenu", 10));
    run.seconds(1.0);
    rt::Node* notice = run.node("mainAd.csb/modal");
    ASSERT_EQ(notice->getPositionY(), 320) << "the notice is in";
    // On the notice, off its link: over the more-fun board, over the play button, on its text.
    const rt::Vec2 overMoreFun{240, 420}, overPlay{480, 320}, onText{480, 390};
    run.game.trace.clear();
    run.tap(overPlay); // before the panel is ready
    run.seconds(1.2);
    for (rt::Vec2 p : {overMoreFun, overPlay, onText})
        run.tap(p);
    run.seconds(1.5);
    EXPECT_TRUE(run.game.trace.of("url").empty());
    EXPECT_TRUE(run.game.trace.of("sound", "file", "sounds/selection.mp3").empty());
    EXPECT_TRUE(run.game.trace.of("anim", "timeline", "mainAd.csb").empty()) << "nothing of the notice acted";
    EXPECT_EQ(frontend_test::runningSceneName(), "MainMenu");
    EXPECT_EQ(notice->getPositionY(), 320);

    run.tap("mainAd.csb/modal/link");
    EXPECT_EQ(run.game.trace.of("log", "text", "me clicked").size(), 1u);
    EXPECT_TRUE(playsInThisFrame(run.game.trace, "policyOutGoing"));
    run.seconds(0.6);
    run.tap(overMoreFun);
    ASSERT_EQ(run.game.trace.of("url").size(), 1u) << "the notice gone, the board answers";
    EXPECT_EQ(run.game.trace.of("url")[0].text("url"), "market://search?q=pub:Tavik+Studio");
    run.tap(overPlay);
    EXPECT_EQ(run.game.trace.of("sound", "file", "sounds/selection.mp3").size(), 2u) << "and the play button";
}
