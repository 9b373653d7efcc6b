// The touch targets the checker measures: a target a finger cannot hit surely (under 44 points across)
// and two taking touches at once closer than 8 points are said, with their scene file and names; stage
// targets that open one at a time are measured each for itself, and against the frame's buttons where they
// stand beside them. And every stage of every activity touches a target the manifests declare.
#include "TouchTargets.h"

#include "app/ActivityRegistry.h"
#include "game/activities/ActivityRun.h"
#include "platform/FileUtils.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A scene file of 960 x 640 with its nodes where the cases need them (each as large as its picture).
const char* kScene = R"({"format": "lumora-scene/1", "root": {"name": "s", "size": [960, 640], "children": [
  {"name": "narrow", "kind": "sprite", "picture": "narrow.png", "position": [300, 300]},
  {"name": "left", "kind": "sprite", "picture": "p.png", "position": [500, 300]},
  {"name": "right", "kind": "sprite", "picture": "p.png", "position": [565, 300]},
  {"name": "byHome", "kind": "sprite", "picture": "p.png", "position": [100, 478]},
  {"name": "growing", "kind": "sprite", "picture": "p.png", "position": [800, 300], "scale": 0},
  {"name": "panel", "size": [200, 400], "position": [700, 100]}
]}, "animations": []})";

class TouchTargets : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeSolidPicture(dir.str(), "p.png", 60, 60, {200, 100, 50, 255});
        test::writeSolidPicture(dir.str(), "narrow.png", 40, 100, {200, 100, 50, 255});
        test::writeSolidPicture(dir.str(), "b.png", 70, 70, {50, 100, 200, 255});
        test::writeSolidPicture(dir.str(), "thumb.png", 100, 90, {50, 200, 100, 255});
        dir.write("touch.csb", kScene);
        rt::FileUtils& files = rt::FileUtils::instance();
        files.clearSearchPaths();
        files.setResourceRoot(dir.str());
    }
    std::vector<std::string> warnings(std::span<const assets::TouchGroup> groups) {
        const assets::SceneFileNeeds scenes[] = {{.file = "touch.csb", .touches = groups}};
        const assets::Manifest manifest{"test", {}, {}, scenes};
        const assets::Manifest* manifests[] = {&manifest};
        // Home at (100, 550) and next at (180, 550), 10 points apart; no capture; the sound button far.
        const ActivityTraits rows[] = {{.className = "Test",
                                        .sceneFile = "touch.csb",
                                        .home = {100, 550},
                                        .next = {180, 550},
                                        .soundButton = {900, 60}}};
        return checkTouchTargets(manifests, rows, {"b.png", "b.png", "b.png", "b.png"}).warnings;
    }
    TempDir dir;
};

TEST_F(TouchTargets, TooSmallAndTooCloseAreSaid) {
    const std::string_view together[] = {"narrow", "left", "right"};
    const assets::PlacedPicture cells[] = {{"panel", "thumb.png", 100, 300},
                                           {"panel", "thumb.png", 100, 203}};
    const assets::TouchGroup groups[] = {{.nodes = together}, {.pictures = cells}};
    EXPECT_EQ(
        warnings(groups),
        (std::vector<std::string>{
            "touch.csb (test): 'narrow' is 40 x 100 points; a finger needs 44 across",
            "touch.csb (test): 'left' and 'right' are 5 points apart; a finger needs 8 between",
            "touch.csb (test): 'thumb.png' and 'thumb.png' are 7 points apart; a finger needs 8 between",
        }));
}

TEST_F(TouchTargets, StagesOneAtATimeKeepClearOfTheFrameButtonsOnly) {
    const std::string_view stages[] = {"left", "right", "byHome", "growing"};
    const assets::TouchGroup apart[] = {{.nodes = stages, .together = false}};
    EXPECT_EQ(warnings(apart), (std::vector<std::string>{
                                   "touch.csb (test): 'growing' is 0 x 0 points; a finger needs 44 across",
                               }));
    const assets::TouchGroup beside[] = {
        {.nodes = stages, .together = false, .frameOf = "touch.csb", .grownIn = true}};
    EXPECT_EQ(warnings(beside),
              (std::vector<std::string>{
                  "touch.csb (test): 'byHome' and 'home' are 7 points apart; a finger needs 8 between",
              }));
    const std::string_view missing[] = {"nowhere"};
    const assets::TouchGroup absent[] = {{.nodes = missing}};
    EXPECT_EQ(warnings(absent),
              (std::vector<std::string>{"touch.csb (test): 'nowhere' is not there to touch"}));
}

TEST_F(TouchTargets, TheFrameButtonsOfEachRowAreMeasured) {
    const ActivityTraits rows[] = {{.className = "Close",
                                    .sceneFile = "none.csb",
                                    .home = {100, 550},
                                    .next = {172, 550},
                                    .capture = true,
                                    .capturePosition = {300, 550},
                                    .soundButton = {900, 60}}};
    EXPECT_EQ(checkTouchTargets({}, rows, {"b.png", "b.png", "b.png", "p.png"}).warnings,
              (std::vector<std::string>{
                  "Close's buttons: 'home' and 'next' are 2 points apart; a finger needs 8 between",
              }));
}

// What the checker measures is what the stages touch: each stage's target (a tap's node, a drag's or a
// rub's tool, a bare finger's target) is a node of a touch group of its activity's manifest.
TEST(TouchTargetDeclarations, EveryStageTouchesADeclaredTarget) {
    for (const ActivityEntry& activity : activityRegistry::entries()) {
        const ActivityTraits& row = *activity.traits;
        SCOPED_TRACE(std::string(row.className));
        ActivityRun run{std::string(row.className)};
        ActivityScene* layer = run.layer();
        ASSERT_NE(layer, nullptr);
        std::set<rt::Node*> declared;
        for (const assets::SceneFileNeeds& scene : activity.manifest->scenes) {
            rt::Node* file = scene.file == row.sceneFile
                                 ? layer->sceneRoot()
                                 : rt::SceneFile::find(layer->sceneRoot(), scene.file);
            for (const assets::TouchGroup& group : scene.touches)
                for (std::string_view path : group.nodes)
                    if (file) declared.insert(rt::SceneFile::find(file, path));
        }
        for (const Stage& stage : layer->stages()) {
            rt::Node* touched =
                stage.shape != Stage::Shape::Tap && stage.tool.node ? stage.tool.node : stage.node;
            EXPECT_TRUE(declared.count(touched))
                << actInWords(stage) << ": '" << touched->getName() << "' is no touch target of the manifest";
        }
    }
}

} // namespace
