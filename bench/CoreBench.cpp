// Frame cost of the scene graph, actions and touch dispatch.
#include "FrameBudget.h"

#include "action/Actions.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"

#include <memory>

using namespace rt::actions;

namespace {

// Both benchmarks share the one Director instance, so it is reset before a new scene goes in. One
// mainLoop() runs before getRunningScene() is asked, and it falls outside the timing. The caller
// gets a raw pointer, not ownership.
rt::Scene* freshScene() {
    rt::Director& d = rt::Director::instance();
    d.reset();
    d.runWithScene(rt::Scene::create());
    d.mainLoop();
    return d.getRunningScene();
}

} // namespace

// One frame of 1,000 nodes, each looping a sequence of moves, fades and scales.
static void BM_FrameOfAnimatedNodes(benchmark::State& state) {
    rt::Scene* scene = freshScene();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        rt::Node* n = scene->addChild(rt::Node::create());
        n->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
        // Each loop undoes itself: the moves add up to 0, the fade out is followed by a fade in
        // and the scale returns to 1.0, so the nodes do not drift however many frames run.
        n->runAction(
            repeatForever(sequence(moveBy(0.5, {20, 0}), fadeOut(0.3), scaleTo(0.4, 1.5f),
                                   together(moveBy(0.5, {-20, 0}), fadeIn(0.3)), scaleTo(0.4, 1.0f))));
    }
    rt::Director& d = rt::Director::instance();
    {
        // The inner scope destroys the budget before d.reset(), which keeps the teardown out of
        // budget_pct.
        FrameBudget budget(state);
        for (auto _ : state)
            d.mainLoop();
    }
    d.reset();
}
BENCHMARK(BM_FrameOfAnimatedNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One touch (down, move, up) through 200 node listeners, none of which claims it.
static void BM_TouchThroughListeners(benchmark::State& state) {
    rt::Scene* scene = freshScene();
    rt::EventDispatcher& events = rt::Director::instance().eventDispatcher();
    int heard = 0;
    for (int i = 0; i < state.range(0); ++i) {
        rt::Node* n = scene->addChild(rt::Node::create(), i % 7);
        auto l = rt::TouchListener::create();
        // Counting gives the callback a side effect, and the positive count makes the comparison
        // false, which is the answer for "not claimed".
        l->onTouchBegan = [&heard](const rt::Touch&) { return ++heard < 0; };
        events.addEventListenerWithSceneGraphPriority(l, n);
    }
    // Created after the listeners are registered, so their setup is not counted.
    FrameBudget budget(state);
    for (auto _ : state) {
        events.dispatchTouch(rt::EventDispatcher::TouchPhase::Down, 0, {100, 100});
        events.dispatchTouch(rt::EventDispatcher::TouchPhase::Move, 0, {110, 100});
        events.dispatchTouch(rt::EventDispatcher::TouchPhase::Up, 0, {110, 100});
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_TouchThroughListeners)->Arg(200)->Unit(benchmark::kMicrosecond);
