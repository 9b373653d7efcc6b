// Make-up and dress-up, the two item-grid activities, where they behave alike: the girl's entrance and
// the gate the scene opens itself, the grid's categories and pages, which taps are refused, the capture
// button that waits for the first item, the refusal sound after a button, the next button, and the
// photo on real GL.
#include "SimulatedHost.h"
#include "activities/dressup/GamePlaySceneDressUp.h"
#include "activities/makeup/GamePlaySceneMakeUp.h"
#include "game/activities/ItemGridRun.h"
#include "platform/FileUtils.h"
#include "promotion/exitMenu.h"
#include "render/Image.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

struct Row {
    const char* name;
    std::unique_ptr<rt::Scene> (*createScene)();
    const char* className;
    const char* startVoice;
    std::vector<std::string> readySounds; // when the entry transition has finished, after the stop
    const char* choice;                   // a category or a thumbnail chosen
    rt::Vec2 home, next;
    const char* nextScene;
};

const Row kRows[] = {
    {"MakeUp",
     &GamePlaySceneMakeUp::createScene,
     "GamePlaySceneMakeUp",
     "sounds/TKLN/makeup/speaking/start.mp3",
     {"dressup/s-start.mp3", "jump_0.mp3"},
     "selection.mp3",
     {60, 550},
     {140, 550},
     "GamePlaySceneDressUp"},
    {"DressUp",
     &GamePlaySceneDressUp::createScene,
     "GamePlaySceneDressUp",
     "sounds/TKLN/dress-up/speaking/start.mp3",
     {"jump_0.mp3"},
     "button_0.mp3",
     {630, 550},
     {710, 550},
     "GamePlaySceneHouseMake"},
};

class ItemGridActivities : public testing::TestWithParam<Row> {
protected:
    std::unique_ptr<ItemGridRun> settled() {
        return std::make_unique<ItemGridRun>(GetParam().createScene, GetParam().className);
    }
    static rt::Vec2 centre(rt::Node* n) { return ItemGridRun::centre(n); }
    static bool eyeAtRest(const ItemGridRun& run) {
        return run.grid()->eyeLens()->getPosition() == run.grid()->eyeRest();
    }
};

TEST_P(ItemGridActivities, TheGirlHopsInAndTheSceneOpensItsGateItself) {
    const Row& row = GetParam();
    ActivityRun run(ActivityRun::Enter{row.createScene, row.className});
    const int64_t entered = run.harness.trace.frameOf("scene", "phase", "enter");
    const int64_t ready = run.readyFrame;
    ASSERT_EQ(ready, entered + 15);
    EXPECT_EQ(run.soundsAt(entered), std::vector<std::string>{row.startVoice});
    // The start voice is cut short when the entry transition has finished.
    std::vector<int64_t> stops;
    for (const auto& e : run.harness.trace.of("sound_stop"))
        if (e.text("all") == "true") stops.push_back(e.frame);
    EXPECT_EQ(stops, std::vector<int64_t>{ready});
    EXPECT_EQ(run.soundsAt(ready), row.readySounds);
    EXPECT_EQ(run.animFrames("presentation"), std::vector<int64_t>{ready});
    // A step sound 0.3 s after the jump and every 0.1667 s after that, each on the first frame at or
    // after its time.
    run.script("wait 1.5");
    EXPECT_EQ(run.soundFrames("move_sound.mp3"),
              (std::vector<int64_t>{ready + 9, ready + 15, ready + 20, ready + 25, ready + 30}));
    // The exit dialog closed the gate for 3 s; the scene opens it 1.1667 s after its entry transition.
    ActivityRun gate(ActivityRun::Enter{row.createScene, row.className});
    gate.runUntilFrame(gate.readyFrame + 35);
    EXPECT_FALSE(gate.layer()->isSceneTouchEnable());
    gate.runUntilFrame(gate.readyFrame + 36);
    EXPECT_TRUE(gate.layer()->isSceneTouchEnable());
}

// One touch after another: what it is answered with, and what the grid then shows.
struct GridStep {
    const char* what; // "btn_C", "up", "down" or "thumb_C_K"
    bool accepted;
    bool choiceSound;
    bool gridOpen;
    int category, page;
    int pageStops; // "stop all effects": once for each thumbnail a page shows
};
const GridStep kGridSteps[] = {
    {"btn_1", false, true, true, 1, 0, 3},
    {"up", false, false, true, 1, 1, 3},
    // another category shows the page that was open
    {"btn_0", false, true, true, 0, 1, 3},
    {"up", false, false, true, 0, 0, 3},
    {"down", false, false, true, 0, 1, 3},
    {"down", false, false, true, 0, 0, 3},
    {"down", false, false, true, 0, 1, 3},
    // an item closes the grid
    {"thumb_0_4", true, true, false, 0, 1, 0},
    // the next item needs a new category tap
    {"thumb_0_5", true, false, false, 0, 1, 0},
    {"btn_3", false, true, true, 3, 1, 3},
    {"thumb_3_3", true, true, false, 3, 1, 0},
};

TEST_P(ItemGridActivities, TheGridShowsTheChosenCategoryAndPage) {
    auto run = settled();
    ItemGridActivity* l = run->grid();
    ItemGrid& grid = l->itemGrid();
    for (const GridStep& step : kGridSteps) {
        SCOPED_TRACE(step.what);
        const std::string what = step.what;
        rt::Node* target = what == "up"                 ? grid.upArrow()
                           : what == "down"             ? grid.downArrow()
                           : what.rfind("btn_", 0) == 0 ? l->categoryButton(what[4] - '0')
                                                        : rt::SceneFile::find(grid.grid(), what);
        run->harness.player->frame();
        run->harness.trace.clear();
        EXPECT_EQ(run->touchDown(centre(target)), step.accepted);
        const std::vector<std::string> choice = {GetParam().choice};
        EXPECT_EQ(run->soundsAt(run->frame()), step.choiceSound ? choice : std::vector<std::string>{});
        EXPECT_EQ(run->harness.trace.of("sound_stop").size(), static_cast<size_t>(step.pageStops));
        EXPECT_EQ(grid.grid()->isVisible(), step.gridOpen);
        EXPECT_EQ(grid.category(), step.category);
        EXPECT_EQ(grid.page(), step.page);
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(run->thumb(c, k)->isVisible(),
                          step.gridOpen && c == step.category && k / 3 == step.page)
                    << c << " " << k;
    }
}

// A category button or an arrow returns the eye at once and takes no moves; a thumbnail returns it too,
// but the eye follows the finger again afterwards. The finger goes beside the girl, not level with her eye
// (where the eye, by its rule, does not move).
TEST_P(ItemGridActivities, OnlyAThumbnailTapIsFollowedByTheFinger) {
    struct Case {
        const char* down;
        bool eyeFollows;
    };
    for (const Case& c : {Case{"@btn_2", false}, Case{"@grid/up", false}, Case{"@thumb_2_0", true}}) {
        SCOPED_TRACE(c.down);
        auto run = settled();
        run->script("tap @btn_2\ndown " + std::string(c.down));
        EXPECT_TRUE(eyeAtRest(*run));
        run->script("move 560 60");
        EXPECT_EQ(!eyeAtRest(*run), c.eyeFollows);
        run->script("up 560 60");
        EXPECT_TRUE(eyeAtRest(*run));
    }
    // A touch beside everything is followed.
    auto run = settled();
    run->script("down 560 60");
    EXPECT_FALSE(eyeAtRest(*run));
}

TEST_P(ItemGridActivities, TheCaptureButtonWaitsForTheFirstItem) {
    auto run = settled();
    rt::Sprite* capture = run->grid()->captureButton();
    EXPECT_FALSE(capture->isVisible());
    EXPECT_EQ(capture->getScaleX(), 0);
    EXPECT_EQ(capture->getPosition(), rt::Vec2(300, 580));
    run->touchDown({300, 580});
    run->script("wait 0.1");
    EXPECT_TRUE(run->soundFrames("sounds/camera.mp3").empty());
    EXPECT_TRUE(run->harness.trace.of("capture").empty());
    run->apply(2, 1);
    EXPECT_TRUE(capture->isVisible());
    EXPECT_EQ(capture->getScaleX(), 1);
    run->touchDown({300, 580});
    EXPECT_EQ(run->soundsAt(run->frame()),
              (std::vector<std::string>{"sounds/camera.mp3", "sounds/completion.mp3", "wrong_tap1.mp3"}));
}

// Home and capture end their touch with the refusal sound, after their own.
TEST_P(ItemGridActivities, HomeAndCaptureAreFollowedByTheRefusalSound) {
    {
        auto run = settled();
        run->harness.trace.clear();
        EXPECT_TRUE(run->touchDown(GetParam().home));
        EXPECT_EQ(run->soundsAt(run->frame()), (std::vector<std::string>{"selection.mp3", "wrong_tap1.mp3"}));
        EXPECT_EQ(run->harness.trace.of("sound_stop").size(), 1u);
        EXPECT_TRUE(run->sceneBuilt("GamePlaySceneSelection"));
    }
    auto run = settled();
    run->apply(0, 0);
    run->touchDown(centre(run->grid()->categoryButton(1))); // the grid open
    run->harness.trace.clear();
    EXPECT_TRUE(run->touchDown({300, 580}));
    EXPECT_EQ(run->soundsAt(run->frame()),
              (std::vector<std::string>{"sounds/camera.mp3", "sounds/completion.mp3", "wrong_tap1.mp3"}));
    EXPECT_FALSE(run->grid()->itemGrid().grid()->isVisible()) << "nothing of the grid follows";
}

// The next button leaves without stopping the sounds or the scene's actions, then the refusal sound.
TEST_P(ItemGridActivities, TheNextButtonLeadsOn) {
    const Row& row = GetParam();
    auto run = settled();
    run->harness.trace.clear();
    ItemGridActivity* leaving = run->grid();
    const size_t actions = leaving->getNumberOfRunningActions();
    EXPECT_TRUE(run->touchDown(row.next));
    EXPECT_TRUE(run->sceneBuilt(row.nextScene));
    // The next activity is built and entered inside this touch, with sounds of its own: this scene's are
    // the click first and the refusal sound last.
    const std::vector<std::string> heard = run->soundsAt(run->frame());
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "selection.mp3");
    EXPECT_EQ(heard.back(), "wrong_tap1.mp3");
    for (const auto& e : run->harness.trace.of("sound_stop"))
        EXPECT_NE(e.text("all"), "true") << "the next button stops no sounds";
    EXPECT_EQ(leaving->getNumberOfRunningActions(), actions) << "nor the scene's actions";
}

// One back key opens one exit dialog, and one "no" closes it: the scene is playable again at once after the
// dialog's own pause, and the next back key opens one dialog again.
TEST_P(ItemGridActivities, OneBackKeyOpensOneExitDialogWhichOneNoCloses) {
    auto run = settled();
    int dialogs = 0;
    for (const auto& child : run->grid()->getChildren())
        dialogs += dynamic_cast<exitMenu*>(child.get()) != nullptr;
    EXPECT_EQ(dialogs, 1);
    run->harness.trace.clear();
    run->script("key back\nwait 1\ntap @exitMenu.csb/text/no\nwait 1");
    EXPECT_EQ(run->harness.trace.of("anim", "name", "exitIn").size(), 1u);
    EXPECT_EQ(run->harness.trace.of("anim", "name", "exitOut").size(), 1u);
    EXPECT_TRUE(run->grid()->isSceneTouchEnable());
    run->script("key back");
    EXPECT_EQ(run->harness.trace.of("anim", "name", "exitIn").size(), 2u);
}

// --- The photo, on real GL --------------------------------------------------------------------------------

std::string bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
rt::Color4B at(const rt::Image& image, rt::Vec2 p) {
    const int x = static_cast<int>(p.x), y = 639 - static_cast<int>(p.y);
    const uint8_t* q = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {q[0], q[1], q[2], q[3]};
}

TEST_P(ItemGridActivities, ThePhotoShowsTheWholeGirlInTheFrameWithoutTheButtons) {
    auto run = settled();
    if (!Player::hasRenderer()) GTEST_SKIP() << "no GL on this machine";
    ItemGridActivity* l = run->grid();
    for (int c = 0; c < 4; ++c)
        run->apply(c, c + 1);
    run->touchDown(centre(l->categoryButton(0))); // the grid open
    run->harness.trace.clear();
    run->touchDown({300, 580});
    // Cleared and framed for the picture.
    std::vector<rt::Node*> overlays = {l->homeButton(), l->nextButton(), l->captureButton(), l->soundMenu(),
                                       l->tinyBurstEffect()};
    for (int c = 0; c < 4; ++c)
        overlays.push_back(l->categoryButton(c));
    for (rt::Node* n : overlays)
        EXPECT_FALSE(n->isVisible()) << n->getName();
    EXPECT_FALSE(l->itemGrid().grid()->isVisible());
    EXPECT_TRUE(l->frameSprite()->isVisible());
    EXPECT_FALSE(l->buttonsActive());
    run->script("frames 2");
    ASSERT_EQ(run->harness.trace.of("capture").size(), 1u);
    const int64_t captured = run->harness.trace.of("capture")[0].frame;
    for (rt::Node* n : overlays)
        EXPECT_TRUE(n->isVisible()) << n->getName();
    EXPECT_FALSE(l->itemGrid().grid()->isVisible()) << "the grid stays closed";
    EXPECT_FALSE(l->frameSprite()->isVisible());
    EXPECT_TRUE(l->buttonsActive());

    const std::string photo = rt::FileUtils::instance().getWritablePath() + "GalleryImageName.png";
    rt::Image picture, shot;
    std::string error;
    ASSERT_TRUE(rt::readPng(photo, picture, error)) << error;
    const std::string shotFile = run->harness.dir.file("shot.png");
    ASSERT_TRUE(run->harness.player->shot(shotFile, error)) << error;
    ASSERT_TRUE(rt::readPng(shotFile, shot, error)) << error;
    // The girl, from her feet to the top of her head, is in the photo as she is on the screen (the photo's
    // own presentation covers the middle of the screen now, so her edges are compared).
    rt::Node* girl = l->girl();
    const rt::Rect box = girl->getParent()->nodeToWorldTransform().apply(girl->getBoundingBox());
    for (rt::Vec2 p : {rt::Vec2{box.midX(), box.minY() + 40}, rt::Vec2{box.midX(), box.maxY() - 40}})
        EXPECT_EQ(at(picture, p), at(shot, p)) << p.x << ", " << p.y;
    // The frame is on it, the buttons are not.
    EXPECT_NE(at(picture, {4, 320}), at(shot, {4, 320})) << "the frame";
    for (rt::Node* n : {static_cast<rt::Node*>(l->homeButton()), static_cast<rt::Node*>(l->nextButton()),
                        l->categoryButton(0), static_cast<rt::Node*>(l->captureButton())})
        EXPECT_NE(at(picture, centre(n)), at(shot, centre(n))) << n->getName();

    // Saved at once and 2.2 s later; the gallery's copy is the picture.
    const auto& saved = run->harness.player->host().savedPhotos();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(bytes(saved[0]), bytes(photo));
    run->script("wait 2.3");
    std::vector<int64_t> sent;
    for (const auto& e : run->harness.trace.of("host_out"))
        if (e.text("json").find("savePhoto") != std::string::npos) sent.push_back(e.frame);
    EXPECT_EQ(sent, (std::vector<int64_t>{captured, captured + 66}));
}

INSTANTIATE_TEST_SUITE_P(Activities, ItemGridActivities, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
