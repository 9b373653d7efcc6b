// The activity frame and its stage toolkit on a minimal activity written for these tests: a tap stage
// "a", a drag stage (the tool "b" on a shelf, onto "basket", where a copy falls in), a rub stage (the
// tool "pen" over "c" until "c" is drawn), then the level-up popup; with the stage popup of invitation
// making.
#include "activities/frame/ActivityScene.h"
#include "app/SceneRegistry.h"
#include "game/activities/ActivityRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace rt::actions;

namespace {

// Positions are picked so that the tests can reckon with them. The tool "b" lies at (50, 50)
// inside a shelf at (500, 250), so its centre is at (550, 300) in the world, and the two spaces
// can be told apart. "c" starts with opacity 0 for the rub to draw it, and "popup" waits above the
// 640 high stage. At 60 fps a length of 60 is one second.
constexpr const char* kMiniScene = R"({
  "format": "lumora-scene/1", "fps": 60,
  "root": {"name": "mini", "size": [960, 640], "children": [
    {"name": "girl", "kind": "file", "file": "girl1_ani.csb", "position": [130, 150]},
    {"name": "girl2", "kind": "file", "file": "girl2_ani.csb", "position": [830, 150]},
    {"name": "a", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [400, 300]},
    {"name": "shelf", "position": [500, 250], "children": [
      {"name": "b", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [50, 50],
       "children": [{"name": "handle", "size": [10, 10], "position": [0, 0]}]}
    ]},
    {"name": "basket", "kind": "sprite", "picture": "home.png", "size": [120, 120], "position": [750, 150]},
    {"name": "dummy", "kind": "sprite", "picture": "home.png", "size": [40, 40], "position": [750, 200]},
    {"name": "pen", "kind": "sprite", "picture": "home.png", "size": [40, 40], "position": [250, 120]},
    {"name": "c", "kind": "sprite", "picture": "home.png", "size": [100, 100], "position": [500, 120],
     "opacity": 0},
    {"name": "popup", "kind": "file", "file": "popUp0.csb", "position": [127, 867]}
  ]},
  "animations": [
    {"name": "a_ready", "length": 60, "tracks": [{"node": "a", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "a_go", "length": 30, "tracks": [{"node": "a", "scale": [[0, 1], [30, 0.5]]}]},
    {"name": "b_ready", "length": 60, "tracks": [{"node": "basket", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "hand", "length": 60, "tracks": [{"node": "basket", "scale": [[0, 1], [30, 1.2], [60, 1]]}]},
    {"name": "b_in", "length": 30, "tracks": [{"node": "basket", "scale": [[0, 1], [30, 0.9]]}]},
    {"name": "c_ready", "length": 60, "tracks": [{"node": "pen", "scale": [[0, 1], [30, 1.1], [60, 1]]}]},
    {"name": "c_done", "length": 30, "tracks": [{"node": "c", "scale": [[0, 1], [30, 1.1]]}]}
  ]
})";

// Shared and writable: some tests change this row before they build a run, and must put it back
// afterwards or the change leaks into later tests. The scene file is missing here because
// MiniRun::enter() fills it in. The scripts tap the home and next points by number, so moving them
// here means changing the scripts too.
ActivityTraits gMiniTraits{.standsInFor = 0,
                           .className = "MiniActivity",
                           .girlFile = "girl1_ani.csb",
                           .eyes = true,
                           .home = {800, 550},
                           .next = {880, 550},
                           .soundButton = {860, 60},
                           .hasPopup = true,
                           .popup = {"popUp0.csb", 0, 7.5},
                           .levelUp = true};

// What a test changes of the drag and rub stages before it enters the activity.
struct MiniOptions {
    Follow follow = Follow::ParentSpace;
    DropOn dropOn = DropOn::Move;
    Hit grab;
    bool grabEnds = false;
    bool bareFingerRub = false; // the rub stage without its pen
    bool heldHintEveryMove = false;
    std::string grabHint;
    bool dummyGoesBack = false; // a release sends "dummy" back to the tool's rest instead of the tool
};
// The scene is made by a static function without arguments, so the options reach buildStages()
// through this global. They have to be set before the MiniRun is constructed; a later change has
// no effect on stages already built.
MiniOptions gOptions;

const std::string kRubSound = "sounds/camera.mp3";

// Control passes along the three stages: the stage popup opens the first, the reactions of the tap
// and drag stages end in openNext(), and the rub's reaction ends in levelUp(). The public fields
// and methods let the tests look at the stages and open one out of turn.
class MiniActivity : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "MiniActivity";
    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<MiniActivity>(); }
    static std::unique_ptr<MiniActivity> create(rt::PhysicsWorld* world) {
        return createLayerOf<MiniActivity>(world);
    }
    MiniActivity() : ActivityScene(gMiniTraits) {}

    std::vector<int> steps;      // the counts the rub's step saw
    std::vector<int64_t> rested; // the frames the drag's tool was back at rest after a miss
    // Goes up by one every 2 s from the introduction on, so a test can tell whether ambient loops
    // go on running.
    int ambient = 0;
    void open(StageId i) { openStage(i); }
    // Steps given names that change (in place, same length) before the steps run: each must play the name
    // it was given.
    void playNamesChangedBeforeTheirSteps() {
        // These are locals, so by the time the steps run, after the 0.1 s wait, they have been
        // overwritten and are gone as well. The sequence has to own its names.
        std::string file = "sounds/camera.mp3", animation = "a_go", prefix = "sounds/success_";
        const assets::NumberedFiles family{prefix, 2, 2, ".mp3"};
        rt::ActionPtr steps = sequence(wait(0.1), sound(file), anim(animation), rewardSounds(family));
        // Overwriting with text of the same length normally keeps the string's buffer. A step that
        // had kept a pointer or view into it would therefore read the new name, and the test would
        // see the wrong sound.
        file.replace(0, file.size(), "sounds/phone!.mp3");
        animation.replace(0, animation.size(), "b_in");
        prefix.replace(0, prefix.size(), "sounds/fail!!_");
        run(this, std::move(steps));
    }

protected:
    void introduction() override {
        run(this, sequence(wait(5.5), anim(girlTimeline(), "breathing", true)));
        loopForever(sequence(wait(2), call([this] { ++ambient; })));
        // Needs the id that buildStages() stored, so the stages must have been built by now; until
        // then first_ is -1.
        runStagePopup(first_);
    }
    // The order of the three calls fixes the stage numbers the tests use: 0 for the tap, 1 for the
    // drag, 2 for the rub. It is also the order in which openNext() goes on, so a stage put in
    // between would shift both.
    void buildStages() override {
        rt::Node* root = sceneRoot();
        rt::Node* dummy = rt::SceneFile::node(root, "dummy");
        rt::Node* c = rt::SceneFile::node(root, "c");
        first_ = tapStage({.node = rt::SceneFile::node(root, "a"), .hint = "a_ready", .react = [this] {
                               stageClick();
                               // The animation does not hold up the sequence: although "a_go" is
                               // half a second long, the next stage opens exactly 1 s after the
                               // tap, which a test checks to the frame.
                               run(this, sequence(anim("a_go"), wait(1), openNext()));
                           }});
        rt::Node* b = rt::SceneFile::node(root, "b");
        Hit grab = gOptions.grab;
        // The handle can be looked up only now, when the scene exists; the table of options is
        // written before that and names just the rule.
        if (grab.rule == HitRule::ChildRect) grab.child = rt::SceneFile::node(b, "handle");
        dragStage({.tool = {.node = b,
                            .pauseAfterBack = 0.2,
                            .follow = gOptions.follow,
                            .grab = grab,
                            .heldPicture = "next_btn.png",
                            .restPicture = "home.png",
                            .grabHint = gOptions.grabHint,
                            .heldHint = "hand",
                            .heldHintEveryMove = gOptions.heldHintEveryMove,
                            .grabEndsTouchDown = gOptions.grabEnds,
                            .goesBack = gOptions.dummyGoesBack ? dummy : nullptr},
                   .target = rt::SceneFile::node(root, "basket"),
                   .overlap = Overlap::World, // the tool is on a shelf, the basket is not
                   .dropOn = gOptions.dropOn,
                   .hint = "b_ready",
                   .rested = [this] { rested.push_back(rt::Director::instance().getFrameCount()); },
                   .react =
                       [this, dummy] {
                           // Two sequences run side by side from the drop. The tool takes 0.2 s to
                           // get back to rest and then starts "b_in", while the dummy falls and
                           // brings the reward on its own time. Only the tool's sequence opens the
                           // next stage, so that happens once.
                           run(tool(), sequence(backToRest(), anim("b_in"), wait(1), openNext()));
                           run(dummy, sequence(fallInto(dummy, {0, 100}, 0.5, 1), reward()));
                       }});
        rubStage(
            {.tool = {.node = gOptions.bareFingerRub ? nullptr : rt::SceneFile::node(root, "pen")},
             .target = c,
             .progress = {.soundEvery = 3,
                          .sound = kRubSound,
                          .step =
                              [this, c](int count) {
                                  // The count is kept as it was passed in, so the tests can see
                                  // that it neither skips nor restarts between touches.
                                  steps.push_back(count);
                                  // Each counted move adds 32 to an opacity that starts at 0.
                                  // Seven moves give 224, and the eighth would give 256, which
                                  // wraps to 0 in a uint8_t; the min() holds it at 255. That is
                                  // above the 250 asked for by the done test, so the stage
                                  // completes on the eighth move.
                                  c->setOpacity(static_cast<uint8_t>(std::min(255, c->getOpacity() + 32)));
                              },
                          .done = [c](int) { return c->getOpacity() > 250; }},
             .hint = "c_ready",
             .react = [this] {
                 // With a bare finger there is no tool to run the sequence on, so the activity
                 // runs it itself. backToRest() must then leave the activity where it is, which
                 // the bare finger test checks.
                 run(tool() ? tool() : this, sequence(backToRest(), anim("c_done"), wait(0.5), levelUp()));
             }});
    }

private:
    // Set by buildStages() and read by introduction().
    StageId first_ = -1;
};

class MiniRun : public ActivityRun {
public:
    // The run enters the activity in the base constructor, so options and traits have to be in
    // place before this object is made. Tests of the first seconds pass false and do their own
    // waiting.
    explicit MiniRun(bool settle = true) : ActivityRun(enter()) {
        // The exit dialog keeps the touch gate closed for its first 3 s; the tests start after that.
        if (settle) script("wait 3.1");
    }
    // The frame's own behaviour, without a host's interstitial over it.
    static Enter enter() {
        // Must happen before the activity is created, since its constructor takes the traits.
        gMiniTraits.sceneFile = sceneFile();
        return {&MiniActivity::createScene, "MiniActivity", "silent"};
    }
    static const std::string& sceneFile() {
        // Both statics live until the program ends, so the scene is written once and its folder
        // outlasts every run. The folder is declared first because the initialiser of the path
        // writes into it.
        static TempDir dir;
        static std::string path = [] {
            dir.write("mini.csb", kMiniScene);
            return (dir.path() / "mini.csb").string();
        }();
        return path;
    }
    MiniActivity* mini() const { return layer<MiniActivity>(); }
    const Stage& stageOf(int i) const { return mini()->stages()[static_cast<size_t>(i)]; }
    std::vector<std::string> sceneAnims() const { return animsOf(sceneFile()); }
    // One touch of the pen: down on it, `over` moves onto "c", up.
    void rubMoves(int over) {
        // With over = 2 the script is down, two moves onto "c" and up; the release adds nothing to
        // the count. The pen is found by name, so it does not matter where it lies when the touch
        // starts.
        std::string s = "down @pen\n";
        for (int k = 0; k < over; ++k)
            s += "move @c\n";
        script(s + "up @c");
    }
    int64_t lastMoveFrame() const {
        // Stays -1 when there was no move, which matches no real frame.
        int64_t f = -1;
        for (const auto& e : harness.trace.of("touch", "phase", "move"))
            f = e.frame;
        return f;
    }
    // Ends as soon as the drag stage plays its hint, so the next touch can pick up the tool.
    // toRub() builds on this and stops in the same way at the rub stage's hint.
    void toDrag() { script("until anim a_ready 20\ntap @a\nuntil anim b_ready 3"); }
    void toRub() { toDrag(), script("drag @b @basket\nuntil anim c_ready 3"); }
    // Plays the three stages.
    void complete() { toRub(), script("rub @pen @c 8\nuntil sound congratulation.mp3 3"); }
};

// Restores the options a test changed.
struct Options {
    // Declare it before the MiniRun in a test, as the stages read the options while they are
    // built. The destructor puts the defaults back even when a failed ASSERT leaves the test
    // early.
    explicit Options(MiniOptions o) { gOptions = o; }
    ~Options() { gOptions = {}; }
};

// Positions come out of float conversions and timed moves, so they are compared within 0.01 on
// each axis instead of exactly.
bool near(rt::Vec2 a, rt::Vec2 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// --- Leaving ----------------------------------------------------------------------------------------------

struct Phase {
    const char* name;
    const char* script;
    int clicks = 1; // the level-up board answers every touch with its own click
};
// Each script goes on from a settled run, 3.1 s in, and brings the activity to one phase. "wait 1"
// thus ends before the popup's arrival at 5.5 s, and the popup's voice starts at 6 s.
const Phase kPhases[] = {
    {"before the introduction ends", "wait 1"},
    {"while the stage popup is shown", "until sound sounds/TKLN/popups/0.mp3 10"},
    {"with a stage open", "until anim a_ready 20"},
    {"during a stage's reaction", "until anim a_ready 20\ntap @a\nframes 2"},
    {"during a drag",
     "until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndown @b\nmove 600 300\nup 600 300"},
    {"with the level-up popup up",
     "until anim a_ready 20\ntap @a\nuntil anim b_ready 3\ndrag @b @basket\nuntil anim c_ready 3\n"
     "rub @pen @c 8\nuntil sound congratulation.mp3 3\nwait 0.5",
     2},
};

TEST(ActivityFrame, TheNextButtonLeavesAtOnceInEveryPhase) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        MiniRun run;
        run.script(phase.script);
        // Forgets the sounds and scenes of the way here, so the counts below belong to the button
        // alone.
        run.harness.trace.clear();
        // No release yet: the new scene must be asked for on the frame of the touch down.
        run.script("down 880 550");
        const int64_t tap = run.frame();
        EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneCackMake"), tap);
        // Builds a list of so many equal entries: one click in most phases, two with the level-up
        // popup up, where the board clicks for the same touch.
        EXPECT_EQ(run.soundsAt(tap), std::vector<std::string>(phase.clicks, "sounds/selection.mp3"));
        EXPECT_EQ(run.harness.trace.of("sound_stop").size(), 1u);
        // Nothing reaches the old scene during the fade.
        run.script("up 880 550\ntap 400 300\ntap 800 550\nwait 0.4");
        EXPECT_FALSE(run.played("a_go"));
        EXPECT_FALSE(run.logged("no scene is registered as GamePlaySceneSelection"));
        // Counts the scenes built since the clear. A second one would mean that a tap during the
        // fade had started another change.
        EXPECT_EQ(run.harness.trace.of("scene", "phase", "built").size(), 1u);
    }
}

TEST(ActivityFrame, TheHomeButtonLeavesForTheHubInEveryPhase) {
    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.name);
        MiniRun run;
        run.script(phase.script);
        run.harness.trace.clear();
        run.script("tap 800 550");
        // A tap also contains a release, so the frame of its touch down is used rather than the
        // current one.
        EXPECT_EQ(run.harness.trace.frameOf("scene", "name", "GamePlaySceneSelection"), run.lastDownFrame());
    }
}

// Under a banner the layer is squeezed, so the buttons are no longer at their design points on screen;
// scripts find them by name.
TEST(ActivityFrame, TheButtonsAreFoundByNameUnderABannerSqueeze) {
    struct Case {
        const char* button;
        const char* leadsTo;
    };
    for (const Case c : {Case{"home", "GamePlaySceneSelection"}, Case{"next", "GamePlaySceneCackMake"}}) {
        SCOPED_TRACE(c.button);
        MiniRun run;
        run.layer()->setScaleY(0.8f);
        // Shows first that the squeeze really has moved the buttons away from these points;
        // without that, the tap by name would prove nothing.
        run.script("tap 880 550\ntap 800 550\nwait 0.1");
        EXPECT_FALSE(run.sceneBuilt(c.leadsTo)) << "the design points miss the buttons";
        run.script(std::string("tap @") + c.button + "\nwait 0.1");
        EXPECT_TRUE(run.sceneBuilt(c.leadsTo));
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
    // The row is put back after each case. Otherwise the second case's switched-off stopping of
    // effects would carry over into the third, which expects one stop.
    const ActivityTraits saved = gMiniTraits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(gMiniTraits);
        {
            // The inner block ends the run before the row it was built from is restored.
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

TEST(ActivityFrame, TheNextButtonsLeadAlongThePlayOrderAndTheLastBackToTheHub) {
    const char* kNext[] = {"GamePlaySceneCackMake",  "GamePlayScenePoolClean", "GamePlayScenePlanting",
                           "GamePlaySceneSpa",       "GamePlaySceneMakeUp",    "GamePlaySceneDressUp",
                           "GamePlaySceneHouseMake", "GamePlaySceneModeling",  "GamePlaySceneCanDress",
                           "GamePlaySceneSelection"};
    // An activity a studio adds after the ten comes after room decorating; the last leads to the hub.
    for (int n = 0; n < sceneCount(); ++n) {
        // The last scene is tested for first, so it leads to the hub whatever the count. With 10
        // scenes, number 9 is the last; with 11, number 9 is expected to lead to activityClass(10)
        // and number 10 to the hub. The table is read for 0 to 8 only.
        const std::string expected = n == sceneCount() - 1 ? "GamePlaySceneSelection"
                                     : n < 9               ? kNext[n]
                                                           : std::string(activityClass(n + 1));
        EXPECT_EQ(nextClassOf(activityRow(activityClass(n))), expected) << "scene number " << n;
    }
}

// --- Refusals ---------------------------------------------------------------------------------------------

TEST(ActivityFrame, AClosedGateTheBusyLockOrInactiveButtonsRefuseWhatTheySay) {
    struct Case {
        const char* name;
        void (*close)(MiniActivity*);
        // Tells the two kinds of refusal apart: a closed gate and the busy lock stop buttons and
        // stages alike, while inactive buttons leave the stages working.
        bool stagesRefused;
    } cases[] = {
        {"touch gate closed", [](MiniActivity* l) { l->disableSceneTouch(); }, true},
        {"busy lock set", [](MiniActivity* l) { l->setBusy(true); }, true},
        {"buttons inactive", [](MiniActivity* l) { l->setButtonsActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniRun run;
        run.script("until anim a_ready 20");
        MiniActivity* layer = run.mini();
        c.close(layer);
        // One script tries both buttons and the open tap stage. The wait at the end gives a
        // wrongly accepted touch time to show.
        run.script("tap 880 550\ntap 800 550\ndown @a\nmove 900 100\nup 900 100\nwait 1.5");
        EXPECT_EQ(run.played("a_go"), !c.stagesRefused);
        if (c.stagesRefused) {
            EXPECT_TRUE(near(layer->eyeLens()->getPosition(), layer->eyeRest()));
        }
        EXPECT_FALSE(run.sceneBuilt("GamePlaySceneCackMake"));
        EXPECT_FALSE(run.logged("no scene is registered as GamePlaySceneSelection"));
    }
}

TEST(ActivityFrame, AStageReactsOnlyWhileOpenAndOnlyOnceAndOpensTheNextWithItsHint) {
    MiniRun run;
    // About 5 s in, long before the popup opens the stage at 14 s, so the tap must find it closed.
    run.script("wait 2\ntap @a"); // before the stage popup has opened it
    EXPECT_FALSE(run.played("a_go"));
    run.script("until anim a_ready 20\ntap @a");
    const int64_t tap = run.lastDownFrame();
    // A second tap on "a" and a grab of "b" come within the second before the drag stage opens.
    // Neither may leave a trace, so the complete list of animations is compared below.
    run.script("tap @a\ndown @b\nup @b\nwait 2");
    EXPECT_EQ(run.sceneAnims(), (std::vector<std::string>{"a_ready", "a_go", "b_ready"}));
    EXPECT_EQ(run.soundFrames("button_1.mp3"), std::vector<int64_t>{tap}) << "the stage click, once";
    EXPECT_EQ(run.animFrames("b_ready"), std::vector<int64_t>{tap + run.frames(1.0)});
}

// --- Tool stages ------------------------------------------------------------------------------------------

TEST(ActivityFrame, AGrabbedToolFollowsAndDropsOnTheFirstMoveThatOverlapsTheTarget) {
    MiniRun run;
    run.toDrag();
    rt::Node* b = run.node("b");
    run.script("down @b");
    EXPECT_EQ(run.pictures("b"), std::vector<std::string>{"next_btn.png"}) << "the held picture";
    EXPECT_EQ(run.sceneAnims().back(), "hand") << "the held hint";
    run.script("move 600 400");
    EXPECT_TRUE(near(run.centre("b"), {600, 400})) << "placed at the finger, not moved by its delta";
    EXPECT_FALSE(run.played("b_in"));
    run.script("move @basket");
    // The drop belongs to the move, not to the release, so the times that follow are counted from
    // this frame.
    const int64_t drop = run.frame();
    EXPECT_EQ(run.pictures("b"), (std::vector<std::string>{"next_btn.png", "home.png"}));
    EXPECT_FALSE(run.stageOf(1).ready);
    run.script("move 200 500\nup 200 500\nwait 2");
    // "b_in" comes after backToRest() in the reaction, so its start shows that the way back took
    // 0.2 s.
    EXPECT_EQ(run.animFrames("b_in"), std::vector<int64_t>{drop + run.frames(0.2)});
    EXPECT_TRUE(near(b->getPosition(), {50, 50})) << "back at rest after the drop, later moves ignored";
}

TEST(ActivityFrame, AMissedToolGoesBackOverTimeThenLoopsTheHintAgain) {
    MiniRun run;
    run.toDrag();
    rt::Node* b = run.node("b");
    run.script("down @b\nmove 300 500\nup 300 500");
    const int64_t up = run.frame();
    EXPECT_EQ(run.pictures("b"), (std::vector<std::string>{"next_btn.png", "home.png"}));
    // Half of the 0.2 s on the way back, so a tool that jumped home at once would be caught here.
    run.runUntilFrame(up + run.frames(0.1));
    EXPECT_FALSE(near(b->getPosition(), {50, 50})) << "on its way";
    run.runUntilFrame(up + run.frames(0.2));
    EXPECT_TRUE(near(b->getPosition(), {50, 50}));
    run.script("wait 0.5");
    EXPECT_EQ(run.animFrames("b_ready").back(), up + run.frames(0.4)) << "0.2 s back, 0.2 s pause";
    // The callback waits for the pause as well: at 60 fps that is 12 frames back and 12 of pause,
    // 24 after the release.
    EXPECT_EQ(run.layer<MiniActivity>()->rested, std::vector<int64_t>{up + run.frames(0.4)});
    EXPECT_TRUE(run.stageOf(1).ready);
    // Picked up again on its way back, it stays in the hand.
    run.script("down @b\nmove 300 500\nup 300 500\nframes 2\ndown @b\nframes 6");
    EXPECT_TRUE(run.stageOf(1).held);
    EXPECT_EQ(run.layer<MiniActivity>()->rested.size(), 1u) << "it never got back to rest";
    run.script("move @basket\nup @basket\nwait 1");
    EXPECT_TRUE(run.played("b_in"));
}

TEST(ActivityFrame, AGrabHintPlaysOnceBeforeTheHeldHint) {
    Options options({.grabHint = "a_go"});
    MiniRun run;
    run.toDrag();
    run.script("down @b");
    const std::vector<std::string> anims = run.sceneAnims();
    ASSERT_GE(anims.size(), 2u);
    // Only the last two entries matter, because the earlier stages have put their own hints in the
    // list; the size check above keeps the iterator in range.
    EXPECT_EQ((std::vector<std::string>(anims.end() - 2, anims.end())),
              (std::vector<std::string>{"a_go", "hand"}));
    run.script("move 300 500");
    EXPECT_EQ(run.animFrames("a_go").size(), 2u) << "the tap stage's own, then the grab's; none on a move";
}

TEST(ActivityFrame, AToolThatSendsAnotherNodeBackStaysWhereItWasLetGo) {
    Options options({.dummyGoesBack = true});
    MiniRun run;
    run.toDrag();
    rt::Node* dummy = run.node("dummy");
    run.script("down @b\nmove 300 500\nup 300 500");
    const int64_t up = run.frame();
    run.script("wait 0.6");
    EXPECT_TRUE(near(run.centre("b"), {300, 500})) << "the tool stays where it was let go";
    // The rest point is taken over as bare numbers. (50, 50) is on the shelf for the tool, at
    // (550, 300) in the world, but the dummy hangs from the root, so for it the same numbers mean
    // the stage's lower left corner.
    EXPECT_TRUE(near(dummy->getPosition(), {50, 50})) << "the other node went to the tool's rest";
    EXPECT_EQ(run.animFrames("b_ready").back(), up + run.frames(0.4)) << "0.2 s back, 0.2 s pause, the hint";
    EXPECT_TRUE(run.stageOf(1).ready);
    // Grabbed again where it lies, it drops as usual.
    run.script("down 300 500\nmove @basket\nup @basket\nwait 1");
    EXPECT_TRUE(run.played("b_in"));
}

TEST(ActivityFrame, ToolRulesChosenPerStage) {
    struct Case {
        const char* name;
        MiniOptions options;
        const char* script;
        // Two sums explain the less obvious values. A raw scene point (300, 500) used as a
        // position on the shelf lands at (500 + 300, 250 + 500) = (800, 750). A tool that was not
        // grabbed stays at (550, 300). The reported box is in shelf space, 10 to 90 on both axes,
        // so a touch at (50, 50) hits it while one on the visible tool misses. The point (575,
        // 325) is inside the tool's box but away from the handle at its corner.
        rt::Vec2 worldAfter; // where the tool's centre is after the script's moves (without an up)
        bool dropped;
    } cases[] = {
        {"placed in its parent's space", {}, "down @b\nmove 300 500", {300, 500}, false},
        {"placed at the raw scene point",
         {.follow = Follow::ScenePoint},
         "down @b\nmove 300 500",
         {800, 750},
         false},
        {"dropped on release only: a move over the target keeps it",
         {.dropOn = DropOn::Release},
         "down @b\nmove @basket",
         {750, 150},
         false},
        {"grabbed by a child's rectangle: the box alone does not",
         {.grab = {.rule = HitRule::ChildRect}},
         "down 575 325\nmove 300 500",
         {550, 300},
         false},
        {"grabbed by a child's rectangle",
         {.grab = {.rule = HitRule::ChildRect}},
         "down 520 270\nmove 300 500",
         {300, 500},
         false},
        {"the box as reported, without conversion",
         {.grab = {.rule = HitRule::ReportedBox}},
         "down 50 50\nmove 300 500",
         {300, 500},
         false},
        {"the box as reported misses the converted point",
         {.grab = {.rule = HitRule::ReportedBox}},
         "down @b\nmove 300 500",
         {550, 300},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the run on the next line, whose stages are built from these options.
        Options options(c.options);
        MiniRun run;
        run.toDrag();
        run.script(c.script);
        EXPECT_TRUE(near(run.centre("b"), c.worldAfter)) << run.centre("b").x << ", " << run.centre("b").y;
        run.script("frames 1");
        EXPECT_EQ(run.played("b_in"), c.dropped);
    }
}

TEST(ActivityFrame, TheHeldHintPlaysOnTheGrabAndOnEveryMoveWhereAsked) {
    for (bool everyMove : {false, true}) {
        SCOPED_TRACE(everyMove ? "every move" : "the grab only");
        Options options({.heldHintEveryMove = everyMove});
        MiniRun run;
        run.toDrag();
        run.script("down @b\nmove 300 500\nmove 310 500\nmove 320 500\nup 320 500");
        // One grab and three moves give 4 plays, or 1 when the hint belongs to the grab alone.
        EXPECT_EQ(run.animFrames("hand").size(), everyMove ? 4u : 1u);
    }
}

TEST(ActivityFrame, ADropOnReleaseHappensOnlyOverTheTarget) {
    Options options({.dropOn = DropOn::Release});
    MiniRun run;
    run.toDrag();
    // Passing over the basket and leaving it again must not count; what matters is where the tool
    // is when the finger lifts.
    run.script("down @b\nmove @basket\nmove 300 500\nup 300 500\nwait 0.5");
    EXPECT_FALSE(run.played("b_in"));
    run.script("down @b\nmove 300 500\nmove @basket\nup @basket\nwait 0.5");
    EXPECT_TRUE(run.played("b_in"));
}

TEST(ActivityFrame, AGrabThatEndsTheTouchDownTestsNoLaterStage) {
    for (bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "ends" : "goes on");
        Options options({.grabEnds = ends});
        MiniRun run;
        run.toDrag();
        // The pen's stage opened by hand too, with its tool under the same finger as the drag's.
        MiniActivity* layer = run.mini();
        // The pen is moved to the tool's world point, since the two have different parents. One
        // touch can then grab both, and whether the later stage is held shows if the touch down
        // went on past the drag stage.
        run.node("pen")->setPosition(
            run.node("b")->getParent()->convertToWorldSpace(run.node("b")->getPosition()));
        layer->open(2);
        run.script("down @b");
        EXPECT_EQ(layer->stages()[2].held, !ends);
        run.script("up @b");
    }
}

TEST(ActivityFrame, ADroppedCopyFallsIntoTheBasketAndTheRewardQuartetPlays) {
    MiniRun run;
    run.toDrag();
    rt::Node* dummy = run.node("dummy");
    run.script("down @b\nmove @basket");
    const int64_t drop = run.frame();
    // On the drop the dummy is already hidden and lifted from y 200 to 300, so it does not flash
    // at its resting place before the fall.
    EXPECT_EQ(dummy->getOpacity(), 0);
    EXPECT_TRUE(near(dummy->getPosition(), {750, 300})) << "risen by 100";
    run.script("up @basket\nwait 1.1");
    EXPECT_TRUE(near(dummy->getPosition(), {750, 200}));
    EXPECT_EQ(dummy->getOpacity(), 255);
    // The reward follows the fall's full second and one frame more. At 60 fps this is 61, and the
    // window below lets in one further frame. Expression sounds are left out because their own 5 s
    // loop may land inside it.
    const int64_t fell = run.frames(1.0) + 1;
    std::vector<std::string> reward;
    for (const auto& e : run.harness.trace.of("sound"))
        if (e.frame > drop && e.frame <= drop + fell + 1 &&
            e.text("file").find("expressions/") == std::string::npos)
            reward.push_back(e.text("file"));
    ASSERT_EQ(reward.size(), 3u);
    EXPECT_EQ(reward[0], "treatment_board.mp3");
    EXPECT_EQ(reward[1].rfind("sounds/dec_", 0), 0u) << reward[1];
    EXPECT_EQ(reward[2].rfind("sounds/success_", 0), 0u) << reward[2];
}

// --- Rub stages -------------------------------------------------------------------------------------------

TEST(ActivityFrame, AStepKeepsItsOwnCopyOfEveryNameItIsGiven) {
    MiniRun run;
    run.harness.trace.clear();
    run.mini()->playNamesChangedBeforeTheirSteps();
    // Longer than the 0.1 s wait inside the sequence, so its steps have run by the time the sounds
    // are read.
    run.script("wait 0.3");
    std::vector<std::string> sounds;
    for (const auto& e : run.harness.trace.of("sound"))
        if (e.text("file").find("expressions/") == std::string::npos) sounds.push_back(e.text("file"));
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0], "sounds/camera.mp3");
    EXPECT_EQ(sounds[1], "treatment_board.mp3");
    // The family was built with the numbers 2 and 2, so the test can name the exact file instead
    // of checking a prefix.
    EXPECT_EQ(sounds[2], "sounds/success_2.mp3");
    EXPECT_EQ(run.sceneAnims(), std::vector<std::string>{"a_go"});
}

TEST(ActivityFrame, RubMovesAddUpAcrossReleasesAndCompleteOnTheMoveThatSaysSo) {
    MiniRun run;
    run.toRub();
    MiniActivity* layer = run.mini();
    run.rubMoves(2);
    EXPECT_TRUE(run.soundFrames(kRubSound).empty());
    // Moves off the target count nothing; the count goes on across the release.
    run.script("down @pen\nmove 900 600\nmove @c");
    EXPECT_EQ(run.soundFrames(kRubSound), std::vector<int64_t>{run.lastMoveFrame()})
        << "on the 3rd counted move";
    run.script("up @c");
    // Brings the count to 7 and the opacity to 224, still short of 250. Of the three moves that
    // follow, the first completes the stage and the other two must be ignored.
    run.rubMoves(4);
    EXPECT_EQ(layer->steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(run.played("c_done"));
    run.rubMoves(3);
    run.script("wait 0.3");
    EXPECT_EQ(layer->steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}))
        << "done on the 8th; later moves ignored";
    EXPECT_EQ(run.soundFrames(kRubSound).size(), 2u) << "the 3rd and the 6th";
    EXPECT_EQ(layer->stages()[2].count, 0) << "reset when done";
    EXPECT_TRUE(run.played("c_done"));
}

TEST(ActivityFrame, ARubToolReleasedEarlyGoesBackAndTheHintLoopsAgain) {
    MiniRun run;
    run.toRub();
    run.rubMoves(2);
    run.script("wait 0.3");
    EXPECT_TRUE(near(run.node("pen")->getPosition(), {250, 120}));
    EXPECT_EQ(run.animFrames("c_ready").size(), 2u);
    // The count outlives the release; only completing the stage sets it back to 0.
    EXPECT_EQ(run.mini()->stages()[2].count, 2);
}

TEST(ActivityFrame, ABareFingerRubCountsTheMovesOverItsTarget) {
    Options options({.bareFingerRub = true});
    MiniRun run;
    run.toRub();
    // The first touch starts on "c" and counts two moves, with one off the target in between. The
    // second starts outside, so its move over "c" does not count. Six more moves below then reach
    // the eighth.
    run.script("down @c\nmove @c\nmove 900 600\nmove @c\nup @c\ndown 900 600\nmove @c\nup @c");
    EXPECT_EQ(run.mini()->steps, (std::vector<int>{1, 2}))
        << "a touch that starts off the target rubs nothing";
    run.script("down @c\nmove @c\nmove @c\nmove @c\nmove @c\nmove @c\nmove @c\nwait 0.1");
    EXPECT_EQ(run.mini()->steps.back(), 8);
    EXPECT_TRUE(run.played("c_done"));
    EXPECT_EQ(run.mini()->getPosition(), rt::Vec2(0, 0)) << "nothing went back to rest";
}

// --- The eye, ambient loops, the popup --------------------------------------------------------------------

TEST(ActivityFrame, TouchesWaitForTheExitDialogsFirstThreeSeconds) {
    // The dialog is made when the scene is entered, 0.5 s before its fade ends.
    MiniRun run(false);
    run.script("wait 2.3\ntap 880 550");
    EXPECT_FALSE(run.sceneBuilt("GamePlaySceneCackMake")) << "the gate is still closed";
    run.script("wait 0.3\ntap 880 550");
    EXPECT_TRUE(run.sceneBuilt("GamePlaySceneCackMake"));
}

TEST(ActivityFrame, TheEyeFollowsTheFingerAndReturnsWhenItLifts) {
    // A cancelled touch has to send the eye back just like a lifted finger, or the girl would go
    // on staring at the last point.
    for (const char* end : {"up", "cancel"}) {
        SCOPED_TRACE(end);
        MiniRun run;
        MiniActivity* layer = run.mini();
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

// Rows with a second girl (spa) and a chatter loop (garden playing).
TEST(ActivityFrame, ASecondGirlsEyeFollowsTheMovingFingerToo) {
    const ActivityTraits saved = gMiniTraits;
    gMiniTraits.secondGirl = "girl2";
    gMiniTraits.secondGirlFile = "girl2_ani.csb";
    gMiniTraits.secondEyes = true;
    {
        MiniRun run;
        MiniActivity* layer = run.mini();
        rt::Node* second = layer->secondEyeLens();
        ASSERT_NE(second, nullptr);
        // A second girl whose nodes could not be found might only show in the log, so the log is
        // searched as well.
        for (const std::string& line : run.harness.trace.logs())
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        // Noted before any touch, as the reference for all later checks of the second eye.
        const rt::Vec2 rest = second->getPosition();
        run.script("down 900 600");
        EXPECT_FALSE(near(layer->eyeLens()->getPosition(), layer->eyeRest()));
        EXPECT_TRUE(near(second->getPosition(), rest)) << "a touch down moves the first girl's eye only";
        run.script("move 100 100");
        EXPECT_FALSE(near(second->getPosition(), rest));
        run.script("up 100 100");
        EXPECT_TRUE(near(second->getPosition(), rest));
        EXPECT_TRUE(near(layer->eyeLens()->getPosition(), layer->eyeRest()));
    }
    gMiniTraits = saved;
}

TEST(ActivityFrame, AChatterLoopRunsFromTheEntry) {
    const ActivityTraits saved = gMiniTraits;
    // Seven files, a first wait of 2 s and then 10 s more give sounds 12 s apart: at 2, 14 and 26
    // s after the entry. The next would come at 38 s, beyond the 30 s this run lasts.
    gMiniTraits.chatter = {"expressions/", 7, 2, 10};
    {
        MiniRun run(false);
        run.script("wait 30");
        const int64_t entered = run.harness.trace.frameOf("scene", "phase", "enter");
        std::vector<int64_t> frames;
        for (const auto& e : run.harness.trace.of("sound")) {
            const std::string f = e.text("file");
            // Matches at the start of the name only, which keeps out the frame's own expression
            // sounds, whose path begins with "sounds/". The prefix has 12 characters, so the
            // file's number starts at index 12.
            if (f.rfind("expressions/", 0) != 0) continue;
            frames.push_back(e.frame - entered);
            const int k = std::stoi(f.substr(12));
            EXPECT_TRUE(k >= 0 && k <= 6) << f;
        }
        EXPECT_EQ(frames, (std::vector<int64_t>{run.frames(2), run.frames(14), run.frames(26)}));
    }
    gMiniTraits = saved;
}

TEST(ActivityFrame, AnExpressionSoundEveryFiveSecondsAndAmbientLoopsAlsoUnderTheLevelUp) {
    MiniRun run;
    run.complete();
    // One second past the 40 s mark, so the eighth expression sound (5, 10, up to 40 s) and the
    // twentieth ambient turn (2, 4, up to 40 s) have both come, and the next ones have not.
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
    // The level-up came before the last expression sound, so the loop did not stop with it.
    EXPECT_LT(run.harness.trace.frameOf("sound", "file", "congratulation.mp3"), frames.back());
    EXPECT_EQ(run.mini()->ambient, 20) << "every 2 s for 41 s";
}

TEST(ActivityFrame, TheStagePopupComesSpeaksAndOpensTheFirstStage) {
    MiniRun run;
    rt::Node* popup = run.node("popup");
    // The popup's times add up from here: it starts to come at 5.5 s, is in place and speaks at 6
    // s, stays for the 7.5 s in its row until 13.5 s, and is gone at 14 s.
    run.runUntilFrame(run.at(5.5));
    EXPECT_EQ(run.harness.trace.frameOf("sound", "file", "sounds/TKLN/popup-come.mp3"), run.at(5.5));
    run.runUntilFrame(run.at(6.0));
    EXPECT_TRUE(near(popup->getPosition(), {183, 80}));
    EXPECT_EQ(run.harness.trace.frameOf("anim", "timeline", "popUp0.csb"), run.at(6.0));
    EXPECT_EQ(run.harness.trace.frameOf("sound", "file", "sounds/TKLN/popups/0.mp3"), run.at(6.0));
    run.runUntilFrame(run.at(13.5));
    // The popup is just leaving, and the first stage must stay closed until it is out of the
    // picture; its hint then starts on the frame at 14 s.
    run.script("tap @a");
    EXPECT_FALSE(run.played("a_go")) << "the stage opened before the popup had gone";
    run.runUntilFrame(run.at(14.0));
    EXPECT_TRUE(near(popup->getPosition(), {127, 867}));
    EXPECT_EQ(run.harness.trace.frameOf("anim", "name", "a_ready"), run.at(14.0));
}

} // namespace
