// Every stage of every staged activity says what the child touches in words of its own, for the
// storyboard's captions: none falls back on its node's name.
#include "activities/frame/ActivityScene.h"
#include "catalog/SceneOrder.h"
#include "director/Director.h"
#include "scene/Scene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

TEST(StageWords, EveryDeclaredStageNamesWhatIsTouched) {
    int activities = 0;
    for (int n = 0; n < sceneCount(); ++n) {
        const ActivityTraits& row = activityRow(activityClass(n));
        SCOPED_TRACE(std::string(row.className));
        GameHarness game(PlayerConfig{.startScene = std::string(row.className)});
        game.launch();
        rt::Scene* scene = rt::Director::instance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        auto* activity = dynamic_cast<ActivityScene*>(scene->getChildren().at(0).get());
        ASSERT_NE(activity, nullptr);
        for (size_t i = 0; i < activity->stages().size(); ++i) {
            const Stage& s = activity->stages()[i];
            SCOPED_TRACE("stage " + std::to_string(i) + ": " + actInWords(s));
            EXPECT_FALSE(s.words.thing.empty() && s.tool.node) << "the tool has no words";
            EXPECT_FALSE(s.words.thing.empty() && s.shape == Stage::Shape::Tap)
                << "the thing tapped has none";
            EXPECT_FALSE(s.words.target.empty() && s.shape != Stage::Shape::Tap) << "the target has none";
        }
        if (!activity->stages().empty()) ++activities;
    }
    // Make-up and dress-up have no stages: their grid tells its pages and items. Activities a studio adds
    // after the ten are checked too.
    EXPECT_GE(activities, 8);
}
