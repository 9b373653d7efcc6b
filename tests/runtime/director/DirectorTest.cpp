/*
 * Steps the director frame by frame and checks when scenes enter, become ready and exit, how the
 * fade between them darkens, and from which frame a wait is counted. At the fixture's 30 frames a
 * second, the half-second fade takes 15 frames and a wait of 0.1 s takes three. The director is a
 * single shared object, so the tests reset it themselves or through RunningScene. A recorder has
 * to exist before the step whose events it should catch.
 */
#include "action/Actions.h"
#include "core/MainThreadQueue.h"
#include "runtime/action/Fixture.h"
#include "support/TraceRecorder.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<rt::Scene> named(const char* name) {
    auto scene = rt::Scene::create();
    scene->setClassName(name);
    return scene;
}

} // namespace

TEST(Director, FirstSceneIsEnteredAndReadyOnTheFirstFrame) {
    // Works without RunningScene, whose constructor would already have run the first frame.
    rt::Director& d = rt::Director::instance();
    d.reset();
    TraceRecorder trace;
    d.runWithScene(named("First"));
    d.mainLoop();
    EXPECT_EQ(trace.frameOf("scene", "phase", "enter"), 1);
    EXPECT_EQ(trace.frameOf("scene", "phase", "ready"), 1);
    d.reset();
}

TEST(Director, ReplacementEntersAtOnceAndFinishesAfterHalfASecond) {
    RunningScene s;
    s.scene()->setClassName("Old");
    TraceRecorder trace;
    // The frame the fade is counted from; the request comes between frames, so the first step of
    // the fade is the next one.
    int64_t asked = s.frame();
    auto next = named("New");
    bool newActionRan = false;
    // Kept because ownership of the scene moves to the director with the replacement.
    rt::Scene* raw = next.get();
    s.director.replaceScene(std::move(next));
    EXPECT_TRUE(raw->isRunning()) << "entered when the replacement is asked for";
    raw->runAction(
        rt::actions::sequence(rt::actions::wait(0.1), rt::actions::call([&] { newActionRan = true; })));
    s.frames(3);
    EXPECT_TRUE(newActionRan) << "the new scene's actions run during the fade";
    EXPECT_GT(s.director.getTransitionDarkness(), 0.0f);
    // Three frames and these twelve make the 15 of the fade. The old scene exits only on that last
    // frame, the same one on which the new scene is ready.
    s.frames(12);
    EXPECT_EQ(trace.frameOf("scene", "phase", "ready"), asked + 15);
    auto exits = trace.of("scene", "phase", "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].text("name"), "Old");
    EXPECT_EQ(exits[0].frame, asked + 15);
    EXPECT_FALSE(s.director.isInTransition());
}

// Whoever asks for it — a touch between frames, a timer inside a frame, the first scene's entry — the fade
// lasts 15 frames, and a timer started on entry waits its full time.
TEST(Director, EveryReplacementLastsHalfASecondWhoeverAsksForIt) {
    RunningScene s;
    s.scene()->setClassName("Old");
    TraceRecorder trace;
    const int64_t before = s.frame();
    s.scene()->runAction(rt::actions::sequence(
        rt::actions::wait(0.1), rt::actions::call([&] { s.director.replaceScene(named("New")); })));
    // The timer fires on the third frame, so the fourth is already part of the fade. With the 15
    // below, 19 frames run, one more than the 18 needed.
    s.frames(4);
    const int64_t built = trace.frameOf("scene", "phase", "enter");
    EXPECT_EQ(built, before + 3) << "the timer ends on its third frame (0.1 s)";
    s.frames(15);
    EXPECT_EQ(trace.frameOf("scene", "phase", "ready"), built + 15) << "0.5 s from the frame that asked";
    EXPECT_EQ(trace.frameOf("scene", "phase", "exit"), built + 15);
}

TEST(Director, TimersStartedByTheFirstScenesEntryStepFromTheNextFrame) {
    rt::Director& d = rt::Director::instance();
    d.reset();
    TraceRecorder trace;
    struct Timed : rt::Scene {
        void onEnterTransitionDidFinish() override {
            rt::Scene::onEnterTransitionDidFinish();
            runAction(rt::actions::sequence(rt::actions::wait(0.1), rt::actions::call([] {
                                                rt::trace().emit("log", {{"text", std::string("timer")}});
                                            })));
        }
    };
    auto first = std::make_unique<Timed>();
    first->setClassName("First");
    d.runWithScene(std::move(first));
    // The entry falls on frame 1 and that frame does not count towards the wait. Frames 2, 3 and 4
    // make up the 0.1 s, so five frames are enough.
    for (int i = 0; i < 5; ++i)
        d.mainLoop();
    EXPECT_EQ(trace.frameOf("scene", "phase", "ready"), 1);
    EXPECT_EQ(trace.frameOf("log", "text", "timer"), 4) << "0.1 s after the entry on frame 1";
    d.reset();
}

TEST(Director, DarknessRisesToBlackAtHalfTimeAndFallsBack) {
    RunningScene s;
    s.director.replaceScene(rt::Scene::create());
    std::vector<float> dark;
    // Stops one frame before the fade ends. Entry i is taken (i + 1) / 30 s into it.
    for (int i = 0; i < 14; ++i) {
        s.frames(1);
        dark.push_back(s.director.getTransitionDarkness());
    }
    // Full black would be at 0.25 s, which falls between two frames. The samples on either side
    // are equally dark: 0.233 / 0.25 and (0.5 - 0.267) / 0.25 are both about 0.933.
    EXPECT_NEAR(dark[6], 0.933f, 0.01f); // 0.233 s
    EXPECT_NEAR(dark[7], 0.933f, 0.01f); // 0.267 s
    EXPECT_LT(dark[0], dark[3]);
    EXPECT_GT(dark[10], dark[13]);
}

// The frame to draw: the outgoing scene for the first half of the fade, the new one after, each with the
// fade's black over it; a scene told from another by its id.
TEST(Director, TheFrameShowsTheOutgoingSceneUntilHalfTimeThenTheNewOne) {
    RunningScene s;
    rt::Scene* old = s.scene();
    auto next = rt::Scene::create();
    rt::Scene* fresh = next.get();
    EXPECT_EQ(s.director.frame().scene, old->serial());
    EXPECT_EQ(s.director.frame().darkness, 0.0f);
    s.director.replaceScene(std::move(next));
    for (int i = 1; i <= 14; ++i) {
        s.frames(1);
        const rt::FrameContent frame = s.director.frame();
        // Frame 7 is at 0.233 s, before half time, and frame 8 at 0.267 s, after it, so the scene
        // changes between the two darkest frames.
        EXPECT_EQ(frame.scene, i <= 7 ? old->serial() : fresh->serial()) << "frame " << i;
        EXPECT_EQ(frame.darkness, s.director.getTransitionDarkness()) << "frame " << i;
        EXPECT_TRUE(frame.queue);
    }
    EXPECT_NE(old->serial(), fresh->serial());
}

TEST(Director, EndFlushesTracesAndCallsTheExitHandler) {
    RunningScene s;
    TraceRecorder trace;
    int status = -1;
    s.director.setExitHandler([&](int st) { status = st; });
    s.director.end(0);
    // The second call must neither reach the handler, which would set the status to 3, nor trace
    // another exit.
    s.director.end(3); // once only
    EXPECT_EQ(status, 0);
    ASSERT_EQ(trace.of("exit").size(), 1u);
    EXPECT_EQ(trace.of("exit")[0].text("status"), "0");
    // The handler refers to the local `status` and the director outlives this test, so it is taken
    // out before that variable goes.
    s.director.setExitHandler(nullptr);
}

// A background result (a transfer, a capture) is handled at the end of a frame; a wait it starts is timed
// from there, like one a touch starts between frames.
TEST(Director, AWaitStartedByABackgroundResultIsTimedFromTheEndOfItsFrame) {
    RunningScene s;
    int64_t handled = -1, fired = -1;
    // Posted between frames, it runs during the next one. Handled on frame 2, the wait would step
    // on frames 3, 4 and 5 and fire on 5.
    rt::MainThreadQueue::instance().post([&] {
        handled = s.frame();
        s.scene()->runAction(
            rt::actions::sequence(rt::actions::wait(0.1), rt::actions::call([&] { fired = s.frame(); })));
    });
    s.frames(5);
    // Without this check, a result that was never handled would leave -1 as the base of the
    // comparison below.
    ASSERT_GT(handled, 0);
    EXPECT_EQ(fired, handled + 3);
}
