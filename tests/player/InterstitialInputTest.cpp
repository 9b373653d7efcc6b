// The simulated host's interstitial is a view over the whole game, as a device's host shows it: while it
// shows (2 s to 5 s after an activity is ready), no touch and no back key reaches the game, in the real
// activities where a tap used to act unseen under it; a finger the game was following is cancelled.
#include "support/GameHarness.h"

#include "SimulatedHost.h"
#include "promotion/Promotion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

PlayerConfig activity(const std::string& scene) {
    PlayerConfig c;
    c.assetsDir = testing_support::packDir();
    c.startScene = scene;
    c.drawOnDemand = true;
    return c;
}

// The whole trace of a run: `during` played 3 s after the scene was ready (the ad on the screen), then the
// run goes on to 5.5 s.
std::vector<std::string> traceOf(const std::string& scene, const std::string& during) {
    // Each run draws the same random numbers, as a new process does (the game never seeds the generator).
    unsigned short unseeded[3] = {0x330E, 0xABCD, 0x1234};
    seed48(unseeded);
    GameHarness game(activity(scene));
    // No promotion server: its answers would land on whichever frame the machine gives them.
    Promotion::instance()->setServerBase("");
    game.launch();
    EXPECT_EQ(game.script("wait 3"), "");
    EXPECT_TRUE(game.player->host().interstitialShowing());
    EXPECT_EQ(game.script(during), "");
    game.player->frames(static_cast<int64_t>(166 - rt::Director::instance().getFrameCount()));
    // The sounds' ids left out: they count on from the process's earlier runs.
    std::vector<std::string> out;
    for (const rt::TraceEvent& e : game.trace.events)
        out.push_back(std::regex_replace(e.toJson(), std::regex(R"("id":\d+)"), R"("id":_)"));
    return out;
}

TEST(InterstitialInput, TapsAndTheBackKeyUnderTheAdChangeNothing) {
    struct Case {
        const char* scene;
        const char* input; // which acts once the ad has closed
        const char* acts;  // what it does then: a scene built or an animation played
    };
    const Case cases[] = {
        // Garden playing: the door's tap would open its repair unseen.
        {"GamePlaySceneModeling", "tap @bg/door", "nut1Come"},
        // Garden cleaning: the next button would leave for planting, the back key open the exit dialog.
        {"GamePlayScenePoolClean", "tap @next", "GamePlayScenePlanting"},
        {"GamePlayScenePoolClean", "key back", "exitIn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ": " + c.input);
        const std::vector<std::string> untouched = traceOf(c.scene, "frames 2");
        const std::vector<std::string> touched = traceOf(c.scene, std::string(c.input) + "\nframes 1");
        ASSERT_FALSE(untouched.empty());
        EXPECT_EQ(touched.size(), untouched.size());
        for (size_t i = 0; i < std::min(touched.size(), untouched.size()); ++i)
            if (touched[i] != untouched[i]) {
                ADD_FAILURE() << "first difference: " << touched[i] << " instead of " << untouched[i];
                break;
            }

        // The same once the ad has gone does act.
        GameHarness game(activity(c.scene));
        game.launch();
        ASSERT_EQ(
            game.script("until log \"i am called onCloseReturn\" 10\n" + std::string(c.input) + "\nwait 1"),
            "");
        bool acted = false;
        for (const rt::TraceEvent& e : game.trace.events)
            acted = acted || e.text("name") == c.acts;
        EXPECT_TRUE(acted) << c.acts;
    }
}

// A finger down before the ad came is cancelled when it next moves under the ad; nothing else of it comes.
TEST(InterstitialInput, AFingerHeldWhenTheAdComesIsCancelled) {
    GameHarness game(activity("GamePlayScenePoolClean"));
    game.launch();
    ASSERT_EQ(game.script("wait 1.5\ndown 480 320\nwait 1.5\nmove 500 300\nmove 520 280\nup 520 280"), "");
    std::vector<std::string> phases;
    for (const rt::TraceEvent& e : game.trace.of("touch"))
        phases.push_back(e.text("phase") + " " + e.text("x"));
    EXPECT_EQ(phases, (std::vector<std::string>{"down 480", "cancel 480"}));
}

} // namespace
