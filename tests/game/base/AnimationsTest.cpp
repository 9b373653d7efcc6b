/*
 * Steps the animation helpers through frames of 1/30 s and compares positions, scales, opacities,
 * pictures, sounds and scene changes with worked values. Timed tests build a Kit, start a recipe
 * on a node in its layer, mark the current frame and then advance to given times. Where the order
 * of events matters, a TraceRecorder made before the call collects them. The geometry helpers need
 * no time and are checked against tables of inputs and results. Settings and the director are
 * shared by all kit objects, which several tests rely on.
 */
#include "base/Animations.h"
#include "../bridge/HostTestSupport.h"
#include "action/Actions.h"
#include "platform/Settings.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using hosttest::SceneWith;
using Strings = std::vector<std::string>;

struct Kit : SceneWith<Animations> {
    // A plain node in the kit layer at (100, 100).
    rt::Node* addNode() {
        auto* node = layer->addChild(rt::Node::create());
        node->setPosition(100, 100);
        return node;
    }
    // Advances to `seconds` after the action was started (it steps from the next frame on).
    void at(double seconds) {
        // Rounding to the nearest frame lets the tables give shortened times: 0.3333 * 30 = 9.999
        // becomes frame 10. Times must rise from call to call, since frames are only run forwards
        // from the current count.
        int64_t target = start + std::llround(seconds * 30);
        player.frames(target - rt::Director::instance().getFrameCount());
    }
    // Call it right after starting a recipe and before any frame runs, or every sample is taken
    // late.
    void markStart() { start = rt::Director::instance().getFrameCount(); }
    int64_t start = 0;
};

TEST(Animations, TouchGate) {
    Kit kit;
    EXPECT_TRUE(kit.layer->isSceneTouchEnable());
    kit.layer->disableSceneTouch();
    EXPECT_FALSE(kit.layer->isSceneTouchEnable());
    // The gate is a stored setting and not a member of the layer, which is why building another
    // kit object below opens it for this layer too.
    EXPECT_FALSE(rt::Settings::instance().getBoolForKey("touchState", true));
    Animations next; // every new kit object reopens the gate
    EXPECT_TRUE(kit.layer->isSceneTouchEnable());
}

// Samples of each recipe at given times after it starts: position x, y, scale, opacity.
TEST(Animations, RecipeTimings) {
    struct Sample {
        double t;
        float x, y, scale;
        int opacity;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and get all they work
        // on as arguments.
        void (*start)(Animations&, rt::Node*);
        std::vector<Sample> samples;
    };
    // For shakeNode one way takes 0.6 s and a round 1.2 s. At 0.3 s the node is halfway out, at
    // 100 + 10 / 2 = 105 and 100 - 4 / 2 = 98; 1.5 s is the same point one round later, and 3.6 s
    // ends the third round. In the eased case the same 0.3 s gives only 100 + 10 / 32 = 100.3125.
    const Case cases[] = {
        // Sample times are whole frames of 1/30 s.
        {"shakeNode: linear there and back, for ever",
         [](Animations& a, rt::Node* n) { a.shakeNode(n, 10, -4, 0.6f); },
         {{0.3, 105, 98, 1, 255},
          {0.6, 110, 96, 1, 255},
          {1.2, 100, 100, 1, 255},
          {1.5, 105, 98, 1, 255},
          {3.6, 100, 100, 1, 255}}},
        {"shakeNodeEase: exponential easing over the whole sequence",
         [](Animations& a, rt::Node* n) { a.shakeNodeEase(n, 10, 0, 0.6f); },
         // eased progress at 1/4 is 2^-5 / 2, i.e. 1/32 of the way out
         {{0.3, 100.3125f, 100, 1, 255},
          {0.6, 110, 100, 1, 255},
          {1.2, 100, 100, 1, 255},
          {1.8, 110, 100, 1, 255}}},
        {"scaleUpDown: s1 at the middle, s2 at the end of each round",
         [](Animations& a, rt::Node* n) { a.scaleUpDown(n, 0.5f, 1.2f, 0.9f); },
         {{1.0, 100, 100, 1.2f, 255}, {2.0, 100, 100, 0.9f, 255}, {3.0, 100, 100, 1.2f, 255}}},
        {"eyeBlink: in 0.05, wait t, out 0.05, wait 5",
         [](Animations& a, rt::Node* n) {
             // Starts invisible, so that the full opacity at 0.1 s can only come from the blink's
             // fade in.
             n->setOpacity(0);
             // With t = 0.2 the fade in ends at 0.05 s, the hold at 0.25 and the fade out at 0.3.
             // The wait of 5 s then lasts until 5.3, so the node is still hidden at 5.2667 and
             // fully visible again at 5.3667.
             a.eyeBlink(n, 0.2f);
         },
         {{0.1, 100, 100, 1, 255},
          {0.2, 100, 100, 1, 255},
          {0.3333, 100, 100, 1, 0},
          {5.2667, 100, 100, 1, 0},
          {5.3667, 100, 100, 1, 255}}},
        {"removeNodeFromScreen: wait, slide and fade, then park",
         [](Animations& a, rt::Node* n) {
             a.shakeNode(n, 50, 50, 0.1f); // stopped first
             // After the wait of 1 s the slide and fade take 0.5 s. At 1.3 s they are 0.6 done: x
             // is 100 + 0.6 * 500 = 400 and the opacity 255 * 0.4 = 102. From 1.5 s on the node
             // stays at its parking place.
             a.removeNodeFromScreen(n, 1.0f);
         },
         {{1.0, 100, 100, 1, 255},
          {1.3, 400, 100, 1, 102},
          {1.5, -1000, 960, 1, 0},
          {5.0, -1000, 960, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new kit for each case, so no action or node of the last one is still running.
        Kit kit;
        rt::Node* node = kit.addNode();
        c.start(*kit.layer, node);
        kit.markStart();
        for (const Sample& s : c.samples) {
            SCOPED_TRACE("t = " + std::to_string(s.t));
            kit.at(s.t);
            EXPECT_NEAR(node->getPositionX(), s.x, 0.01);
            EXPECT_NEAR(node->getPositionY(), s.y, 0.01);
            EXPECT_NEAR(node->getScale(), s.scale, 0.001);
            // Opacity is a whole number, so a fade may be off by one through rounding.
            EXPECT_NEAR(node->getOpacity(), s.opacity, 1);
        }
        EXPECT_EQ(node->getParent(), kit.layer) << "no recipe removes the node";
    }
}

TEST(Animations, ReSetNodeStopsEverythingAndRestoresTheLook) {
    Kit kit;
    rt::Node* node = kit.addNode();
    node->setColor({255, 0, 0});
    kit.layer->shakeNode(node, 10, 0, 0.5f);
    // Five frames carry the node away from (100, 100) with the shake still under way, so there is
    // a running action for the reset to stop.
    kit.player.frames(5);
    node->setScale(2.0f);
    kit.layer->reSetNode(node);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    // Read after the reset: the node has to stay at this place, wherever the shake had brought it.
    rt::Vec2 stopped = node->getPosition();
    kit.player.frames(10);
    EXPECT_EQ(node->getPosition(), stopped);
    EXPECT_EQ(node->getColor(), rt::kWhite);
}

TEST(Animations, PlayAnimationShowsNumberedPicturesInOrder) {
    struct Case {
        int count, repeat;
        bool reverse;
        Strings pictures;
    };
    // The number in the file name has no leading zeros, so f10 follows f9. Reverse runs from the
    // highest number down and each repeat starts again from there. One picture repeated three
    // times is traced three times, and a repeat of 0 shows nothing at all.
    const Case cases[] = {
        {3, 1, false, {"anim/f0.png", "anim/f1.png", "anim/f2.png"}},
        {3,
         2,
         true,
         {"anim/f2.png", "anim/f1.png", "anim/f0.png", "anim/f2.png", "anim/f1.png", "anim/f0.png"}},
        {12,
         1,
         false,
         {"anim/f0.png", "anim/f1.png", "anim/f2.png", "anim/f3.png", "anim/f4.png", "anim/f5.png",
          "anim/f6.png", "anim/f7.png", "anim/f8.png", "anim/f9.png", "anim/f10.png", "anim/f11.png"}},
        {1, 3, false, {"anim/f0.png", "anim/f0.png", "anim/f0.png"}},
        {4, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Kit kit;
        auto* sprite = kit.layer->addChild(rt::Sprite::create());
        sprite->setName("girl");
        // Made before the animation starts, so a picture set at once is recorded too.
        TraceRecorder trace;
        kit.layer->playAnimation(sprite, c.count, "anim/f", 0.1f, c.repeat, c.reverse);
        // Half a second more than the pictures need, so one repeat too many would show up in the
        // trace.
        kit.player.advance(0.1 * c.count * c.repeat + 0.5);
        EXPECT_EQ(trace.texts("picture", "file"), c.pictures);
        // back() on an empty vector is undefined, and the repeat of 0 has no last picture.
        if (!c.pictures.empty()) {
            EXPECT_EQ(sprite->getPictureFile(), c.pictures.back());
        }
    }
}

TEST(Animations, PlayAnimationHoldsEachPictureForItsDelay) {
    Kit kit;
    auto* sprite = kit.layer->addChild(rt::Sprite::create());
    kit.layer->playAnimation(sprite, 3, "f", 0.2f, 1, false);
    kit.markStart();
    // A delay of 0.2 s is 6 frames. The samples at 0.1667 and 0.3667 are frames 5 and 11, the last
    // ones before each change, and the one at 2.0 shows that the last picture stays after the
    // animation has ended.
    const std::pair<double, const char*> expected[] = {{0.0333, "f0.png"}, {0.1667, "f0.png"},
                                                       {0.2, "f1.png"},    {0.3667, "f1.png"},
                                                       {0.4, "f2.png"},    {2.0, "f2.png"}};
    for (auto [t, file] : expected) {
        kit.at(t);
        EXPECT_EQ(sprite->getPictureFile(), file) << "t = " << t;
    }
}

TEST(Animations, ChangeTextureAndCollision) {
    Kit kit;
    auto* sprite = kit.layer->addChild(rt::Sprite::create());
    TraceRecorder trace;
    kit.layer->changeTexture(sprite, "hairs/h1.png");
    EXPECT_EQ(trace.texts("picture", "file"), Strings{"hairs/h1.png"});

    struct Case {
        rt::Rect a, b;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {20, 0, 10, 10}, false},
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true}, // touching corners count
        {{0, 0, 10, 10}, {0, 10.5f, 10, 10}, false},
    };
    for (const Case& c : cases) {
        auto* a = kit.layer->addChild(rt::Node::create());
        auto* b = kit.layer->addChild(rt::Node::create());
        // A plain node is anchored at its corner, so position and content size give the table's
        // rectangle directly.
        a->setPosition(c.a.origin), a->setContentSize(c.a.size);
        b->setPosition(c.b.origin), b->setContentSize(c.b.size);
        EXPECT_EQ(kit.layer->checkCollosion(a, b), c.hit);
        // The answer must not depend on which node is passed first.
        EXPECT_EQ(kit.layer->checkCollosion(b, a), c.hit);
    }
}

TEST(Animations, Quadrants) {
    struct Case {
        rt::Vec2 p, q;
        int quadrant;
    };
    // The quadrant is that of q seen from p, counted anticlockwise from up and right: (20, 20)
    // from (10, 10) is 1 and (20, 0) is 4. Sharing an x or a y, or being the same point, gives 0.
    const Case cases[] = {
        {{10, 10}, {20, 20}, 1}, {{10, 10}, {0, 20}, 2},  {{10, 10}, {0, 0}, 3},   {{10, 10}, {20, 0}, 4},
        {{10, 10}, {10, 20}, 0}, {{10, 10}, {20, 10}, 0}, {{10, 10}, {10, 10}, 0},
    };
    Kit kit;
    for (const Case& c : cases)
        EXPECT_EQ(kit.layer->getQuardent(c.p, c.q), c.quadrant) << c.q.x << "," << c.q.y;
}

TEST(Animations, EyeFollowsTheFinger) {
    // The eye (anchor at its corner, no size) sits at (100, 50) inside a head at (200, 300): its position
    // read in its own space and carried to world space is E = (400, 400).
    struct Case {
        const char* what;
        float r;
        rt::Vec2 eyeAt, target;
        rt::Vec2 expected; // rest (10, 20) plus the movement
        const char* quadrantLog;
    };
    // On each axis the eye moves by r times the target's distance from E, divided by the distance
    // from E to the right or top edge of the 960 x 640 area, whichever way the target lies. For E
    // = (400, 400) the divisors are 560 and 240, so r = 2 and the target (700, 500) give 2 * 300 /
    // 560 and 2 * 100 / 240. An eye at x = 300 has E.x = 800 and a divisor of 160, so a target at
    // x = 0 moves it by 2 * 800 / 160 = 10.
    const Case cases[] = {
        {"up and right", 2, {100, 50}, {700, 500}, {10 + 2 * 300.0f / 560, 20 + 2 * 100.0f / 240}, "1"},
        {"down and left", 2, {100, 50}, {100, 100}, {10 - 2 * 300.0f / 560, 20 - 2 * 300.0f / 240}, "3"},
        {"up and left", 3, {100, 50}, {0, 640}, {10 - 3 * 400.0f / 560, 20 + 3 * 240.0f / 240}, "2"},
        {"down and right", 2, {100, 50}, {960, 0}, {10 + 2 * 560.0f / 560, 20 - 2 * 400.0f / 240}, "4"},
        // In the right half a target far left moves the eye by more than r.
        {"right half, target far left",
         2,
         {300, 50},
         {0, 0},
         {10 - 2 * 800.0f / 160, 20 - 2 * 400.0f / 240},
         "3"},
        // Level with the eye: it stays where it is.
        {"level in y", 2, {100, 50}, {700, 400}, {100, 50}, "0"},
        {"level in x", 2, {100, 50}, {400, 0}, {100, 50}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit kit;
        auto* head = kit.layer->addChild(rt::Node::create());
        head->setPosition(200, 300);
        auto* eye = head->addChild(rt::Node::create());
        eye->setPosition(c.eyeAt);
        kit.layer->shakeNode(eye, 5, 5, 1); // a running action is stopped
        TraceRecorder trace;
        kit.layer->iMover(c.r, eye, {10, 20}, c.target);
        EXPECT_NEAR(eye->getPositionX(), c.expected.x, 1e-4);
        EXPECT_NEAR(eye->getPositionY(), c.expected.y, 1e-4);
        // Holds for the level cases too: the action is stopped even when the eye is not moved.
        EXPECT_EQ(eye->getNumberOfRunningActions(), 0u);
        // The eye's own position counts twice, once for where it sits in the head and once as the
        // point read in its space: 2 * 100 + 200 = 400.
        rt::Vec2 e = {2 * c.eyeAt.x + 200, 2 * c.eyeAt.y + 300};
        char position[80];
        std::snprintf(position, sizeof position, "eye position  = %f,%f", e.x, e.y);
        // The position is logged before the quadrant, and both also appear when the quadrant is 0.
        EXPECT_EQ(trace.logs(), (Strings{position, c.quadrantLog}));
    }
}

TEST(Animations, ChildRectAndAngle) {
    Kit kit;
    auto* parent = kit.layer->addChild(rt::Node::create());
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto* child = parent->addChild(rt::Node::create());
    child->setPosition(10, 20);
    child->setContentSize({30, 40});
    // The origin goes through the parent's scale and position, 2 * 10 + 100 = 120 and 2 * 20 + 50
    // = 90, while the size is not doubled.
    EXPECT_EQ(kit.layer->getChildRect(parent, child), rt::Rect(120, 90, 30, 40)) << "origin moved, size kept";

    struct Case {
        rt::Vec2 v;
        float degrees;
    };
    // Angles are taken around the design centre (480, 320) and from the vertical: the last point
    // lies 173 right and 100 up, 60 degrees off the vertical, which gives 360 - 60 = 300. Results
    // are not brought into 0 to 360, as 405 and -135 show. A point straight above, below or beside
    // the centre, or the centre itself, gives 0.
    const Case cases[] = {
        {{580, 420}, 315}, {{380, 420}, 405}, {{380, 220}, 135}, {{580, 220}, -135},
        {{480, 100}, 0},   {{700, 320}, 0},   {{480, 320}, 0},   {{480 + 100 * std::sqrt(3.0f), 420}, 300},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kit.layer->getAngle(c.v), c.degrees, 1e-3) << c.v.x << "," << c.v.y;
}

TEST(Animations, RandomSparkleTwinklesAtNewPlaces) {
    Kit kit;
    auto* sparkle = kit.layer->addChild(rt::Sprite::create());
    kit.layer->randomSparkle(sparkle);
    kit.markStart();
    std::vector<rt::Vec2> places{sparkle->getPosition()};
    for (int round = 1; round <= 20; ++round) {
        // A round lasts 0.6 s: full size after 0.2, gone after 0.4, and at a new place by its end.
        // The checks fall on these three moments, for round 1 at 0.2, 0.4 and 0.6 s.
        kit.at(0.6 * round - 0.4);
        EXPECT_NEAR(sparkle->getScale(), 1.1f, 1e-4);
        // Each round adds half a turn, so odd rounds peak at 180 degrees and even ones at a
        // multiple of 360.
        EXPECT_NEAR(std::fmod(sparkle->getRotation(), 360.0f), 180.0f * (round % 2), 1e-3);
        kit.at(0.6 * round - 0.2);
        EXPECT_NEAR(sparkle->getScale(), 0.0f, 1e-4);
        kit.at(0.6 * round);
        places.push_back(sparkle->getPosition());
    }
    // Places keep a margin inside the 960 x 640 area, with the upper bounds excluded, and x falls
    // on whole numbers.
    for (rt::Vec2 p : places) {
        EXPECT_GE(p.x, 50);
        EXPECT_LT(p.x, 910);
        EXPECT_GE(p.y, 75);
        EXPECT_LT(p.y, 615);
        EXPECT_EQ(p.x, std::floor(p.x));
    }
    EXPECT_NE(places.front(), places.back());
}

TEST(Animations, SparkleStopsWhenItsKitIsGone) {
    // The sparkle may live in another layer than the kit that started it.
    Kit kit;
    auto* sparkle = kit.layer->addChild(rt::Sprite::create());
    auto other = std::make_unique<Animations>();
    other->randomSparkle(sparkle);
    // Destroyed with the first twinkle still pending; the 60 frames that follow would cover more
    // than three rounds.
    other.reset();
    kit.player.frames(60); // must not call into the destroyed kit
    EXPECT_EQ(sparkle->getNumberOfRunningActions(), 0u);
}

TEST(Animations, RandomExpressionPlaysOneTimeInThree) {
    for (long seed : {1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L}) {
        SCOPED_TRACE(seed);
        // The draws the recipe will make, in order: the wait, the sound, the chance.
        srand48(seed);
        // The initialisers run from left to right, so the draws come in the recipe's order.
        long wait = lrand48() % 2, k = lrand48() % 4, chance = lrand48() % 3;
        // Seeding again makes the recipe draw the same three numbers. Nothing between here and
        // playRandomExpression may draw from this generator, or the prediction no longer fits.
        srand48(seed);

        Kit kit;
        rt::Settings::instance().setBoolForKey("effectState", true);
        Animations expressive; // reads the sound switches when built
        TraceRecorder trace;
        expressive.playRandomExpression(kit.layer);
        kit.markStart();
        // One frame before the wait is over nothing may have sounded yet.
        kit.at(wait - 1.0 / 30 + 1e-9);
        EXPECT_EQ(trace.texts("sound", "file"), Strings{});
        kit.at(wait + 1.0 / 30);
        Strings expected;
        // The sound number is drawn even when the chance fails; only a chance of 0 out of 0 to 2
        // lets it be heard.
        if (chance == 0) expected.push_back("sounds/ex_" + std::to_string(k) + ".mp3");
        EXPECT_EQ(trace.texts("sound", "file"), expected);
    }
}

TEST(Animations, RunSceneFadesInHalfASecond) {
    for (bool inter : {false, true}) {
        Kit kit;
        TraceRecorder trace;
        auto next = rt::Scene::create();
        next->setClassName("Next");
        if (inter)
            kit.layer->runWithInterScene(std::move(next));
        else
            kit.layer->runScene(std::move(next));
        kit.markStart();
        // 0.4667 s is frame 14 and 0.5 s frame 15, so the fade has to end on exactly that frame,
        // whichever of the two calls started it.
        kit.at(0.4667);
        EXPECT_TRUE(rt::Director::instance().isInTransition());
        kit.at(0.5);
        EXPECT_FALSE(rt::Director::instance().isInTransition());
        EXPECT_EQ(rt::Director::instance().getRunningScene()->getClassName(), "Next");
    }
}

} // namespace
