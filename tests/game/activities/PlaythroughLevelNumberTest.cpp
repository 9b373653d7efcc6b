// Every playthrough that ends on the level-up popup inspects the number on it; the number must be the
// finished activity's own (its scene number plus one), and shown.
#include "catalog/SceneOrder.h"
#include "game/activities/ActivityRun.h"

#include <filesystem>
#include <map>

namespace {

// The number each activity's popup shows.
const std::map<std::string, int> kLevelOfActivity = {
    {"GamePlaySceneDrawing", 1},   {"GamePlaySceneCackMake", 2},  {"GamePlayScenePoolClean", 3},
    {"GamePlayScenePlanting", 4},  {"GamePlaySceneSpa", 5},       {"GamePlaySceneMakeUp", 6},
    {"GamePlaySceneDressUp", 7},   {"GamePlaySceneHouseMake", 8}, {"GamePlaySceneModeling", 9},
    {"GamePlaySceneCanDress", 10},
};

// The same for an activity a studio adds after the ten: its place in the table, plus one; 0 for a scene
// that is no activity.
int levelOf(const std::string& scene) {
    if (auto it = kLevelOfActivity.find(scene); it != kLevelOfActivity.end()) return it->second;
    for (int n = 10; n < sceneCount(); ++n)
        if (activityClass(n) == scene) return n + 1;
    return 0;
}

} // namespace

TEST(Playthroughs, TheLevelUpPopupShowsTheFinishedActivitysNumber) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::playthroughsDir())) {
        std::string text = testing_support::readText(entry.path());
        if (entry.path().extension() != ".script" || text.find("levelUpMenu.csb") == std::string::npos)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_NE(text.find("inspect @levelUpMenu.csb/bg/levelNo"), std::string::npos)
            << "a playthrough that ends on the level-up popup inspects its number before leaving";
        ActivityRun run("GamePlaySceneSelection");
        run.script(text);

        std::string activity;
        for (const auto& e : run.harness.trace.of("scene"))
            if (e.text("phase") == "enter" && levelOf(e.text("name")) > 0 && activity.empty())
                activity = e.text("name");
        ASSERT_FALSE(activity.empty()) << "no activity was entered";
        auto nodes = run.harness.trace.of("node", "path", "levelUpMenu.csb/bg/levelNo");
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].text("picture"), "levelupNumebrs/" + std::to_string(levelOf(activity)) + ".png");
        EXPECT_EQ(nodes[0].text("visible"), "true");
        ++checked;
    }
    EXPECT_GE(checked, 2) << "cake and invitation making end on the popup";
}
