/*
 * Runs an activity as a list of stages, each a tap, a drag or a rub. init loads the pictures, the
 * scene file and the timelines; onEnter puts them on the layer and has buildStages fill the list;
 * introduction follows when the transition is over. A stage answers touches only while it is
 * ready, which openStage sets. Touch down, move and release walk the list and end in react, which
 * runs the activity's callback while reacting_ names the stage, so that openNext, backToRest and
 * tool know which stage they serve.
 */
#include "activities/frame/ActivityScene.h"

#include "promotion/exitMenu.h"

#include "activities/frame/ActivityMoments.h"
#include "activities/frame/FrameAssets.h"
#include "catalog/SceneOrder.h"
#include "core/Log.h"
#include "director/Director.h"
#include "frontend/LevelUp.h"
#include "input/EventDispatcher.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <cstdlib>

using namespace rt::actions;

ActivityScene::ActivityScene(const ActivityTraits& traits) : traits_(traits) {}

ActivityScene::~ActivityScene() = default;

// --- Creation ----------------------------------------------------------------------------------------------

bool ActivityScene::init(rt::PhysicsWorld* world) {
    namespace a = frameAssets;
    if (!loadAd::init()) return false;
    // The previous scene's pictures go before this one loads its own.
    rt::TextureCache::instance().removeUnusedTextures();
    busy_ = false;
    stages_.clear();
    auto& events = rt::Director::instance().eventDispatcher();
    if (traits_.parameterlessInit) {
        // The layer builds its screen edge itself and listens to no contacts.
        world_ = world;
        // The box is 200 higher than the view: a visible 960 by 640 gives 960 by 840, with the
        // node below at (480, 420).
        const rt::Size edge{rt::Director::instance().getVisibleSize().width,
                            rt::Director::instance().getVisibleSize().height + 200};
        if (world_) world_->setEdgeBox({{0, 0}, edge}, 3);
        auto node = rt::Node::create();
        node->setPosition(edge.width * 0.5f, edge.height * 0.5f);
        addChild(std::move(node));
    } else {
        setPhyWorld(world);
        auto contacts = rt::ContactListener::create();
        contacts->onContactBegin = [this](const rt::PhysicsContact&) { return onContactBegin(); };
        events.addEventListenerWithSceneGraphPriority(contacts, this);
    }
    auto acceleration = rt::AccelerationListener::create();
    acceleration->onAcceleration = [](const rt::Acceleration&) {};
    events.addEventListenerWithSceneGraphPriority(acceleration, this);
    touchListener_ = rt::TouchListener::forHandlers(this);
    events.addEventListenerWithSceneGraphPriority(touchListener_, this);

    // From here on nodes are made but only held by their owning pointers. onEnter adds them to the
    // layer, and an optional one left null here is skipped there.
    homeOwned_ = rt::Sprite::create(a::kHome);
    homeOwned_->setName(std::string(a::kHomeName));
    nextOwned_ = rt::Sprite::create(a::kNext);
    nextOwned_->setName(std::string(a::kNextName));
    if (traits_.capture) {
        captureOwned_ = rt::Sprite::create(a::kCapture);
        captureOwned_->setName(std::string(a::kCaptureName));
    }
    addSoundButton(traits_.soundButton, this);

    burstOwned_ = rt::ParticleSystem::create(a::kBurst);
    tinyOwned_ = rt::ParticleSystem::create(traits_.tinyBurst);
    if (traits_.textSparkles) {
        sparkle1Owned_ = rt::ParticleSystem::create(a::kTextSparkle);
        sparkle2Owned_ = rt::ParticleSystem::create(a::kTextSparkle);
    }
    if (traits_.frameSprite) frameOwned_ = rt::Sprite::create(a::kFrame);

    rootOwned_ = rt::SceneFile::load(traits_.sceneFile);
    timeline_ = rt::SceneFile::loadTimeline(traits_.sceneFile);
    // Looked up inside the root, so the root has to be loaded first. The plain pointer stays good
    // because onEnter moves the ownership of the root, not the nodes themselves.
    girl_ = rt::SceneFile::node(rootOwned_.get(), a::kGirl);
    girlTimeline_ = rt::SceneFile::loadTimeline(traits_.girlFile);
    if (!traits_.secondGirl.empty()) {
        secondGirl_ = rt::SceneFile::node(rootOwned_.get(), traits_.secondGirl);
        secondGirlTimeline_ = rt::SceneFile::loadTimeline(traits_.secondGirlFile);
    }
    if (traits_.hasPopup) {
        popup_ = rt::SceneFile::node(rootOwned_.get(), a::kPopup);
        popupTimeline_ = rt::SceneFile::loadTimeline(traits_.popup.file);
    }
    // The other activities do both in onEnter. There the same flag keeps the ad break from
    // starting twice, and a filled exitLayer_ keeps the exit dialog single.
    if (traits_.parameterlessInit) {
        startAdBreak();
        addExitLayer();
    }
    return true;
}

// The edge is exactly the visible area here, without the extra 200 of the other branch in init. A
// null world is accepted: no edge box is set, but the centred node is still added.
void ActivityScene::setPhyWorld(rt::PhysicsWorld* world) {
    world_ = world;
    const rt::Size visible = rt::Director::instance().getVisibleSize();
    if (world_) world_->setEdgeBox({{0, 0}, visible}, 3);
    auto edge = rt::Node::create();
    edge->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(std::move(edge));
}

// Empties the owning pointers into the layer and keeps the plain pointers that the touch and
// reward code uses. The burst and the buttons therefore do not exist for that code before this has
// run.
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
    if (!traits_.parameterlessInit) startAdBreak();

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

    // Position and anchor belong together: a 960 by 640 root centred on (480, 320) covers the same
    // area as one with its corner at (0, 0).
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
    if (secondGirlTimeline_) secondGirlTimeline_->startOn(secondGirl_);
    if (popupTimeline_) popupTimeline_->startOn(popup_);
    if (traits_.eyes) {
        eyeLens_ = rt::SceneFile::node(girl_, a::kEyeLens);
        // Remembered before a touch can move the lens; onTouchEnded puts it back here.
        eyeRest_ = eyeLens_->getPosition();
    }
    if (traits_.secondEyes && secondGirl_) {
        secondEyeLens_ = rt::SceneFile::node(secondGirl_, a::kEyeLens);
        secondEyeRest_ = secondEyeLens_->getPosition();
    }
    if (!traits_.chatter.prefix.empty()) startChatter();
    // Comes after the nodes are placed and the timelines started, because addStage takes a tool's
    // present position as its rest unless the activity gives one.
    buildStages();

    // Make-up and dress-up made theirs at initialisation: one dialog, or one back key opens two.
    if (!exitLayer_) addExitLayer();
    // Anchored at its lower left corner, the band begins at y = 640 and reaches upward, in front
    // of the root at Z 0 or 1 and behind the exit layer at Z 100.
    auto band = rt::Sprite::create(a::kBlackBand);
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10.0f);
    band->setPosition(0, 640);
    addChild(std::move(band), 20);

    loadAd::onEnter();
}

void ActivityScene::startChatter() {
    const ActivityTraits::Chatter& c = traits_.chatter;
    // The number is shared between two steps of a sequence that is built once and then repeated.
    // Drawn while building, it would be the same in every round. With a count of 4 the files end
    // in 0.mp3 to 3.mp3; a count of 0 would divide by zero.
    auto k = std::make_shared<int>(0);
    loopForever(sequence(
        call([k, c] { *k = static_cast<int>(lrand48() % c.count); }), wait(c.before),
        call([this, k, c] { playEffect(std::string(c.prefix) + std::to_string(*k) + ".mp3", false); }),
        wait(c.after)));
}

void ActivityScene::addExitLayer() {
    // A null menu leaves exitLayer_ unset, so after a failed try in init onEnter asks again.
    if (auto exit = exitMenu::createExitMenu(nullptr, this)) exitLayer_ = addChild(std::move(exit), 100);
}

void ActivityScene::startAdBreak() {
    loadInterAd(this, nullptr);
}

void ActivityScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    // The wait stands first, so the first expression is heard five seconds from now, while
    // introduction starts at once.
    runAction(repeatForever(sequence(wait(5), call([this] { playExpression(); }))));
    introduction();
}

void ActivityScene::runStagePopup(StageId first) {
    runStagePopup(open(first));
}

// Needs an activity with hasPopup, since popup_ and its timeline are null otherwise and are used
// unchecked.
void ActivityScene::runStagePopup(ActionPtr then) {
    // The board comes down, says what to do, goes back above the screen and opens the first stage.
    const StagePopupTraits& p = traits_.popup;
    rt::Timeline* t = popupTimeline_.get();
    // The animation and the voice do not hold up the sequence; only the waits and moves take time.
    // The board is down at 6 seconds, and with a hold of 3 it is gone at 9.5, when `then` runs.
    popup_->runAction(sequence(wait(5.5), sound(frameAssets::kPopupCome), moveTo(0.5, {183, 80}),
                               anim(t, frameAssets::kPopupAnimation), call([this, p] {
                                   playEffect(frameAssets::kPopupVoices.name(p.voice), false);
                               }),
                               wait(p.hold), moveTo(0.5, {127, 867}), std::move(then)));
}

// --- Touches -----------------------------------------------------------------------------------------------

rt::Vec2 ActivityScene::toLayer(const rt::Touch& touch) const {
    return convertToNodeSpace(touch.getLocation());
}

// `point` is in the layer's space. ParentBox takes it through world space into the parent's, where
// the node's box is expressed. ReportedBox compares the box as it stands, so a node at x 100 to
// 200 under a parent shifted by 300 answers at 100 to 200, not where it is drawn. ChildRect tests
// the box of a child in the node's own space.
bool ActivityScene::hits(rt::Node* node, const Hit& hit, rt::Vec2 point) const {
    if (!node) return false;
    switch (hit.rule) {
    case HitRule::ParentBox: {
        if (!node->getParent()) return false;
        const rt::Vec2 p = node->getParent()->convertToNodeSpace(convertToWorldSpace(point));
        return node->getBoundingBox().containsPoint(p);
    }
    case HitRule::ReportedBox:
        return node->getBoundingBox().containsPoint(point);
    case HitRule::ChildRect:
        if (!hit.child) return false;
        return hit.child->getBoundingBox().containsPoint(
            node->convertToNodeSpace(convertToWorldSpace(point)));
    }
    return false;
}

// Reported compares the two boxes as they stand, which places them truly only when both parents
// share a space. Otherwise each box is first carried to world space; a node without a parent is
// taken to be there already.
bool ActivityScene::overlaps(rt::Node* tool, rt::Node* target, Overlap overlap) {
    if (!tool || !target) return false;
    if (overlap == Overlap::Reported) return tool->getBoundingBox().intersectsRect(target->getBoundingBox());
    auto world = [](rt::Node* n) {
        const rt::Rect box = n->getBoundingBox();
        return n->getParent() ? n->getParent()->nodeToWorldTransform().apply(box) : box;
    };
    return world(tool).intersectsRect(world(target));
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
    // The buttons are asked before the stages, and home before next, so a stage lying under a
    // button does not get the touch.
    if (buttonsActive_ && home_ && home_->getBoundingBox().containsPoint(p)) {
        goHome();
        return true;
    }
    if (buttonsActive_ && next_ && next_->getBoundingBox().containsPoint(p)) {
        goNext();
        return true;
    }
    return touchStages(touch, p);
}

// One touch may serve several stages: the walk goes on after a tap unless its `after` is End or
// Refuse, and after a pick-up unless grabEndsTouchDown is set. A reaction must not add stages,
// because `s` points into the vector and is read again after it.
bool ActivityScene::touchStages(const rt::Touch&, rt::Vec2 p) {
    for (size_t k = 0; k < stages_.size(); ++k) {
        const StageId i = static_cast<StageId>(k);
        Stage& s = stages_[k];
        if (!s.ready) continue;
        if (s.shape == Stage::Shape::Tap) {
            if (!hits(s.node, s.hit, p)) continue;
            // Closed before the reaction, so that the reaction itself may open the same stage
            // again.
            s.ready = false;
            react(i, s.react);
            if (s.after == AfterTap::End) return true;
            if (s.after == AfterTap::Refuse) return false;
            continue;
        }
        // A tool stage: its tool (or, for a bare-finger rub, its target) is picked up.
        rt::Node* grabbed = s.tool.node ? s.tool.node : s.node;
        // A tool already in the hand is passed over, so a second touch down does not pick it up
        // again.
        if (s.held || !hits(grabbed, s.tool.grab, p)) continue;
        s.held = true;
        if (s.tool.node) {
            // Picked up again on its way back, it stays in the hand (and the way back is over).
            s.tool.node->stopAllActions();
            if (s.tool.goesBack) s.tool.goesBack->stopAllActions();
            if (!s.tool.heldPicture.empty())
                if (auto* sprite = dynamic_cast<rt::Sprite*>(s.tool.node))
                    sprite->setTexture(s.tool.heldPicture);
        }
        if (!s.tool.grabHint.empty()) timelineOf(s)->play(s.tool.grabHint, false);
        if (!s.tool.heldHint.empty()) timelineOf(s)->play(s.tool.heldHint, s.tool.heldHintLoops);
        react(i, s.grabbed);
        if (s.tool.grabEndsTouchDown) return true;
    }
    return true;
}

void ActivityScene::onTouchMoved(const rt::Touch& touch) {
    const rt::Vec2 p = toLayer(touch);
    moveEye(p);
    if (secondEyeLens_) iMover(traits_.eyeFactor, secondEyeLens_, secondEyeRest_, p);
    if (traits_.tinyBurstFollowsFinger) tinyBurst_->setPosition(p);
    moveStages(touch, p);
}

// Each move event that finds contact counts once for a rub, whatever distance it covered. A drag
// with DropOn::Move ends at the first contact; one with DropOn::Release waits for releaseStages.
void ActivityScene::moveStages(const rt::Touch& touch, rt::Vec2 p) {
    for (size_t k = 0; k < stages_.size(); ++k) {
        Stage& s = stages_[k];
        if (!s.held) continue;
        if (s.tool.node) follow(s, touch, p);
        const bool touching =
            s.tool.node ? overlaps(s.tool.node, s.node, s.overlap) : hits(s.node, s.tool.grab, p);
        if (!touching) continue;
        if (s.shape == Stage::Shape::Drag && s.dropOn == DropOn::Move) drop(static_cast<StageId>(k));
        if (s.shape == Stage::Shape::Rub) countRub(s);
    }
}

void ActivityScene::follow(Stage& s, const rt::Touch& touch, rt::Vec2 p) {
    rt::Node* tool = s.tool.node;
    // ScenePoint writes the layer's point straight into the position, which fits a tool whose
    // parent shares the layer's space. Otherwise the touch is converted: under a parent shifted by
    // 300, a touch at x 400 places the tool at 100.
    if (s.tool.follow == Follow::ScenePoint || !tool->getParent())
        tool->setPosition(p);
    else
        tool->setPosition(tool->getParent()->convertToNodeSpace(touch.getLocation()));
    if (s.tool.heldHintEveryMove && !s.tool.heldHint.empty())
        timelineOf(s)->play(s.tool.heldHint, s.tool.heldHintLoops);
}

// `s` has to be an element of stages_, as its id is worked out from its address. With soundEvery
// 10 and a `done` that holds from 30, the sound plays at 10, 20 and 30 and the stage closes with
// 30 moves. Without a `done` the rub never closes here.
void ActivityScene::countRub(Stage& s) {
    const Progress& progress = s.progress;
    ++s.count;
    if (progress.soundEvery > 0 && s.count % progress.soundEvery == 0) playEffect(progress.sound, false);
    if (progress.step) progress.step(s.count);
    if (!progress.done || !progress.done(s.count)) return;
    tellMoment({.kind = ActivityMoment::Kind::StageDone,
                .stage = static_cast<StageId>(&s - stages_.data()),
                .moves = s.count});
    // Zeroed only after the moment has been told with it, and before the reaction, which may open
    // the rub again from the start.
    s.count = 0;
    s.ready = false;
    s.held = false;
    react(static_cast<StageId>(&s - stages_.data()), s.react);
}

// Both flags fall before the reaction: further moves cannot drop the tool twice, and the reaction
// is free to reopen the stage. The rest picture returns only if restPictureOnDrop asks for it,
// unlike in miss.
void ActivityScene::drop(StageId i) {
    Stage& s = stage(i);
    s.held = false;
    s.ready = false;
    if (s.tool.restPictureOnDrop && !s.tool.restPicture.empty())
        if (auto* sprite = dynamic_cast<rt::Sprite*>(s.tool.node)) sprite->setTexture(s.tool.restPicture);
    react(i, s.react);
}

// The stage stays ready, so the tool can be caught on its way back; touchStages then stops this
// return. A rub keeps its count: let go after 12 moves, it goes on with 13.
void ActivityScene::miss(StageId i) {
    Stage& s = stage(i);
    s.held = false;
    if (!s.tool.node) return; // a bare-finger rub: only the count stays
    if (!s.tool.restPicture.empty())
        if (auto* sprite = dynamic_cast<rt::Sprite*>(s.tool.node)) sprite->setTexture(s.tool.restPicture);
    react(i, s.missed);
    // Back to rest over time, then the hint again while the stage is still open (a hint that is not a
    // timeline animation, such as a bobbing of the tool, is the activity's `rested`).
    std::vector<ActionPtr> steps;
    steps.push_back(moveTo(s.tool.backSeconds, s.rest));
    if (s.tool.pauseAfterBack > 0) steps.push_back(wait(s.tool.pauseAfterBack));
    // Runs after the way back, so the stage is looked up again by its id and left alone if it has
    // closed meanwhile.
    steps.push_back(call([this, i] {
        Stage& again = stage(i);
        if (!again.ready) return;
        if (!again.hint.empty()) timelineOf(again)->play(again.hint, true);
        react(i, again.rested);
    }));
    (s.tool.goesBack ? s.tool.goesBack : s.tool.node)->runAction(sequence(std::move(steps)));
}

// The former value is put back afterwards, so a reaction within a reaction does not lose the outer
// stage. Helpers that read reacting_ have to be called inside `fn`, not from an action that runs
// later.
void ActivityScene::react(StageId i, const std::function<void()>& fn) {
    if (!fn) return;
    const StageId outer = reacting_;
    reacting_ = i;
    fn();
    reacting_ = outer;
}

void ActivityScene::onTouchEnded(const rt::Touch& touch) {
    if (tinyBurst_) tinyBurst_->stop();
    if (traits_.eyes && eyeLens_) eyeLens_->setPosition(eyeRest_);
    if (secondEyeLens_) secondEyeLens_->setPosition(secondEyeRest_);
    releaseStages(touch, toLayer(touch));
}

// What is still held ends here: a drag that drops on release and lies over its target succeeds,
// and every other held stage, rubs included, counts as missed.
void ActivityScene::releaseStages(const rt::Touch&, rt::Vec2) {
    for (size_t k = 0; k < stages_.size(); ++k) {
        Stage& s = stages_[k];
        if (!s.held) continue;
        const StageId i = static_cast<StageId>(k);
        if (s.shape == Stage::Shape::Drag && s.dropOn == DropOn::Release &&
            overlaps(s.tool.node, s.node, s.overlap))
            drop(i);
        else
            miss(i);
    }
}

// --- Leaving -----------------------------------------------------------------------------------------------

void ActivityScene::goHome() {
    leave(kHubClass, true, true, true);
}

void ActivityScene::goNext() {
    leave(nextClassOf(traits_), traits_.nextStopsActions, traits_.nextStopsEffects, traits_.nextClicks);
}

void ActivityScene::leave(std::string_view targetClass, bool stopActions, bool stopEffects, bool clicks) {
    // A class the registry does not know keeps the child here, with everything still working.
    if (!sceneRegistry::has(targetClass)) {
        rt::log("no scene is registered as %s", std::string(targetClass).c_str());
        return;
    }
    disableSceneTouch();
    if (stopActions) stopAllActions();
    if (stopEffects) stopAllEffect();
    // Played after the effects are stopped, or it would be silenced with them.
    if (clicks) click();
    // The listeners go before the target is built: building it registers the new scene's own.
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    runWithInterScene(sceneRegistry::create(targetClass));
}

// --- Stages ------------------------------------------------------------------------------------------------

StageId ActivityScene::addStage(Stage stage) {
    // A rest given by the activity wins; without one the tool must already stand at its resting
    // place when the stage is added.
    if (stage.tool.node) stage.rest = stage.tool.rest.value_or(stage.tool.node->getPosition());
    stages_.push_back(std::move(stage));
    // Ids are positions in stages_, counted from 0 in the order of adding. openNext relies on
    // this.
    return static_cast<StageId>(stages_.size()) - 1;
}

StageId ActivityScene::tapStage(TapSpec spec) {
    return addStage({.shape = Stage::Shape::Tap,
                     .words = std::move(spec.words),
                     .node = spec.node,
                     .hint = std::move(spec.hint),
                     .timeline = spec.timeline,
                     .hit = spec.hit,
                     .after = spec.after,
                     .react = std::move(spec.react)});
}

StageId ActivityScene::dragStage(DragSpec spec) {
    return addStage({.shape = Stage::Shape::Drag,
                     .words = std::move(spec.words),
                     .node = spec.target,
                     .hint = std::move(spec.hint),
                     .timeline = spec.timeline,
                     .tool = std::move(spec.tool),
                     .overlap = spec.overlap,
                     .dropOn = spec.dropOn,
                     .grabbed = std::move(spec.grabbed),
                     .missed = std::move(spec.missed),
                     .rested = std::move(spec.rested),
                     .react = std::move(spec.react)});
}

// There is no dropOn to pass: a rub ends by its progress test, not by where the tool is let go.
StageId ActivityScene::rubStage(RubSpec spec) {
    return addStage({.shape = Stage::Shape::Rub,
                     .words = std::move(spec.words),
                     .node = spec.target,
                     .hint = std::move(spec.hint),
                     .timeline = spec.timeline,
                     .tool = std::move(spec.tool),
                     .overlap = spec.overlap,
                     .progress = std::move(spec.progress),
                     .grabbed = std::move(spec.grabbed),
                     .missed = std::move(spec.missed),
                     .rested = std::move(spec.rested),
                     .react = std::move(spec.react)});
}

// A stage that names no timeline of its own plays its hints on the scene file's.
rt::Timeline* ActivityScene::timelineOf(const Stage& s) const {
    return s.timeline ? s.timeline : timeline_.get();
}

void ActivityScene::openStage(StageId i) {
    openStage(i, stage(i).hint);
}

// `hint` is used for this opening only. After a miss the stage's own hint is played, not this one.
void ActivityScene::openStage(StageId i, const std::string& hint) {
    Stage& s = stage(i);
    s.ready = true;
    if (!hint.empty()) timelineOf(s)->play(hint, true);
    tellMoment({.kind = ActivityMoment::Kind::StageOpened,
                .act = actInWords(s),
                .node = s.node,
                .tool = s.tool.node,
                .stage = i});
}

void ActivityScene::tellMoment(ActivityMoment moment) const {
    moment.activity = traits_.className;
    activityMoments::tell(moment);
}

// Words given by the activity win over node names; a tap on "ovenButton" without any reads "tap:
// oven button".
std::string actInWords(const Stage& s) {
    auto words = [](const StageName& given, const rt::Node* node) {
        return !given.empty() ? std::string(given)
               : node         ? activityMoments::nameInWords(node->getName())
                              : std::string();
    };
    const std::string target = words(s.words.target, s.node);
    switch (s.shape) {
    case Stage::Shape::Tap:
        return "tap: " + words(s.words.thing, s.node);
    case Stage::Shape::Drag:
        return "drag: " + words(s.words.thing, s.tool.node) + " → " + target;
    case Stage::Shape::Rub:
        if (!s.tool.node) return "rub: " + target;
        return "rub: " + words(s.words.thing, s.tool.node) + " on " + target;
    }
    return {};
}

// Null outside a reaction, and also for a tap or a bare-finger rub.
rt::Node* ActivityScene::tool() const {
    return reacting_ >= 0 ? stages_[static_cast<size_t>(reacting_)].tool.node : nullptr;
}

ActivityScene::ActionPtr ActivityScene::anim(StageName name, bool loop) {
    return anim(timeline_.get(), std::move(name), loop);
}

ActivityScene::ActionPtr ActivityScene::anim(rt::Timeline* timeline, StageName name, bool loop) {
    // The plain pointer is used when the step runs, so the timeline has to outlive the action.
    return call([timeline, name = std::move(name), loop] { timeline->play(name, loop); });
}

ActivityScene::ActionPtr ActivityScene::sound(StageName file) {
    return call([this, file = std::move(file)] { playEffect(file, false); });
}

ActivityScene::ActionPtr ActivityScene::open(StageId i) {
    // The stage opens when the sequence reaches this step, not when the step is built.
    return call([this, i] { openStage(i); });
}

ActivityScene::ActionPtr ActivityScene::open(StageId i, const std::string& hint) {
    return call([this, i, hint] { openStage(i, hint); });
}

ActivityScene::ActionPtr ActivityScene::openNext() {
    // Asked for outside a reaction it is a fault of the activity: say which.
    if (reacting_ < 0) rt::log("openNext() outside a stage's reaction opens nothing");
    // Fixed now, since react has restored reacting_ by the time the step runs. Built in the
    // reaction of stage 4 it opens 5. Outside a reaction it is at most 0, which the test below
    // turns away, as it does the number after the last stage.
    const StageId next = reacting_ + 1;
    return call([this, next] {
        if (next > 0 && next < static_cast<StageId>(stages_.size())) openStage(next);
    });
}

ActivityScene::ActionPtr ActivityScene::reward(StageFamily second) {
    return call([this, second = std::move(second)] {
        burst_->restart();
        playRewardSounds(second);
    });
}

ActivityScene::ActionPtr ActivityScene::rewardSounds(StageFamily second) {
    return call([this, second = std::move(second)] { playRewardSounds(second); });
}

void ActivityScene::playRewardSounds(const StageFamily& second) {
    playEffect(frameAssets::kTreatmentBoard, false);
    playFrom(second);
    playSuccess();
}

// Only builds the move, from the rest and time of the reacting stage; the caller runs it on the
// node that goes back. Where there is nothing to move, the empty wait still fits into a sequence.
ActivityScene::ActionPtr ActivityScene::backToRest() {
    if (reacting_ < 0 || !stage(reacting_).tool.node) return wait(0); // no tool: nothing goes back
    const Stage& s = stage(reacting_);
    return moveTo(s.tool.backSeconds, s.rest);
}

ActivityScene::ActionPtr ActivityScene::fallInto(rt::Node* node, rt::Vec2 rise, double fade, double fall,
                                                 ActionPtr (*ease)(ActionPtr)) {
    // The node's present place is where it will land. It is hidden and lifted at once, before the
    // returned action runs: from (480, 320) with a rise of (0, 200) it starts at (480, 520).
    // Calling this again in mid-fall would take the height reached as the landing place.
    const rt::Vec2 at = node->getPosition();
    node->setOpacity(0);
    node->setPosition(at + rise);
    return together(fadeIn(fade), ease(moveTo(fall, at)));
}

void ActivityScene::loopForever(ActionPtr steps) {
    // Runs on the layer itself, so the stopAllActions in leave ends it too.
    runAction(repeatForever(std::move(steps)));
}

ActivityScene::ActionPtr ActivityScene::levelUp() {
    return call([this] { completeWithLevelUp(); });
}

void ActivityScene::run(rt::Node* on, ActionPtr sequence) {
    on->runAction(std::move(sequence));
}

void ActivityScene::completeWithLevelUp() {
    // If no popup can be made, nothing is shown and no End moment is told.
    if (auto popup = LevelUp::createLevelUp(nullptr, this, activityNumberOf(sceneNumberOf(traits_)))) {
        LevelUp* shown = addChild(std::move(popup), 20);
        shown->showLevel();
        tellMoment({.kind = ActivityMoment::Kind::End, .act = "the level-up popup"});
    }
}

// --- Sounds ------------------------------------------------------------------------------------------------

void ActivityScene::click() {
    playEffect(traits_.click, false);
}

void ActivityScene::stageClick() {
    playEffect(frameAssets::kStageClick, false);
}

namespace {
std::string pick(const StageFamily& family) {
    // Both ends are included: first 3 and last 7 give a remainder of 0 to 4 and so a number from 3
    // to 7. `last` must not be below `first`, as one less would divide by zero.
    return family.name(static_cast<int>(lrand48() % (family.last - family.first + 1)) + family.first);
}
} // namespace

void ActivityScene::playFrom(const StageFamily& family) {
    playEffect(pick(family), false);
}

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
