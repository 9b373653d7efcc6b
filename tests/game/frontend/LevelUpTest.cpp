/*
 * Exercises the level-up popup by touching it through scripts and reading the trace for click
 * sounds, built scenes and log lines. A shared fixture places the popup on an empty layer and
 * clears the trace, so counts start at zero. Tests that touch the popup call showLevel() first and
 * let frames pass, since it does not answer at once. The activity number given at creation decides
 * where the buttons lead.
 */
#include "frontend/LevelUp.h"

#include "app/SceneRegistry.h"
#include "catalog/SceneOrder.h"
#include "director/Director.h"
#include "game/activities/ActivityRun.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/StandIn.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The popup on a plain layer, as an activity puts it on its own.
class PopupRun : public ActivityRun {
public:
    // Replaces the start scene with a bare one, so the popup is the only thing there to react.
    // `host` is taken before the scene is moved away and stays valid because the scene owns the
    // layer. The trace is cleared last, to keep the scene change out of the counts.
    explicit PopupRun(int number) : ActivityRun("AssetDemo") {
        auto scene = rt::Scene::create();
        host = scene->addChild(rt::Layer::create());
        rt::Director::instance().replaceScene(std::move(scene));
        script("frames 16"); // past the fade
        popup = host->addChild(LevelUp::createLevelUp(nullptr, host, number), 20);
        harness.trace.clear();
    }
    // Counts click sounds since the trace was last cleared; a touch that the popup ignores adds
    // none.
    int clicks() const {
        return static_cast<int>(harness.trace.of("sound", "file", "sounds/selection.mp3").size());
    }
    int built() const { return static_cast<int>(harness.trace.of("scene", "phase", "built").size()); }

    rt::Node* host = nullptr;
    LevelUp* popup = nullptr;
};

// The same touch is made twice, one frame after showLevel() and again a little later. Only the
// second may click and lead on, which shows that the first was refused for its timing and not for
// its place.
TEST(LevelUp, ATouchInTheFirstFrameAfterShowLevelIsIgnored) {
    PopupRun run(1);
    run.popup->showLevel();
    run.script("frames 1");
    EXPECT_EQ(run.harness.trace.of("sound", "file", "congratulation.mp3").size(), 1u);
    run.script("down @levelUpMenu.csb/bg/next\nup @levelUpMenu.csb/bg/next");
    EXPECT_EQ(run.clicks(), 0);
    EXPECT_EQ(run.built(), 0);
    run.script("frames 1\ntap @levelUpMenu.csb/bg/next");
    EXPECT_EQ(run.clicks(), 1);
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
}

TEST(LevelUp, ShowsTheActivityNumberBelowItsPlace) {
    for (int number : {1, 2, 4, 9}) {
        PopupRun run(number);
        auto* picture =
            dynamic_cast<rt::Sprite*>(rt::SceneFile::find(run.popup, "levelUpMenu.csb/bg/levelNo"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPictureFile(), "levelupNumebrs/" + std::to_string(number) + ".png");
        // A second, untouched copy of the scene file supplies the original height, so the test
        // still holds if the layout is moved.
        auto fresh = rt::SceneFile::load("levelUpMenu.csb");
        EXPECT_FLOAT_EQ(picture->getPositionY(),
                        rt::SceneFile::find(fresh.get(), "bg/levelNo")->getPositionY() - 50);
    }
}

// Each button, by the activity number the popup was made with: where it leads, or (for an activity
// the registry does not know; the test hides it) the log line, with the popup still
// answering.
TEST(LevelUp, EachButtonLeadsWhereItsNumberSays) {
    // "next" leads to the scene with the popup's own number and "refresh" to the one before it:
    // with 4 they lead to 4 and 3. The last activity is the exception, where "next" goes to the
    // hub.
    struct Case {
        int number;
        const char* button;
        int target; // scene number, or -1 for the hub
        bool built;
    } cases[] = {
        {1, "next", 1, true},
        {2, "refresh", 1, true},
        {2, "next", 2, false},
        {4, "refresh", 3, false},
        {4, "next", 4, false},
        {9, "next", 9, false},
        {2, "home", -1, true},
        // The popup of the last activity of the table leads on to the hub, as that activity's next button.
        {sceneCount(), "next", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.button);
        const std::string target =
            c.target < 0 ? "GamePlaySceneSelection" : std::string(activityClass(c.target));
        std::optional<StandInActivity> hidden;
        // Hides the target for the cases that must fail. Being declared before the run, it is
        // destroyed after it and covers the popup's whole life.
        if (!c.built) hidden.emplace(target, nullptr);
        PopupRun run(c.number);
        run.popup->showLevel();
        run.script("wait 2");
        rt::Node* button = rt::SceneFile::find(run.popup, "levelUpMenu.csb/bg/" + std::string(c.button));
        const rt::Rect box = button->getBoundingBox();
        // The bounding box is in the parent's coordinates, so the parent converts its centre. A
        // fixed point can be tapped again after the scene has changed, without looking the button
        // up by its path.
        const rt::Vec2 at = button->getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        const std::string tap = "tap " + std::to_string(at.x) + " " + std::to_string(at.y);
        run.script(tap);
        if (c.built) {
            EXPECT_TRUE(run.sceneBuilt(target));
            run.script(tap + "\nwait 1");
            EXPECT_EQ(run.clicks(), 1) << "a touch after the hit reached the popup";
            EXPECT_EQ(run.built(), 1);
        } else {
            EXPECT_TRUE(run.logged(c.target < 0
                                       ? "no scene is registered as " + target
                                       : "no activity has scene number " + std::to_string(c.target)));
            // A failed lead must not lock the popup: the repeated tap clicks again, making two
            // clicks and still no scene.
            run.script(tap);
            EXPECT_EQ(run.clicks(), 2);
            EXPECT_EQ(run.built(), 0);
        }
    }
}

// Valid numbers run from 1 to sceneCount(), so the loop takes both neighbours of that range and a
// negative. Neither a scene nor a log line may result.
TEST(LevelUp, RunSceneNumberOutsideTheActivityNumbersDoesNothing) {
    for (int m : {0, sceneCount() + 1, -1}) {
        SCOPED_TRACE(m);
        PopupRun run(2);
        run.harness.trace.clear();
        run.popup->runSceneNumber(m);
        run.script("frames 2");
        EXPECT_EQ(run.built(), 0);
        EXPECT_TRUE(run.harness.trace.of("log").empty());
    }
    // The counter-check with a valid number: 2 builds the scene that "refresh" opens on a popup
    // made with 2.
    PopupRun run(2);
    run.popup->runSceneNumber(2);
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
}

// Two taps on parts of the board and one on a bare point each click without leading anywhere. The
// final tap on "refresh" proves that they did not use up the popup's one answer.
TEST(LevelUp, TheBoardOutsideTheButtonsOnlyClicks) {
    PopupRun run(2);
    run.popup->showLevel();
    run.script("wait 2\ntap @levelUpMenu.csb/bg/level\ntap @levelUpMenu.csb/bg/levelNo\ntap 60 600");
    EXPECT_EQ(run.clicks(), 3);
    EXPECT_EQ(run.built(), 0);
    EXPECT_TRUE(run.popup->isReady());
    run.script("tap @levelUpMenu.csb/bg/refresh");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
}

} // namespace
