/*
 * Checks who hears a touch or a key, in what order, and what happens when handlers change
 * listeners or nodes during a dispatch. The Dispatch fixture adds a text log to RunningScene; its
 * listeners append name:phase entries, and tests send phases straight to the dispatcher and
 * compare the log. Touches need no frame, but a removed node is destroyed only at the end of one,
 * which is why some tests step a frame between touches.
 */
#include "input/EventDispatcher.h"
#include "runtime/action/Fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Phase = rt::EventDispatcher::TouchPhase;

namespace {

struct Dispatch : RunningScene {
    // director belongs to the base class, so it is already bound when this reference is set.
    rt::EventDispatcher& events = director.eventDispatcher();
    std::vector<std::string> log;

    // A listener on `node` that records "name:phase" and claims when `claims` is true.
    std::shared_ptr<rt::TouchListener> listen(rt::Node* node, const std::string& name, bool claims,
                                              bool swallow) {
        auto l = rt::TouchListener::create();
        l->setSwallowTouches(swallow);
        // The returned value is the claim: the move and the up go only to a listener that returned
        // true for the down. The name is captured by value because the listener outlives this
        // call.
        l->onTouchBegan = [this, name, claims](const rt::Touch&) {
            log.push_back(name + ":down");
            return claims;
        };
        l->onTouchMoved = [this, name](const rt::Touch&) { log.push_back(name + ":move"); };
        l->onTouchEnded = [this, name](const rt::Touch&) { log.push_back(name + ":up"); };
        events.addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The listeners in these tests ignore the position, so one default point serves them all.
    void touch(Phase p, rt::Vec2 at = {10, 10}) { events.dispatchTouch(p, 0, at); }
    void gesture() {
        touch(Phase::Down);
        touch(Phase::Move);
        touch(Phase::Up);
    }
};

} // namespace

TEST(TouchDispatch, TopmostNodeHearsFirstAndASwallowingClaimStopsTheRest) {
    Dispatch d;
    rt::Node* low = d.add();
    rt::Node* high = d.add();
    high->setLocalZOrder(5);
    d.listen(low, "low", true, false);
    d.listen(high, "high", true, true);
    d.gesture();
    // low would have claimed, but it does not even get the down once high has claimed and
    // swallowed it.
    EXPECT_EQ(d.log, (std::vector<std::string>{"high:down", "high:move", "high:up"}));
}

TEST(TouchDispatch, ClaimsWithoutSwallowingShareTheTouch) {
    Dispatch d;
    rt::Node* a = d.add();
    rt::Node* b = d.add();
    d.listen(a, "a", true, false);
    d.listen(b, "b", false, false); // hears the down but does not claim: no move, no up
    d.gesture();
    // With equal z order the node added last is asked first, so b comes before a.
    EXPECT_EQ(d.log, (std::vector<std::string>{"b:down", "a:down", "a:move", "a:up"}));
}

TEST(TouchDispatch, FixedPrioritiesSurroundTheSceneGraph) {
    Dispatch d;
    rt::Node* n = d.add();
    d.listen(n, "node", false, false);
    // The order of registration must not matter. Negative priorities run before the node's
    // listener, lowest first, and positive ones after it: -9, -5, node, 5.
    for (auto [name, priority] : {std::pair{"late", 5}, std::pair{"early", -5}, std::pair{"earliest", -9}}) {
        auto l = rt::TouchListener::create();
        l->onTouchBegan = [&d, name = std::string(name)](const rt::Touch&) {
            d.log.push_back(name);
            return false;
        };
        d.events.addEventListenerWithFixedPriority(l, priority);
    }
    d.touch(Phase::Down);
    EXPECT_EQ(d.log, (std::vector<std::string>{"earliest", "early", "node:down", "late"}));
}

TEST(TouchDispatch, ListenersOfNodesNotRunningHearNothing) {
    Dispatch d;
    auto detached = std::make_unique<rt::Node>();
    // Registering is possible before the node is in a scene; the listener stays silent until the
    // node runs.
    d.listen(detached.get(), "off", true, true);
    d.touch(Phase::Down);
    EXPECT_TRUE(d.log.empty());
    // Moving the unique_ptr leaves the node at its address, so the listener still belongs to it
    // and needs no second registration.
    d.add(std::move(detached));
    d.touch(Phase::Down);
    EXPECT_EQ(d.log, (std::vector<std::string>{"off:down"}));
}

TEST(TouchDispatch, HandlersMayRemoveListenersAndNodesMidDispatch) {
    struct Case {
        const char* name;
        // What the first listener's down handler does to the second listener (or everything).
        void (*act)(Dispatch&, rt::Node* second, const std::shared_ptr<rt::TouchListener>& l2);
    } cases[] = {
        {"remove the other listener",
         [](Dispatch& d, rt::Node*, const auto& l2) { d.events.removeEventListener(l2); }},
        {"remove every listener",
         [](Dispatch& d, rt::Node*, const auto&) { d.events.removeAllEventListeners(); }},
        {"remove the other node",
         [](Dispatch&, rt::Node* second, const auto&) { second->removeFromParent(); }},
        {"disable the other listener", [](Dispatch&, rt::Node*, const auto& l2) { l2->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        Dispatch d;
        rt::Node* first = d.add();
        // Puts first above second, so its handler runs before second has been asked about the
        // touch.
        first->setLocalZOrder(2);
        rt::Node* second = d.add();
        std::shared_ptr<rt::TouchListener> l2 = d.listen(second, "second", true, true);
        auto l1 = rt::TouchListener::create();
        bool acted = false;
        l1->onTouchBegan = [&, act = c.act](const rt::Touch&) {
            // Acts only once: by the second touch a removed node has been destroyed, and second
            // would dangle.
            if (!acted) act(d, second, l2);
            acted = true;
            // No claim, so the touch would go on to the second listener if that were still in
            // place.
            return false;
        };
        d.events.addEventListenerWithSceneGraphPriority(l1, first);
        d.touch(Phase::Down);
        d.frames(1); // a removed node is destroyed here
        d.touch(Phase::Down);
        // An empty log means the second listener heard neither the touch during which it was
        // removed or disabled nor the one after it.
        EXPECT_TRUE(d.log.empty()) << c.name;
    }
}

TEST(TouchDispatch, AListenerMayRemoveItselfAndItsNodeWhileHandlingTheEnd) {
    Dispatch d;
    rt::Node* n = d.add();
    auto l = rt::TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](const rt::Touch&) { return true; };
    // Removes the very listener whose function is running. The local l still holds a reference, so
    // the closure lives until it returns.
    l->onTouchEnded = [&](const rt::Touch&) {
        d.events.removeEventListener(l);
        n->removeFromParent();
        d.log.push_back("ended");
    };
    d.events.addEventListenerWithSceneGraphPriority(l, n);
    d.gesture();
    d.frames(1);
    // Finds neither listener nor node. Were the handler to run again, it would use the destroyed n
    // and add a second entry.
    d.gesture();
    EXPECT_EQ(d.log, (std::vector<std::string>{"ended"}));
}

TEST(TouchDispatch, DestroyedNodesTakeTheirListenersWithThem) {
    Dispatch d;
    rt::Node* n = d.add();
    d.listen(n, "gone", true, true);
    n->removeFromParent();
    d.frames(1);
    d.touch(Phase::Down);
    EXPECT_TRUE(d.log.empty());
    // Silence is not enough: the entry itself must have left the dispatcher, or listeners would
    // pile up as nodes come and go.
    EXPECT_EQ(d.events.listenerCount(), 0u);
}

TEST(TouchDispatch, NoInputDuringASceneTransition) {
    Dispatch d;
    d.director.replaceScene(rt::Scene::create());
    // scene() already gives the new scene here. A listener on the old one would stay silent even
    // after the transition.
    d.listen(d.scene(), "new", true, true);
    d.touch(Phase::Down);
    // Fourteen of the fifteen frames, or 0.467 s, so input must still be blocked.
    d.frames(14);
    d.touch(Phase::Down);
    EXPECT_TRUE(d.log.empty());
    d.frames(1); // 0.5 s: the transition has finished
    d.touch(Phase::Down);
    EXPECT_EQ(d.log, (std::vector<std::string>{"new:down"}));
}

TEST(KeyDispatch, BackKeyReachesEveryKeyboardListener) {
    Dispatch d;
    int heard = 0;
    for (int i = 0; i < 2; ++i) {
        auto k = rt::KeyboardListener::create();
        // Adds one for Back and nothing for another key.
        k->onKeyReleased = [&](rt::KeyCode key) { heard += key == rt::KeyCode::Back; };
        d.events.addEventListenerWithSceneGraphPriority(k, d.add());
    }
    // Sent as a release. Unlike a swallowed touch, it is not used up by the first listener, so
    // both nodes' listeners count it.
    d.events.dispatchKey(rt::KeyCode::Back, false);
    EXPECT_EQ(heard, 2);
}
