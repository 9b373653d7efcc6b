#include "activities/frame/ActivityScene.h"

#include "promotion/exitMenu.h"

#include "activities/frame/FrameAssets.h"
#include "app/SceneOrder.h"
#include "app/SceneRegistry.h"
#include "core/Log.h"
#include "frontend/LevelUp.h"
#include "input/EventDispatcher.h"
#include "platform/Director.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <cstdlib>

using namespace rt::actions;

namespace {
std::string str(std::string_view s) {
    return std::string(s);
}
constexpr const char* kHub = "GamePlaySceneSelection";
} // namespace

ActivityScene::ActivityScene(const ActivityTraits& traits) : traits_(traits) {}

ActivityScene::~ActivityScene() = default;

// --- Creation
// -----------------------------------------------------------------------------------------------

bool ActivityScene::init(rt::PhysicsWorld* world) {
    namespace a = frameAssets;
    if (!loadAd::init()) return false;
    // The previous scene's pictures go before this one loads its own.
    rt::TextureCache::instance().removeUnusedTextures();
    busy_ = false;
    stages_.clear();
    setPhyWorld(world);

    auto& events = rt::Director::instance().eventDispatcher();
    auto contacts = rt::ContactListener::create();
    contacts->onContactBegin = [this](const rt::PhysicsContact&) { return onContactBegin(); };
    events.addEventListenerWithSceneGraphPriority(contacts, this);
    auto acceleration = rt::AccelerationListener::create();
    acceleration->onAcceleration = [](const rt::Acceleration&) {};
    events.addEventListenerWithSceneGraphPriority(acceleration, this);
    touchListener_ = rt::TouchListener::forHandlers(this);
    events.addEventListenerWithSceneGraphPriority(touchListener_, this);

    homeOwned_ = rt::Sprite::create(str(a::kHome));
    nextOwned_ = rt::Sprite::create(str(a::kNext));
    if (traits_.capture) captureOwned_ = rt::Sprite::create(str(a::kCapture));
    addSoundButton(traits_.soundButton, this);

    burstOwned_ = rt::ParticleSystem::create(str(a::kBurst));
    tinyOwned_ = rt::ParticleSystem::create(str(traits_.tinyBurst));
    if (traits_.textSparkles) {
        sparkle1Owned_ = rt::ParticleSystem::create(str(a::kTextSparkle));
        sparkle2Owned_ = rt::ParticleSystem::create(str(a::kTextSparkle));
    }
    if (traits_.frameSprite) frameOwned_ = rt::Sprite::create(str(a::kFrame));

    rootOwned_ = rt::SceneFile::load(str(traits_.sceneFile));
    timeline_ = rt::SceneFile::loadTimeline(str(traits_.sceneFile));
    girl_ = rt::SceneFile::node(rootOwned_.get(), a::kGirl);
    girlTimeline_ = rt::SceneFile::loadTimeline(str(traits_.girlFile));
    if (traits_.hasPopup) {
        popup_ = rt::SceneFile::node(rootOwned_.get(), a::kPopup);
        popupTimeline_ = rt::SceneFile::loadTimeline(str(traits_.popup.file));
    }
    return true;
}

void ActivityScene::setPhyWorld(rt::PhysicsWorld* world) {
    world_ = world;
    const rt::Size visible = rt::Director::instance().getVisibleSize();
    if (world_) world_->setEdgeBox({{0, 0}, visible}, 3);
    auto edge = rt::Node::create();
    edge->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(std::move(edge));
}

void ActivityScene::onEnter() {
    namespace a = frameAssets;
    home_ = addChild(std::move(homeOwned_), traits_.buttonsZ);
    home_->setPosition(traits_.home);
    next_ = addChild(std::move(nextOwned_), traits_.buttonsZ);
    next_->setPosition(traits_.next);
    next_->setScale(1.0f);
    if (captureOwned_) {
        capture_ = addChild(std::move(captureOwned_), 2);
        capture_->setPosition(traits_.capturePosition);
        capture_->setScale(0);
        capture_->setVisible(false);
    }
    startAdBreak();

    burst_ = addChild(std::move(burstOwned_), 5);
    burst_->setPosition(480, 320);
    burst_->stop();
    tinyBurst_ = addChild(std::move(tinyOwned_), 6);
    tinyBurst_->setPosition(480, 320);
    tinyBurst_->stop();
    if (sparkle1Owned_) {
        sparkle1_ = addChild(std::move(sparkle1Owned_), 6);
        sparkle1_->setPosition(321, 388);
        sparkle1_->stop();
        sparkle2_ = sparkle2Owned_.get(); // parked outside the view until an activity adds it
        sparkle2_->setPosition(-20, -20);
    }
    if (frameOwned_) {
        frame_ = addChild(std::move(frameOwned_), 20);
        frame_->setPosition(0, 0);
        frame_->setAnchorPoint({0, 0});
        frame_->setVisible(false);
    }

    if (traits_.rootAtOrigin) {
        root_ = addChild(std::move(rootOwned_), 1);
        root_->setPosition(0, 0);
        root_->setAnchorPoint({0, 0});
    } else {
        root_ = addChild(std::move(rootOwned_), 0);
        root_->setPosition(480, 320);
        root_->setAnchorPoint({0.5f, 0.5f});
    }
    timeline_->startOn(root_);
    timeline_->gotoFrameAndPause(0);
    girlTimeline_->startOn(girl_);
    if (popupTimeline_) popupTimeline_->startOn(popup_);
    if (traits_.eyes) {
        eyeLens_ = rt::SceneFile::node(girl_, a::kEyeLens);
        eyeRest_ = eyeLens_->getPosition();
    }
    buildStages();

    addExitLayer();
    auto band = rt::Sprite::create(str(a::kBlackBand));
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10.0f);
    band->setPosition(0, 640);
    addChild(std::move(band), 20);

    loadAd::onEnter();
}

void ActivityScene::addExitLayer() {
    if (auto exit = exitMenu::createExitMenu(nullptr, this)) exitLayer_ = addChild(std::move(exit), 100);
}

void ActivityScene::startAdBreak() {
    loadInterAd(this, nullptr);
}

void ActivityScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runAction(repeatForever(sequence(wait(5), call([this] { playExpression(); }))));
    introduction();
}

void ActivityScene::runStagePopup(int firstStage, const std::string& hint) {
    runStagePopup(open(firstStage, hint));
}

void ActivityScene::runStagePopup(ActionPtr then) {
    // The board comes down, says what to do, goes back above the screen and opens the first stage.
    const StagePopupTraits& p = traits_.popup;
    rt::Timeline* t = popupTimeline_.get();
    popup_->runAction(sequence(wait(5.5), sound(frameAssets::kPopupCome), moveTo(0.5, {183, 80}),
                               anim(t, str(frameAssets::kPopupAnimation)), call([this, p] {
                                   playEffect(frameAssets::kPopupVoices.name(p.voice), false);
                               }),
                               wait(p.hold), moveTo(0.5, {127, 867}), std::move(then)));
}

// --- Touches
// ------------------------------------------------------------------------------------------------

rt::Vec2 ActivityScene::toLayer(const rt::Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

bool ActivityScene::hits(const Stage& s, rt::Vec2 point) const {
    if (s.hits) return s.hits(point);
    if (!s.node || !s.node->getParent()) return false;
    rt::Vec2 p = s.node->getParent()->convertToNodeSpace(convertToWorldSpace(point));
    return s.node->getBoundingBox().containsPoint(p);
}

void ActivityScene::moveEye(rt::Vec2 point) {
    if (traits_.eyes && eyeLens_) iMover(traits_.eyeFactor, eyeLens_, eyeRest_, point);
}

bool ActivityScene::onTouchBegan(const rt::Touch& touch) {
    if (!isSceneTouchEnable()) return false;
    const rt::Vec2 p = toLayer(touch);
    if (busy_) return false;
    moveEye(p);
    if (traits_.tinyBurstFollowsFinger) {
        tinyBurst_->setPosition(p);
        tinyBurst_->restart();
    }
    if (home_ && home_->getBoundingBox().containsPoint(p)) {
        goHome();
        return true;
    }
    if (next_ && next_->getBoundingBox().containsPoint(p)) {
        goNext();
        return true;
    }
    return touchStages(touch, p);
}

bool ActivityScene::touchStages(const rt::Touch&, rt::Vec2 p) {
    for (size_t i = 0; i < stages_.size(); ++i) {
        Stage& s = stages_[i];
        if (!s.ready || !hits(s, p)) continue;
        switch (s.shape) {
        case Stage::Shape::Tap:
            s.ready = false;
            if (s.react) s.react();
            break;
        case Stage::Shape::Drag:
            s.ready = false;
            dragging_ = static_cast<int>(i);
            dragFrom_ = s.node->getPosition();
            break;
        case Stage::Shape::Rub:
            rubbing_ = static_cast<int>(i);
            break;
        }
    }
    return true;
}

void ActivityScene::onTouchMoved(const rt::Touch& touch) {
    const rt::Vec2 p = toLayer(touch);
    moveEye(p);
    if (traits_.tinyBurstFollowsFinger) tinyBurst_->setPosition(p);
    moveStages(touch, p);
}

void ActivityScene::moveStages(const rt::Touch& touch, rt::Vec2 p) {
    if (dragging_ >= 0) {
        Stage& s = stages_[static_cast<size_t>(dragging_)];
        rt::Node* parent = s.node->getParent();
        rt::Vec2 from = parent->convertToNodeSpace(touch.getPreviousLocation());
        rt::Vec2 to = parent->convertToNodeSpace(touch.getLocation());
        s.node->setPosition(s.node->getPosition() + (to - from));
    }
    if (rubbing_ >= 0) {
        Stage& s = stages_[static_cast<size_t>(rubbing_)];
        if (s.ready && hits(s, p)) {
            ++s.count;
            if (s.rubbed) s.rubbed(s.count);
            if (s.count >= s.rubs) {
                s.ready = false;
                rubbing_ = -1;
                if (s.react) s.react();
            }
        }
    }
}

void ActivityScene::onTouchEnded(const rt::Touch& touch) {
    if (tinyBurst_) tinyBurst_->stop();
    if (traits_.eyes && eyeLens_) eyeLens_->setPosition(eyeRest_);
    releaseStages(touch, toLayer(touch));
}

void ActivityScene::releaseStages(const rt::Touch&, rt::Vec2) {
    rubbing_ = -1;
    if (dragging_ >= 0) {
        Stage& s = stages_[static_cast<size_t>(dragging_)];
        dragging_ = -1;
        if (s.target && checkCollosion(s.node, s.target)) {
            if (s.react) s.react();
        } else if (s.missed) {
            s.missed();
        } else {
            s.node->setPosition(dragFrom_);
            s.ready = true;
        }
    }
}

// --- Leaving
// ------------------------------------------------------------------------------------------------

void ActivityScene::goHome() {
    leave(kHub, true, true, true);
}

void ActivityScene::goNext() {
    leave(str(traits_.nextScene), traits_.nextStopsActions, traits_.nextStopsEffects, traits_.nextClicks);
}

void ActivityScene::leave(const std::string& targetClass, bool stopActions, bool stopEffects, bool clicks) {
    // A scene that does not exist yet keeps the child here, with everything still working.
    if (!sceneRegistry::has(targetClass)) {
        rt::log("%s is not built yet", targetClass.c_str());
        return;
    }
    disableSceneTouch();
    if (stopActions) stopAllActions();
    if (stopEffects) stopAllEffect();
    if (clicks) click();
    // The listeners go before the target is built: building it registers the new scene's own.
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    runWithInterScene(sceneRegistry::create(targetClass));
}

// --- Stages
// -------------------------------------------------------------------------------------------------

int ActivityScene::addStage(Stage stage) {
    stages_.push_back(std::move(stage));
    return static_cast<int>(stages_.size()) - 1;
}

int ActivityScene::tapStage(rt::Node* node, std::function<void()> react) {
    return addStage({.shape = Stage::Shape::Tap, .node = node, .react = std::move(react)});
}

int ActivityScene::dragStage(rt::Node* node, rt::Node* target, std::function<void()> react) {
    return addStage({.shape = Stage::Shape::Drag, .node = node, .react = std::move(react), .target = target});
}

int ActivityScene::rubStage(rt::Node* node, int rubs, std::function<void(int)> rubbed,
                            std::function<void()> react) {
    return addStage({.shape = Stage::Shape::Rub,
                     .node = node,
                     .react = std::move(react),
                     .rubs = rubs,
                     .rubbed = std::move(rubbed)});
}

void ActivityScene::openStage(int i, const std::string& hint) {
    stage(i).ready = true;
    if (!hint.empty()) timeline_->play(hint, true);
}

ActivityScene::ActionPtr ActivityScene::anim(const std::string& name, bool loop) {
    return anim(timeline_.get(), name, loop);
}

ActivityScene::ActionPtr ActivityScene::anim(rt::Timeline* timeline, const std::string& name, bool loop) {
    return call([timeline, name, loop] { timeline->play(name, loop); });
}

ActivityScene::ActionPtr ActivityScene::sound(std::string_view file) {
    return call([this, f = str(file)] { playEffect(f, false); });
}

ActivityScene::ActionPtr ActivityScene::open(int i, const std::string& hint) {
    return call([this, i, hint] { openStage(i, hint); });
}

ActivityScene::ActionPtr ActivityScene::levelUp() {
    return call([this] { completeWithLevelUp(); });
}

void ActivityScene::run(rt::Node* on, ActionPtr sequence) {
    on->runAction(std::move(sequence));
}

void ActivityScene::completeWithLevelUp() {
    if (auto popup = LevelUp::createLevelUp(nullptr, this, traits_.levelUpNumber))
        addChild(std::move(popup), 20)->showLevel();
}

// --- Sounds
// -------------------------------------------------------------------------------------------------

void ActivityScene::click() {
    playEffect(str(traits_.click), false);
}

namespace {
std::string pick(const assets::NumberedFiles& family) {
    return family.name(static_cast<int>(lrand48() % (family.last - family.first + 1)) + family.first);
}
} // namespace

void ActivityScene::playExpression() {
    playEffect(pick(frameAssets::kExpressions), false);
}
void ActivityScene::playSuccess() {
    playEffect(pick(frameAssets::kSuccess), false);
}
void ActivityScene::playDecoration() {
    playEffect(pick(frameAssets::kDecoration), false);
}
void ActivityScene::playMusicNote() {
    playEffect(pick(frameAssets::kMusicNote), false);
}
