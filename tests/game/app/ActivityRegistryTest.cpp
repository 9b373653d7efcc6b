// The one registration of each activity: the scene registry, the scene order, the hub's and the level-up
// popup's way in and the asset checker's list all come from it, and a scene number without an entry
// builds nothing and says so.
#include "app/ActivityRegistry.h"
#include "app/AssetRegistry.h"
#include "app/SceneRegistry.h"
#include "catalog/SceneOrder.h"
#include "scene/Scene.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ActivityRegistry, AnEntryIsFoundByItsSceneNumberAndItsClassName) {
    for (const ActivityEntry& e : activityRegistry::entries()) {
        const int n = sceneNumberOf(*e.traits);
        EXPECT_EQ(activityRegistry::find(n), &e) << e.traits->className;
        EXPECT_EQ(activityRegistry::find(e.traits->className), &e);
    }
    EXPECT_EQ(activityRegistry::find(-1), nullptr);
    EXPECT_EQ(activityRegistry::find(sceneCount()), nullptr);
    EXPECT_EQ(activityRegistry::find("GamePlaySceneSelection"), nullptr);
}

TEST(ActivityRegistry, EveryWayInDerivesFromTheEntries) {
    PlayerConfig config;
    config.assetsDir = testing_support::packDir();
    GameHarness game(config);
    game.launch();
    const std::vector<std::string> names = sceneRegistry::names();
    const auto manifests = assets::allManifests();
    for (int n = 0; n < sceneCount(); ++n) {
        const std::string name(activityClass(n));
        SCOPED_TRACE(name);
        const ActivityEntry* entry = activityRegistry::find(n);
        EXPECT_EQ(isActivityBuilt(n), entry != nullptr);
        EXPECT_EQ(sceneRegistry::has(name), entry != nullptr);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), entry ? 1 : 0);
        game.trace.clear();
        auto scene = createActivityScene(n);
        if (entry) {
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(game.trace.frameOf("scene", "name", name), game.trace.events.front().frame);
            EXPECT_EQ(std::count(manifests.begin(), manifests.end(), entry->manifest), 1);
        } else {
            EXPECT_EQ(scene, nullptr);
            EXPECT_EQ(game.trace.logs(),
                      std::vector<std::string>{"no activity has scene number " + std::to_string(n)});
        }
    }
}

} // namespace
