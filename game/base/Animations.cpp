/*
 * Gives scenes a shared kit of node effects: looping motions, sparkles, eye movement, frame
 * animations and sounds, along with a touch switch and some geometry. The motion methods start an
 * action on the node passed in and return at once; the looping ones run until that node's actions
 * are stopped. Effects that call back into the kit later hold it by weak reference, since the node
 * running them may outlive it.
 */
#include "base/Animations.h"

#include "action/Actions.h"
#include "base/KitAssets.h"
#include "base/PixelCollision.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "core/WeakRef.h"
#include "director/Director.h"
#include "platform/Settings.h"
#include "render/ShaderProgram.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace rt::actions;

// Building a kit opens the touch gate, even if another kit had closed it, because the flag sits in
// the shared settings.
Animations::Animations() : pixelCollision_(PixelCollision::getInstance()) {
    enableSceneTouch();
}

// --- Touch gate --------------------------------------------------------------------------------------------

void Animations::enableSceneTouch() {
    rt::Settings::instance().setBoolForKey(keys::kTouchState, true);
}

void Animations::disableSceneTouch() {
    rt::Settings::instance().setBoolForKey(keys::kTouchState, false);
}

bool Animations::isSceneTouchEnable() const {
    return rt::Settings::instance().getBoolForKey(keys::kTouchState, true);
}

// --- Action recipes ----------------------------------------------------------------------------------------

void Animations::scaleUpDown(rt::Node* node, float t, float s1, float s2) {
    node->runAction(
        repeatForever(easeBounceInOut(sequence(wait(t), scaleTo(t, s1), wait(t), scaleTo(t, s2)))));
}

// The second move undoes the first, so the node is back at its start after each cycle of 2t
// seconds; stopping it midway leaves it displaced.
void Animations::shakeNodeEase(rt::Node* node, float dx, float dy, float t) {
    node->runAction(
        repeatForever(easeExponentialInOut(sequence(moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})))));
}

void Animations::shakeNode(rt::Node* node, float dx, float dy, float t) {
    node->runAction(repeatForever(sequence(moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy}))));
}

void Animations::reSetNode(rt::Node* node) {
    // Stopping comes first, or it would also cancel the tint started next. The node's position is
    // not reset.
    node->stopAllActions();
    node->runAction(tintTo(0, rt::kWhite));
    node->setScale(1.0f);
}

void Animations::eyeBlink(rt::Node* node, float t) {
    // Shown for t seconds, then hidden for 5: with t = 0.2 a cycle lasts 0.05 + 0.2 + 0.05 + 5 =
    // 5.3 s.
    node->runAction(repeatForever(sequence(fadeIn(0.05), wait(t), fadeOut(0.05), wait(5.0))));
}

// The node is parked at (-1000, 960) but stays a child of its parent, faded out, so showing it
// again needs both its place and its opacity restored.
void Animations::removeNodeFromScreen(rt::Node* node, float delay) {
    node->stopAllActions();
    node->runAction(
        sequence(wait(delay), together(moveBy(0.5, {500, 0}), fadeOut(0.5)), moveTo(0, {-1000, 960})));
}

// --- Pictures and geometry ---------------------------------------------------------------------------------

void Animations::changeTexture(rt::Sprite* sprite, const std::string& file) {
    sprite->setTexture(file);
}

// Each box is in the coordinates of its node's own parent, so the two parents must share a
// coordinate space for the result to mean anything.
bool Animations::checkCollosion(rt::Node* a, rt::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

// Tells where q lies as seen from p, counterclockwise from the upper right: from (0, 0), (1, 1)
// gives 1, (-1, 1) gives 2, (-1, -1) gives 3 and (1, -1) gives 4. Sharing an x or a y gives 0.
int Animations::getQuardent(rt::Vec2 p, rt::Vec2 q) {
    if (p.x < q.x && p.y < q.y) return 1;
    if (p.x > q.x && p.y < q.y) return 2;
    if (p.x > q.x && p.y > q.y) return 3;
    if (p.x < q.x && p.y > q.y) return 4;
    return 0;
}

void Animations::iMover(float r, rt::Node* eye, rt::Vec2 rest, rt::Vec2 target) {
    eye->stopAllActions();
    // The eye's position read as a point of its own space, carried to world space (as the scenes' figures
    // for r were tuned against).
    rt::Vec2 e = eye->convertToWorldSpace(eye->getPosition());
    rt::log("eye position  = %f,%f", e.x, e.y);
    int q = getQuardent(e, target);
    // Level with the target in x or y: no direction to look in, so the eye stays where it is.
    if (q != 0) {
        const rt::Size design = rt::Director::instance().getDesignSize();
        // The shift from rest is r times the target's share of the way from the eye to the right
        // and top edges. With r = 10, a 960 by 640 design, e at (480, 320) and the target at (720,
        // 480), both shares are 0.5 and the eye goes to rest + (5, 5).
        eye->setPosition(rest.x + r * (target.x - e.x) / (design.width - e.x),
                         rest.y + r * (target.y - e.y) / (design.height - e.y));
    }
    rt::log("%d", q);
}

rt::Rect Animations::getChildRect(rt::Node* parent, rt::Node* child) {
    rt::Rect box = child->getBoundingBox();
    return {parent->nodeToParentTransform().apply(box.origin), box.size};
}

float Animations::getAngle(rt::Vec2 v) {
    const rt::Size win = rt::Director::instance().getWinSize();
    const rt::Vec2 c{std::trunc(win.width * 0.5f), std::trunc(win.height * 0.5f)};
    // Only computed off both axes through the centre, where dx is never 0.
    auto a = [&] { return std::fabs(std::atan((v.y - c.y) / (v.x - c.x))) * 57.29577951308232 + 90; };
    // In a 960 by 640 window the centre is (480, 320). At 100 off it on both axes a() is 45 + 90 =
    // 135, which gives 315 at the upper right, 405 at the upper left, 135 at the lower left and
    // -135 at the lower right. A point on either axis gives 0.
    if (v.x > c.x && v.y > c.y) return static_cast<float>(a() + 180);
    if (v.x < c.x && v.y > c.y) return static_cast<float>((360 - a()) + 180);
    if (v.x < c.x && v.y < c.y) return static_cast<float>(a());
    if (v.x > c.x && v.y < c.y) return static_cast<float>(-a());
    return 0;
}

// --- Effects -----------------------------------------------------------------------------------------------

template <class Place> void Animations::sparkleCycle(rt::Node* sparkle, Place place) {
    sparkle->setPosition(place());
    rt::WeakRef<rt::Node> self(this);
    // One round takes 0.6 s and ends with the sparkle at scale 0, so the jump to the next place is
    // not seen. The last step starts the next round, which asks for a new place; once the kit is
    // gone the chain ends.
    sparkle->runAction(sequence(together(scaleTo(0.2, 1.1f), rotateBy(0.2, 180)), scaleTo(0.2, 0.0f),
                                wait(0.2), call([self, sparkle, place] {
                                    // The sparkle runs this, so it is alive; the kit may not be.
                                    if (auto* kit = static_cast<Animations*>(self.get()))
                                        kit->sparkleCycle(sparkle, place);
                                })));
}

void Animations::randomSparkle(rt::Node* sprite) {
    sparkleCycle(sprite, [] {
        const rt::Size win = rt::Director::instance().getWinSize();
        // A window narrower than the margins would make the modulus 0.
        const long w = std::max(1L, static_cast<long>(win.width - 100));
        const long h = std::max(1L, static_cast<long>(win.height - 100));
        long x = lrand48() % w + 50;
        long y = lrand48() % h + 75;
        return rt::Vec2{static_cast<float>(x), static_cast<float>(y)};
    });
}

void Animations::randomSparkleOnSprite(rt::Node* sparkle, rt::Sprite* sprite) {
    rt::WeakRef<rt::Sprite> target(sprite);
    rt::WeakRef<rt::Node> self(this);
    sparkleCycle(sparkle, [self, target, sparkle] {
        auto* kit = static_cast<Animations*>(self.get());
        rt::Sprite* on = target.get();
        // If the sprite has gone, the sparkle keeps twinkling where it is.
        return kit && on ? kit->randomPoint(on) : sparkle->getPosition();
    });
}

bool Animations::isPixelTransparentAtLocation(rt::Vec2 point, rt::Sprite* sprite) {
    return !pixelCollision_->collidesWithPoint(sprite, point);
}

rt::Vec2 Animations::randomPoint(rt::Sprite* sprite) {
    const rt::Rect box = sprite->getBoundingBox();
    const long w = static_cast<long>(sprite->getContentSize().width);
    const long h = static_cast<long>(sprite->getContentSize().height);
    if (w > 0 && h > 0) {
        // The tries are capped, so a sprite with few or no opaque pixels cannot keep the loop
        // running; after the last miss the centre is used.
        for (int draw = 0; draw < kRandomPointDraws; ++draw) {
            long r1 = lrand48(), r2 = lrand48();
            rt::Vec2 p{box.origin.x + 3 + static_cast<float>(r1 % w - 5),
                       box.origin.y + 3 + static_cast<float>(r2 % h - 5)};
            if (!isPixelTransparentAtLocation(p, sprite)) return p;
        }
    }
    rt::log("randomPoint: no opaque pixel found on '%s'; using its centre", sprite->getName().c_str());
    return box.center();
}

void Animations::initGLProgram(rt::Node* node) {
    glProgram_ = rt::ShaderProgram::createWithStandardVertex(kitAssets::kBlurShader);
    if (!glProgram_) return;
    rt::Size size = node->getContentSize();
    glProgram_->setUniformVec2("resolution", {size.width, size.height});
    glProgram_->setUniformFloat("blurRadius", 1.0f);
    glProgram_->setUniformFloat("sampleNum", 7.0f);
}

void Animations::makeNodeBlur(rt::Node* node, float) {
    initGLProgram(node);
    if (glProgram_) glProgram_->setUniformFloat("blurRadius", 10.0f);
}

void Animations::playRandomExpression(rt::Node* layer) {
    rt::WeakRef<rt::Node> self(this);
    layer->runAction(sequence(wait(static_cast<double>(lrand48() % 2)), call([self] {
                                  auto* kit = static_cast<Animations*>(self.get());
                                  if (!kit) return;
                                  long k = lrand48() % 4;
                                  if (lrand48() % 3 == 0)
                                      kit->animationsMusic_.playEffect(
                                          "sounds/ex_" + std::to_string(k) + ".mp3", false);
                              })));
}

void Animations::playAnimation(rt::Node* node, int count, const std::string& prefix, float delay, int repeat,
                               bool reverse) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) {
        // With count = 3 and prefix "a_" the frames are a_0.png, a_1.png, a_2.png, or the same
        // from 2 down to 0 in reverse.
        int index = reverse ? count - 1 - i : i;
        char name[32];
        std::snprintf(name, sizeof name, "%d", index);
        frames.push_back(prefix + name + ".png");
    }
    node->runAction(
        rt::actions::repeat(animate(std::move(frames), delay), static_cast<unsigned>(std::max(repeat, 0))));
}

// --- Scenes ------------------------------------------------------------------------------------------------

void Animations::runScene(std::unique_ptr<rt::Scene> scene) {
    rt::Director::instance().replaceScene(std::move(scene), 0.5);
}
