/*
 * Pins down when actions finish and which values they leave, counted in frames of the RunningScene
 * fixture at 30 frames a second. Tests attach actions to nodes, step a known number of frames and
 * compare frame counts or node properties. One test drives a fade by hand instead, and one reads
 * the easing curves directly.
 */
#include "action/Actions.h"
#include "runtime/action/Fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rt::actions;

namespace {

// Frames from the one that started the action to the one in which its closure ran.
int framesUntilCall(RunningScene& s, rt::ActionPtr before) {
    rt::Node* node = s.add();
    // fired stays at -1 if the closure has not run within the 400 frames below; the longest wait
    // tested needs 186.
    int64_t start = s.frame(), fired = -1;
    node->runAction(sequence(std::move(before), call([&] { fired = s.frame(); })));
    s.frames(400);
    return fired < 0 ? -1 : static_cast<int>(fired - start);
}

} // namespace

TEST(ActionTiming, ClosuresRunOnTheFrameTheirWaitEnds) {
    struct Case {
        double seconds;
        // The count is seconds times 30, rounded up: 1.66 s is 49.8 frames, so 50, and 2.16 s is
        // 64.8, so 65. A wait of zero still takes one frame.
        int frames;
    } cases[] = {{0, 1}, {0.1, 3}, {0.5, 15}, {1.0, 30}, {1.66, 50}, {2.16, 65}, {5.0, 150}, {6.2, 186}};
    for (const Case& c : cases) {
        RunningScene s;
        EXPECT_EQ(framesUntilCall(s, wait(c.seconds)), c.frames) << "wait " << c.seconds;
    }
}

TEST(ActionTiming, LeftoverTimeCarriesAcrossSteps) {
    RunningScene s;
    // 0.05 + 0.05 = 0.1 s: the closure runs on frame 3, not 4.
    EXPECT_EQ(framesUntilCall(s, sequence(wait(0.05), wait(0.05))), 3);
    // Together lasts as long as its longest step.
    EXPECT_EQ(framesUntilCall(s, together(wait(0.2), moveBy(0.5, {10, 0}))), 15);
    // Repeat three times a 0.1 s wait.
    EXPECT_EQ(framesUntilCall(s, repeat(wait(0.1), 3)), 9);
}

TEST(ActionTiming, IntervalActionsReachTheirEndValuesExactly) {
    RunningScene s;
    rt::Node* n = s.add();
    n->setPosition(100, 100);
    // Five actions run side by side on one node, each changing a different property.
    n->runAction(moveTo(0.5, {200, 50}));
    n->runAction(fadeOut(0.5));
    n->runAction(scaleTo(0.5, 2.0f));
    n->runAction(rotateBy(0.5, 180));
    n->runAction(tintTo(0.5, {10, 20, 30}));
    s.frames(7);
    EXPECT_GT(n->getPositionX(), 100);
    EXPECT_LT(n->getPositionX(), 200);
    // Frame 15 completes the 0.5 s. The position is compared with plain equality, so no remainder
    // of the interpolation may be left.
    s.frames(8);
    EXPECT_EQ(n->getPosition(), (rt::Vec2{200, 50}));
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(n->getRotation(), 180);
    EXPECT_EQ(n->getColor(), (rt::Color3B{10, 20, 30}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(ActionTiming, FadesRoundTheirOpacityToTheNearestStepHalvesUp) {
    struct Case {
        uint8_t from, to;
        double progress;
        // From 0 to 255 at 0.5 is 127.5, which gives 128; the way down from 255 meets 127.5 too
        // and also gives 128, so the direction of the fade does not matter. 0 to 255 at 0.1 is
        // 25.5, so 26, while 10 to 11 at 0.49 is 10.49 and stays 10.
        int opacity;
    } cases[] = {
        {0, 255, 0.5, 128}, {255, 0, 0.5, 128}, {0, 255, 0.1, 26}, {10, 11, 0.49, 10}, {0, 100, 0.994, 99}};
    for (const Case& c : cases) {
        RunningScene s;
        rt::Node* n = s.add();
        n->setOpacity(c.from);
        rt::ActionPtr fade = fadeTo(1, c.to);
        // Started and updated without the frame loop, so progress can take values such as 0.49
        // that fall between frames.
        fade->startWithTarget(n);
        fade->update(c.progress);
        EXPECT_EQ(n->getOpacity(), c.opacity) << int(c.from) << " to " << int(c.to) << " at " << c.progress;
    }
}

TEST(ActionTiming, MoveByAddsToOtherMovement) {
    RunningScene s;
    rt::Node* n = s.add();
    // Each move must add its own step to the current position. If either wrote a position worked
    // out from its own start, it would undo the other.
    n->runAction(moveBy(1.0, {30, 0}));
    n->runAction(moveBy(1.0, {0, 60}));
    s.frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);
}

TEST(ActionTiming, RepeatForeverKeepsItsPeriod) {
    // Fade in 0.05, wait 0.1, fade out 0.05, wait 5.0: a 5.2 s cycle = 156 frames.
    RunningScene s;
    rt::Node* n = s.add();
    std::vector<int64_t> ends;
    int64_t start = s.frame();
    n->runAction(repeatForever(sequence(fadeIn(0.05), wait(0.1), fadeOut(0.05), wait(5.0),
                                        call([&] { ends.push_back(s.frame() - start); }))));
    // Each fade is 1.5 frames long. Rounding every step up would give 2 + 3 + 2 + 150 = 157
    // frames, so the multiples of 156 hold only if leftover time carries over between steps and
    // rounds.
    s.frames(156 * 3);
    EXPECT_EQ(ends, (std::vector<int64_t>{156, 312, 468}));
}

TEST(ActionTiming, ActionsWaitWhileTheirNodeIsNotRunning) {
    RunningScene s;
    auto detached = std::make_unique<rt::Node>();
    bool fired = false;
    detached->runAction(sequence(wait(0.1), call([&] { fired = true; })));
    // More than the three frames the wait needs, but frames do not count for a node outside the
    // scene.
    s.frames(10);
    EXPECT_FALSE(fired);
    s.add(std::move(detached));
    // Once added, the node gets its full wait: nothing after two frames, the closure on the third.
    s.frames(2);
    EXPECT_FALSE(fired);
    s.frames(1);
    EXPECT_TRUE(fired);
}

TEST(ActionTiming, StoppedLoopAdvancesNothing) {
    RunningScene s;
    rt::Node* n = s.add();
    n->runAction(moveTo(1.0, {30, 0}));
    s.frames(15);
    s.director.stopAnimation();
    // Stopped half way, at frame 15 of 30. These calls must not move the node, nor may the time be
    // caught up after the restart.
    s.frames(100);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-3);
    s.director.startAnimation();
    s.frames(15);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST(ActionTiming, ClosuresMayStopOrRemoveTheirOwnNode) {
    RunningScene s;
    rt::Node* a = s.add();
    rt::Node* b = s.add();
    int after = 0;
    // Each closure stops or removes the node whose action is running it, so the step must cope
    // with that action being dropped under it.
    a->runAction(sequence(wait(0.1), call([&] { a->stopAllActions(); }), call([&] { ++after; })));
    b->runAction(
        sequence(wait(0.1), call([&] { b->removeFromParent(); }), wait(0.1), call([&] { ++after; })));
    // A weak reference, because the plain pointer b dangles once the node is destroyed.
    rt::WeakRef<rt::Node> weakB(b);
    s.frames(10);
    EXPECT_FALSE(weakB) << "a removed node is destroyed at the end of the frame";
    // The rest of a's sequence ran in the same step; b's later closure never ran.
    EXPECT_EQ(after, 1);
}

TEST(Easing, CurvesMeetTheirEndsAndShapes) {
    using namespace rt::easing;
    struct Case {
        const char* name;
        double (*curve)(double);
        // For example, cubicIn at 0.25 is 0.25 cubed, 0.015625, and cubicInOut is four times that,
        // 0.0625.
        double at25, at50;
    } cases[] = {
        {"bounceInOut", bounceInOut, 0.1171875, 0.5},
        {"exponentialInOut", exponentialInOut, 0.015625, 0.5},
        {"cubicIn", cubicIn, 0.015625, 0.125},
        {"cubicInOut", cubicInOut, 0.0625, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(0), 0, 1e-9) << c.name;
        EXPECT_NEAR(c.curve(1), 1, 1e-9) << c.name;
        EXPECT_NEAR(c.curve(0.25), c.at25, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(0.5), c.at50, 1e-6) << c.name;
    }
}

TEST(Easing, EasedSequenceFiresEachClosureOnce) {
    // Bounce easing runs progress backwards at times; closures inside must not fire twice.
    RunningScene s;
    rt::Node* n = s.add();
    int calls = 0;
    n->runAction(easeBounceInOut(sequence(wait(0.5), call([&] { ++calls; }), scaleTo(0.5, 2.0f))));
    // The inner sequence lasts 30 frames; the other ten show that nothing fires again after the
    // end.
    s.frames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
}
