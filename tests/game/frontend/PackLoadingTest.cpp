// An activity whose files have not arrived yet (the browser fetches them while the child plays): the child
// who picks it meets the ad break's loading screen, filled as far as the files have come, with frames going
// on, and then the activity.
#include "game/frontend/FrontEndHarness.h"

#include "frontend/PackLoading.h"
#include "platform/AssetPacks.h"
#include "scene/ProgressBar.h"

#include <gtest/gtest.h>

#include <map>

using namespace frontend_test;

namespace {

constexpr char kCake[] = "GamePlaySceneCackMake";

// The packs on their way, by name; any other is there. Ends with the test.
class PacksOnTheirWay {
public:
    PacksOnTheirWay() {
        rt::AssetPacks::instance().setSource([this](std::string_view pack) {
            auto it = arrived.find(std::string(pack));
            return it == arrived.end() ? 1.0 : it->second;
        });
    }
    ~PacksOnTheirWay() { rt::AssetPacks::instance().setSource(nullptr); }
    std::map<std::string, double> arrived;
};

rt::ProgressBar* waitingBar() {
    rt::Scene* scene = rt::Director::instance().getRunningScene();
    auto* waiting = scene && scene->getChildrenCount()
                        ? dynamic_cast<PackLoading*>(scene->getChildren()[0].get())
                        : nullptr;
    if (!waiting) return nullptr;
    rt::ProgressBar* bar = nullptr;
    std::function<void(rt::Node*)> walk = [&](rt::Node* n) {
        if (auto* b = dynamic_cast<rt::ProgressBar*>(n)) bar = b;
        for (const auto& c : n->getChildren())
            walk(c.get());
    };
    walk(waiting);
    return bar;
}

} // namespace

TEST(PackLoading, TheHubsPickWaitsForTheActivitysFilesWithItsProgressThenStartsIt) {
    PacksOnTheirWay packs;
    packs.arrived[kCake] = 0.25;
    packs.arrived["GamePlaySceneSpa"] = 0.0; // another one on its way changes nothing here
    FrontEnd game("GamePlaySceneSelection");
    game.player().frames(91 - rt::Director::instance().getFrameCount()); // the hub's buttons come alive
    ASSERT_EQ(game.run("tap @bg/button_1\n"), "");
    ASSERT_GE(game.framesUntil("scene", "name", PackLoading::kClassName, 2), 0) << "the wait is built";
    EXPECT_TRUE(game.trace().of("scene", "name", kCake).empty()) << "the cake is not built before its files";
    EXPECT_EQ(game.trace().of("scene", "waits_for", kCake).size(), 1u);
    game.player().advance(1.0);
    EXPECT_EQ(game.runningScene(), PackLoading::kClassName);
    ASSERT_NE(waitingBar(), nullptr);
    EXPECT_FLOAT_EQ(waitingBar()->getPercentage(), 25);

    // Frames go on while it waits: the clock runs and the bar follows the files as they come.
    const double before = game.player().time();
    packs.arrived[kCake] = 0.75;
    game.player().advance(3.0);
    EXPECT_NEAR(game.player().time() - before, 3.0, 1e-9);
    EXPECT_EQ(game.runningScene(), PackLoading::kClassName);
    EXPECT_FLOAT_EQ(waitingBar()->getPercentage(), 75);

    packs.arrived[kCake] = 1.0;
    EXPECT_EQ(game.framesUntil("scene", "name", kCake, 1), 1) << "built in the next frame";
    game.player().advance(1.0);
    EXPECT_EQ(game.runningScene(), kCake);
}

TEST(PackLoading, AnActivityWhoseFilesAreThereStartsAtOnce) {
    PacksOnTheirWay packs;
    packs.arrived["GamePlaySceneSpa"] = 0.5;
    FrontEnd game("GamePlaySceneSelection");
    game.player().frames(91 - rt::Director::instance().getFrameCount());
    ASSERT_EQ(game.run("tap @bg/button_1\n"), "");
    ASSERT_GE(game.framesUntil("scene", "name", kCake, 2), 0);
    EXPECT_TRUE(game.trace().of("scene", "name", PackLoading::kClassName).empty());
}
