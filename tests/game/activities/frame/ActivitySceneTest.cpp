// The activity frame on a minimal activity written for these tests: a tap stage "a", a drag stage "b"
// (onto "basket"), a rub stage "c", then the level-up popup; with the stage popup of invitation making.
#include "activities/frame/ActivityScene.h"
#include "app/SceneRegistry.h"
#include "frontend/LevelUp.h"
#include "game/activities/ActivityRun.h"
#include "platform/Director.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace rt::actions;

namespace {

constexpr const char* kMiniScene = R"({
  "format": "lumora-scene/1", "fps": 60,
  "root": {"name": "mini", "size": [960, 640], "children": [
    {"name": "girl", "kind": "file", "file": "girl1_ani.csb", "position": [130, 150]},
    {"name": "a", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [400, 300]},
    {"name": "b", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [550, 300]},
    {"name": "basket", "kind": "sprite", "picture": "home.png", "size": [120, 120], "position": [700, 150]},
    {"name": "c", "kind": "sprite", "picture": "home.png", "size": [100, 100], "position": [400, 120]},
    {"name": "popup", "kind": "file", "file": "popUp0.csb", "position": [127, 867]}
  ]},
  "animations": [
    {"name": "a_ready", "length": 60, "tracks": [{"node": "a", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "a_go", "length": 30, "tracks": [{"node": "a", "scale": [[0, 1], [30, 0.5]]}]},
    {"name": "b_ready", "length": 60, "tracks": [{"node": "b", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "b_in", "length": 30, "tracks": [{"node": "b", "scale": [[0, 1], [30, 0.5]]}]},
    {"name": "c_ready", "length": 60, "tracks": [{"node": "c", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "c_done", "length": 30, "tracks": [{"node": "c", "scale": [[0, 1], [30, 0.5]]}]}
  ]
})";

ActivityTraits gMiniTraits{.sceneNumber = 0,
                           .className = "MiniActivity",
                           .girlFile = "girl1_ani.csb",
                           .eyes = true,
                           .home = {800, 550},
                           .next = {880, 550},
                           .soundButton = {860, 60},
                           .hasPopup = true,
                           .popup = {"popUp0.csb", 0, 7.5},
                           .levelUpNumber = 1,
                           .nextScene = "GamePlaySceneCackMake"};

class MiniActivity : public ActivityScene {
public:
    static inline const ActivityTraits& kTraits = gMiniTraits;
    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<MiniActivity>(); }
    static std::unique_ptr<MiniActivity> create(rt::PhysicsWorld* world) {
        return createLayerOf<MiniActivity>(world);
    }
    MiniActivity() : ActivityScene(kTraits) {}

    int rubs = 0;

protected:
    void introduction() override {
        run(this, sequence(wait(5.5), anim(girlTimeline(), "breathing", true)));
        runStagePopup(0, "a_ready");
    }
    void buildStages() override {
        rt::Node* root = sceneRoot();
        tapStage(rt::SceneFile::node(root, "a"),
                 [this] { run(this, sequence(anim("a_go"), wait(1), open(1, "b_ready"))); });
        dragStage(rt::SceneFile::node(root, "b"), rt::SceneFile::node(root, "basket"),
                  [this] { run(this, sequence(anim("b_in"), wait(1), open(2, "c_ready"))); });
        rubStage(
            rt::SceneFile::node(root, "c"), 8, [this](int count) { rubs = count; },
            [this] { run(this, sequence(anim("c_done"), wait(0.5), levelUp())); });
    }
};

class MiniRun : public ActivityRun {
public:
    explicit MiniRun(bool settle = true) : ActivityRun("AssetDemo") {
        gMiniTraits.sceneFile = sceneFile();
        rt::Director::instance().replaceScene(MiniActivity::createScene());
        script("until scene MiniActivity 2");
        for (const auto& e : harness.trace.of("scene", "name", "MiniActivity"))
            if (e.text("phase") == "ready") readyFrame = e.frame;
        // The exit dialog keeps the touch gate closed for its first 3 s; the tests start after that.
        if (settle) script("wait 3.1");
    }
    static const std::string& sceneFile() {
        static TempDir dir;
        static std::string path = [] {
            dir.write("mini.csb", kMiniScene);
            return (dir.path() / "mini.csb").string();
        }();
        return path;
    }
    MiniActivity* layer() const {
        for (const auto& c : rt::Director::instance().getRunningScene()->getChildren())
            if (auto* l = dynamic_cast<MiniActivity*>(c.get())) return l;
        return nullptr;
    }
    // The frame `seconds` after the entry transition finished.
    int64_t at(double seconds) const { return readyFrame + std::llround(seconds / secondsPerFrame()); }
    void runUntilFrame(int64_t frame) {
        while (rt::Director::instance().getFrameCount() < frame)
            harness.player->frame();
    }
    std::vector<std::string> animsOf(const std::string& timeline) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("anim", "timeline", timeline))
            out.push_back(e.text("name"));
        return out;
    }
    bool played(const std::string& name) const {
        for (const auto& e : harness.trace.of("anim"))
            if (e.text("name") == name) return true;
        return false;
    }
    // Plays the three stages.
    void complete() {
        script("until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndrag @b @basket\nuntil anim c_ready 3\n"
               "rub @c @c 8\nuntil sound congratulation.mp3 3");
    }

    int64_t readyFrame = -1;
};

bool near(rt::Vec2 a, rt::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// --- Leaving ----------------------------------------------------------------------------------------------

struct Phase {
    const char* name;
    const char* script;
    int clicks = 1; // the level-up board answers every touch with its own click
};
const Phase kPhases[] = {
    {"before the introduction ends", "wait 1"},
    {"while the stage popup is shown", "until sound sounds/TKLN/popups/0.mp3 10"},
    {"with a stage open", "until anim a_ready 20"},
    {"during a stage's reaction", "until anim a_ready 20\ntap @a\nframes 2"},
    {"during a drag",
     "until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndown @b\nmove 600 300\nup 600 300"},
    {"with the level-up popup up",
     "until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndrag @b @basket\nuntil anim c_ready 3\n"
     "rub @c @c 8\nuntil sound congratulation.mp3 3\nwait 0.5",
     2},
};

TEST(ActivityFrame, TheNextButtonLeavesAtOnceInEveryPhase) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        MiniRun run;
        run.script(phase.script);
        run.harness.trace.clear();
        run.script("down 880 550");
        const int64_t tap = rt::Director::instance().getFrameCount();
        EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneCackMake"), tap);
        EXPECT_EQ(run.soundsAt(tap), std::vector<std::string>(phase.clicks, "sounds/selection.mp3"));
        EXPECT_EQ(run.harness.trace.of("sound_stop").size(), 1u);
        // Nothing reaches the old scene during the fade.
        run.script("up 880 550\ntap 400 300\ntap 800 550\nwait 0.4");
        EXPECT_FALSE(run.played("a_go"));
        EXPECT_FALSE(run.logged("GamePlaySceneSelection is not built yet"));
        EXPECT_EQ(run.harness.trace.of("scene", "phase", "built").size(), 1u);
    }
}

TEST(ActivityFrame, TheHomeButtonLeavesForTheHubInEveryPhase) {
    const bool hub = sceneRegistry::has("GamePlaySceneSelection");
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        MiniRun run;
        run.script(phase.script);
        run.harness.trace.clear();
        run.script("tap 800 550");
        const int64_t tap = run.lastDownFrame();
        if (hub) {
            EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneSelection"), tap);
        } else {
            // Until the hub exists the child stays, with everything working.
            EXPECT_EQ(run.harness.trace.frameOf("log", "text", "GamePlaySceneSelection is not built yet"),
                      tap);
            EXPECT_TRUE(run.layer()->isSceneTouchEnable());
            run.script("tap 880 550");
            EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
        }
    }
}

// The rows of make-up, dress-up and garden playing leave out parts of the next button's leaving.
TEST(ActivityFrame, TheNextButtonDoesWhatItsRowSays) {
    struct Case {
        const char* name;
        void (*change)(ActivityTraits&);
        std::vector<std::string> sounds;
        size_t stops;
    } cases[] = {
        {"the common row", [](ActivityTraits&) {}, {"sounds/selection.mp3"}, 1},
        {"no stopping of effects, own click",
         [](ActivityTraits& t) {
             t.nextStopsEffects = false;
             t.click = "selection.mp3";
         },
         {"selection.mp3"},
         0},
        {"no click", [](ActivityTraits& t) { t.nextClicks = false; }, {}, 1},
    };
    const ActivityTraits saved = gMiniTraits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(gMiniTraits);
        {
            MiniRun run;
            run.harness.trace.clear();
            run.script("tap 880 550");
            EXPECT_EQ(run.soundsAt(run.lastDownFrame()), c.sounds);
            EXPECT_EQ(run.harness.trace.of("sound_stop").size(), c.stops);
            EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
        }
        gMiniTraits = saved;
    }
}

// --- Refusals ---------------------------------------------------------------------------------------------

TEST(ActivityFrame, AClosedGateOrTheBusyLockRefusesTouchesWhole) {
    struct Case {
        const char* name;
        void (*close)(MiniActivity*);
    } cases[] = {
        {"touch gate closed", [](MiniActivity* l) { l->disableSceneTouch(); }},
        {"busy lock set", [](MiniActivity* l) { l->setBusy(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniRun run;
        run.script("until anim a_ready 20");
        MiniActivity* layer = run.layer();
        c.close(layer);
        run.script("down @a\nmove 900 100\nup 900 100\ntap 880 550\ntap 800 550\nwait 1.5");
        EXPECT_FALSE(run.played("a_go"));
        EXPECT_TRUE(layer->stages()[0].ready);
        EXPECT_TRUE(near(layer->eyeLens()->getPosition(), layer->eyeRest()));
        EXPECT_FALSE(run.sceneBuilt("GamePlaySceneCackMake"));
        EXPECT_FALSE(run.logged("GamePlaySceneSelection is not built yet"));
    }
}

TEST(ActivityFrame, AStageReactsOnlyWhileOpenAndOnlyOnce) {
    MiniRun run;
    run.script("wait 2\ntap @a"); // before the stage popup has opened it
    EXPECT_FALSE(run.played("a_go"));
    run.script("until anim a_ready 20\ntap @a\ntap @a\ntap @b\nwait 2");
    EXPECT_EQ(run.animsOf(MiniRun::sceneFile()), (std::vector<std::string>{"a_ready", "a_go", "b_ready"}));
}

// --- Drag and rub shapes ----------------------------------------------------------------------------------

TEST(ActivityFrame, ADraggedNodeMissingItsTargetReturnsAndStaysOpen) {
    MiniRun run;
    run.script("until anim a_ready 20\ntap @a\nuntil anim b_ready 3");
    rt::Node* b = rt::SceneFile::find(run.layer()->sceneRoot(), "b");
    const rt::Vec2 home = b->getPosition();
    run.script("down @b\nmove 560 320\nmove 600 400");
    EXPECT_TRUE(near(b->getPosition(), home + rt::Vec2{50, 100})) << "the node follows the finger";
    run.script("up 600 400\nframes 1");
    EXPECT_TRUE(near(b->getPosition(), home));
    EXPECT_FALSE(run.played("b_in"));
    run.script("drag @b @basket\nframes 1");
    EXPECT_TRUE(run.played("b_in"));
}

TEST(ActivityFrame, RubMovesAddUpAcrossTouches) {
    MiniRun run;
    run.script("until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndrag @b @basket\nuntil anim c_ready 3");
    run.script(
        "rub @c @c 3\nmove 900 600\nmove 900 610"); // 4 moves over the node; moves elsewhere count nothing
    EXPECT_EQ(run.layer()->rubs, 4);
    EXPECT_FALSE(run.played("c_done"));
    run.script("rub @c @c 5\nframes 1"); // the 8th move finishes it; the 9th and 10th are past the stage
    EXPECT_EQ(run.layer()->rubs, 8);
    EXPECT_EQ(run.animsOf(MiniRun::sceneFile()).back(), "c_done");
}

// --- The eye ----------------------------------------------------------------------------------------------

TEST(ActivityFrame, TouchesWaitForTheExitDialogsFirstThreeSeconds) {
    // The dialog is made when the scene is entered, 0.5 s before its fade ends.
    MiniRun run(false);
    run.script("wait 2.3\ntap 880 550");
    EXPECT_FALSE(run.sceneBuilt("GamePlaySceneCackMake")) << "the gate is still closed";
    run.script("wait 0.3\ntap 880 550");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
}

TEST(ActivityFrame, TheEyeFollowsTheFingerAndReturnsWhenItLifts) {
    for (const char* end : {"up", "cancel"}) {
        SCOPED_TRACE(end);
        MiniRun run;
        MiniActivity* layer = run.layer();
        rt::Node* lens = layer->eyeLens();
        ASSERT_NE(lens, nullptr);
        run.script("down 900 600");
        const rt::Vec2 first = lens->getPosition();
        EXPECT_FALSE(near(first, layer->eyeRest()));
        run.script("move 700 100");
        EXPECT_FALSE(near(lens->getPosition(), first));
        run.script(std::string(end) + " 700 100");
        EXPECT_TRUE(near(lens->getPosition(), layer->eyeRest()));
    }
}

// --- Sounds and timings -----------------------------------------------------------------------------------

TEST(ActivityFrame, AnExpressionSoundEveryFiveSecondsAlsoUnderTheLevelUp) {
    MiniRun run;
    run.complete();
    run.runUntilFrame(run.at(41));
    std::vector<int64_t> frames;
    for (const auto& e : run.harness.trace.of("sound")) {
        const std::string f = e.text("file");
        if (f.rfind("sounds/TKLN/expressions/", 0) == 0) {
            frames.push_back(e.frame);
            const int k = std::stoi(f.substr(24));
            EXPECT_TRUE(k >= 0 && k <= 5) << f;
        }
    }
    ASSERT_EQ(frames.size(), 8u);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], run.at(5.0 * (i + 1))) << "expression " << i;
    EXPECT_LT(run.harness.trace.frameOf("sound", "file", "congratulation.mp3"), frames.back());
}

TEST(ActivityFrame, TheStagePopupComesSpeaksAndOpensTheFirstStage) {
    MiniRun run;
    rt::Node* popup = rt::SceneFile::find(run.layer()->sceneRoot(), "popup");
    run.runUntilFrame(run.at(5.5));
    EXPECT_EQ(run.harness.trace.frameOf("sound", "file", "sounds/TKLN/popup-come.mp3"), run.at(5.5));
    run.runUntilFrame(run.at(6.0));
    EXPECT_TRUE(near(popup->getPosition(), {183, 80}));
    EXPECT_EQ(run.harness.trace.frameOf("anim", "timeline", "popUp0.csb"), run.at(6.0));
    EXPECT_EQ(run.harness.trace.frameOf("sound", "file", "sounds/TKLN/popups/0.mp3"), run.at(6.0));
    run.runUntilFrame(run.at(13.5));
    run.script("tap @a");
    EXPECT_FALSE(run.played("a_go")) << "the stage opened before the popup had gone";
    run.runUntilFrame(run.at(14.0));
    EXPECT_TRUE(near(popup->getPosition(), {127, 867}));
    EXPECT_EQ(run.harness.trace.frameOf("anim", "name", "a_ready"), run.at(14.0));
}

} // namespace
