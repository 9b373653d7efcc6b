// The whole game as one child plays it, from the launch to room decorating's way back to the hub, through
// the full-game playthrough: every scene built once per visit and entered, nothing missing from the pack,
// the ten activities in play order with their level-up numbers, and the photos of the photo activities.
#include "catalog/SceneOrder.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Visit {
    std::string scene;
    std::vector<std::string> phases; // as traced, exits left out
    size_t from = 0, to = 0;         // its events in the trace: from its build to the next scene's
};

class FullGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlayerConfig c;
        c.assetsDir = testing_support::packDir();
        c.drawOnDemand = true;
        harness = new GameHarness(c);
        harness->launch();
        std::ifstream in(testing_support::fullGameScript());
        std::stringstream text;
        text << in.rdbuf();
        error = new std::string(harness->script(text.str()));
    }
    static void TearDownTestSuite() {
        delete harness;
        delete error;
    }

    static std::vector<Visit> visits() {
        std::vector<Visit> out;
        const auto& events = harness->trace.events;
        for (size_t i = 0; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.ev != "scene" || e.text("phase") == "exit") continue;
            if (e.text("phase") == "built") {
                if (!out.empty()) out.back().to = i;
                out.push_back({e.text("name"), {}, i, events.size()});
            }
            if (!out.empty() && out.back().scene == e.text("name"))
                out.back().phases.push_back(e.text("phase"));
        }
        return out;
    }

    static GameHarness* harness;
    static std::string* error;
};
GameHarness* FullGame::harness = nullptr;
std::string* FullGame::error = nullptr;

TEST_F(FullGame, ThePlaythroughRunsToItsEnd) {
    EXPECT_EQ(*error, "");
}

TEST_F(FullGame, EveryScenePlaysInOrderBuiltOncePerVisitAndEntered) {
    const std::vector<std::string> kOrder = {"Policy",
                                             "Splash",
                                             "MainMenu",
                                             "GamePlaySceneSelection",
                                             "GamePlaySceneDrawing",
                                             "GamePlaySceneCackMake",
                                             "GamePlayScenePoolClean",
                                             "GamePlayScenePlanting",
                                             "GamePlaySceneSpa",
                                             "GamePlaySceneMakeUp",
                                             "GamePlaySceneDressUp",
                                             "GamePlaySceneHouseMake",
                                             "GamePlaySceneModeling",
                                             "GamePlaySceneCanDress"};
    // An activity a studio adds after the ten follows room decorating; the hub comes after the last.
    std::vector<std::string> expected = kOrder;
    for (int n = 10; n < sceneCount(); ++n)
        expected.emplace_back(activityClass(n));
    expected.emplace_back("GamePlaySceneSelection");
    std::vector<std::string> order;
    for (const Visit& v : visits()) {
        order.push_back(v.scene);
        EXPECT_EQ(v.phases, (std::vector<std::string>{"built", "enter", "ready"})) << v.scene;
    }
    EXPECT_EQ(order, expected);
}

TEST_F(FullGame, NothingIsMissingFromThePack) {
    const char* kMissing[] = {
        " not found",        "no activity has scene number",  "no scene is registered as",
        "cannot be decoded", "nothing is drawn in its place", "an emitter that shows nothing stands in"};
    for (const auto& e : harness->trace.of("log"))
        for (const char* m : kMissing)
            EXPECT_EQ(e.text("text").find(m), std::string::npos) << e.text("text");
}

// The script shows the trace each popup's number before it takes the popup's next button.
TEST_F(FullGame, TheLevelUpPopupsCountOneToFiveThenNine) {
    std::vector<std::string> numbers;
    for (const auto& e : harness->trace.of("node", "path", "levelUpMenu.csb/bg/levelNo"))
        numbers.push_back(e.text("picture"));
    std::vector<std::string> expected = {"levelupNumebrs/1.png", "levelupNumebrs/2.png",
                                         "levelupNumebrs/3.png", "levelupNumebrs/4.png",
                                         "levelupNumebrs/5.png", "levelupNumebrs/9.png"};
    // An activity a studio adds after the ten and ends with the popup shows its own number.
    for (int n = 10; n < sceneCount(); ++n)
        if (activityRow(activityClass(n)).levelUp)
            expected.push_back("levelupNumebrs/" + std::to_string(n + 1) + ".png");
    EXPECT_EQ(numbers, expected);
}

// Each photo activity leaves with a photo taken, saved to the gallery twice, 2.2 s apart.
TEST_F(FullGame, EachPhotoActivityTakesItsPhoto) {
    const auto& events = harness->trace.events;
    for (const char* scene : {"GamePlaySceneMakeUp", "GamePlaySceneDressUp", "GamePlaySceneCanDress"}) {
        SCOPED_TRACE(scene);
        int photos = 0, saves = 0;
        for (const Visit& v : visits()) {
            if (v.scene != scene) continue;
            for (size_t i = v.from; i < v.to; ++i) {
                photos += events[i].ev == "capture" && events[i].text("ok") == "true";
                saves += events[i].ev == "host_out" &&
                         events[i].text("json") == "{\"calling_method_name\":\"savePhoto\"}";
            }
        }
        EXPECT_GE(photos, 1);
        EXPECT_EQ(saves, 2 * photos);
    }
}

} // namespace
