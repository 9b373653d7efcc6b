/*
 * Plays the OverlayDemo scene through the player harness with scripted waits, a key and a tap, and
 * judges each run by its trace. breakStory boils a trace down to timed host messages and ad-break
 * log lines, which are compared for a host that answers and for one that stays silent.
 */
#include "game/promotion/OverlayStage.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// host_out / host_in names and the ad break's log lines, with their second of game time.
Strings breakStory(const TraceRecorder& trace) {
    Strings out;
    for (const rt::TraceEvent& e : trace.events) {
        std::string what;
        if (e.ev == "host_out" || e.ev == "host_in") {
            std::string json = e.text("json");
            // The +2 steps over the colon and the opening quote of the first value, so the JSON
            // must have no space there. In {"a":"hideAd"} the colon is at 4, from is 6, and the
            // text up to the next quote is hideAd.
            size_t from = json.find(':') + 2;
            what = e.ev + " " + json.substr(from, json.find('"', from) - from);
        } else if (e.ev == "log" && e.text("text").rfind("i am ", 0) == 0) {
            what = "log " + e.text("text");
        } else {
            continue;
        }
        // Whole tenths of a second. The small addend keeps a product that lands a hair under 20
        // from being cut down to 19.
        out.push_back(std::to_string(static_cast<int>(e.time * 10 + 1e-6)) + " " + what);
    }
    return out;
}

TEST(OverlayDemo, TheWholeAdBreakThroughThePlayer) {
    struct Case {
        const char* host;
        Strings story; // tenths of a second, then what happened
    };
    const Case cases[] = {
        {"desktop",
         {"0 host_out hideAd", "0 host_out requestAdMobInterstitial", "0 host_out showAd",
          "0 host_out hideAd", "20 host_out loadAdMobInterstitial", "50 host_in onCloseReturn",
          "50 log i am called onCloseReturn"}},
        {"silent",
         {"0 host_out hideAd", "0 host_out requestAdMobInterstitial", "0 host_out showAd",
          "0 host_out hideAd", "20 host_out loadAdMobInterstitial", "60 host_out showAd",
          "60 log i am back form hell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        GameHarness game(PlayerConfig{
            .startScene = "OverlayDemo", .hostMode = c.host, .promoServer = overlaytest::kNoServer});
        game.launch();
        // The last expected entry is at 6.0 s, which leaves two seconds for a stray later event to
        // show up.
        EXPECT_EQ(game.script("wait 8"), "");
        EXPECT_EQ(breakStory(game.trace), c.story);
    }
}

TEST(OverlayDemo, BackKeyAndYesEndTheRun) {
    GameHarness game(PlayerConfig{
        .startScene = "OverlayDemo", .hostMode = "silent", .promoServer = overlaytest::kNoServer});
    game.launch();
    // The key at 3.5 s and the tap at 4.1 s both fall between the load request at 2.0 s and the
    // showAd at 6.0 s.
    EXPECT_EQ(game.script("wait 3.5\nkey back\nwait 0.6\ntap @exitMenu.csb/text/yes\n"), "");
    ASSERT_EQ(game.trace.of("exit").size(), 1u);
    EXPECT_EQ(game.trace.of("exit")[0].text("status"), "0");
    EXPECT_EQ(game.player->exitStatus(), 0);
}

} // namespace
