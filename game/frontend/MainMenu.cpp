/*
 * Runs the title screen. init() builds the particles, the scene tree and the timelines but holds
 * the tree and the three loose particle systems back; onEnter() adds them and binds the timelines,
 * and onEnterTransitionDidFinish() starts the animation loops. Touches turn the girls' eyes and
 * reach the store link, the play button and the title. Play removes the listeners, waits, makes
 * the ad calls and moves on to the selection hub. Timelines are bound before they are played, so
 * this order of entry calls must hold.
 */
#include "frontend/MainMenu.h"

#include "promotion/mainAd.h"

#include "action/Actions.h"
#include "base/SceneFactory.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "director/Director.h"
#include "frontend/GamePlaySceneSelection.h"
#include "frontend/MainMenuAssets.h"
#include "input/EventDispatcher.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = mainMenuAssets;

namespace {

// Whether the world point lies inside the node's bounding box.
bool hits(rt::Node* node, rt::Vec2 world) {
    // A bounding box is given in the parent's space, so the point is converted to that space and
    // not to the node's own. A node without a parent is compared in world coordinates.
    rt::Node* parent = node->getParent();
    rt::Vec2 p = parent ? parent->convertToNodeSpace(world) : world;
    return node->getBoundingBox().containsPoint(p);
}

// Walks the whole tree because stopAllActions() on a node leaves its children's actions running.
void stopAllActionsBelow(rt::Node* node) {
    node->stopAllActions();
    for (const auto& child : node->getChildren())
        stopAllActionsBelow(child.get());
}

} // namespace

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() = default;

std::unique_ptr<rt::Scene> MainMenu::createScene() {
    // onEnter() sets the edge box only when the scene has a physics world, so this choice and that
    // code belong together.
    return createSceneWithLayer<MainMenu>(Physics::EdgeBox);
}

std::unique_ptr<MainMenu> MainMenu::create() {
    return createLayer<MainMenu>();
}

// Only spaces are replaced, so "Two Words" becomes "Two+Words"; other characters go into the
// address as they are.
std::string MainMenu::storeSearchUrl() {
    std::string publisher(a::kPublisher);
    for (char& c : publisher)
        if (c == ' ') c = '+';
    return std::string(a::kStoreSearch) + publisher;
}

bool MainMenu::init() {
    if (!loadAd::init()) return false;
    rt::TextureCache::instance().removeUnusedTextures();
    rt::Settings& settings = rt::Settings::instance();
    settings.setBoolForKey(keys::kBannerAllowed, true);
    titleReady_ = true;

    // The screen edge: the visible area and 200 points above it.
    rt::Size visible = rt::Director::instance().getVisibleSize();
    // For a visible area of 960 x 640 the edge is 960 x 840 and its node stands at (480, 420).
    edgeSize_ = {visible.width, visible.height + 200};
    rt::Node* edge = addChild(rt::Node::create());
    edge->setPosition(edgeSize_.width / 2, edgeSize_.height / 2);
    edgeNode_ = edge;

    rt::EventDispatcher& events = rt::Director::instance().eventDispatcher();

    auto acceleration = rt::AccelerationListener::create();
    acceleration->onAcceleration = [this](const rt::Acceleration&) { onAcceleration(); };
    events.addEventListenerWithSceneGraphPriority(acceleration, this);

    touchListener_ = rt::TouchListener::forHandlers(this);
    events.addEventListenerWithSceneGraphPriority(touchListener_, this);

    // The particle systems wait in the pending members until onEnter() adds them, and are owned
    // there meanwhile.
    pendingFingerHearts_ = rt::ParticleSystem::create(a::kHearts);
    pendingStars_ = rt::ParticleSystem::create(a::kStars);
    pendingPlayHearts_ = rt::ParticleSystem::create(a::kHearts);

    pendingRoot_ = rt::SceneFile::load(a::kFile);
    // This pointer and the node pointers taken through it stay valid after onEnter(), since moving
    // the unique_ptr hands over the tree without copying it.
    rt::Node* r = pendingRoot_.get();
    title_ = rt::SceneFile::node(r, a::kTitle);
    playButton_ = rt::SceneFile::node(r, a::kPlay);
    table_ = rt::SceneFile::node(r, a::kTable);
    moreFun_ = rt::SceneFile::node(r, a::kMoreFun);
    ball_ = rt::SceneFile::node(r, a::kBall);
    boat_ = rt::SceneFile::node(r, a::kBoat);
    helicopter1_ = rt::SceneFile::node(r, a::kHelicopter1);
    helicopter2_ = rt::SceneFile::node(r, a::kHelicopter2);
    moreFun_->setPositionX(240);

    rootTimeline_ = rt::SceneFile::loadTimeline(a::kFile);
    rootTimelineSpare_ = rt::SceneFile::loadTimeline(a::kFile);
    titleTimeline_ = rt::SceneFile::loadTimeline(a::kTitleFile);
    moreFunTimeline_ = rt::SceneFile::loadTimeline(a::kMoreFunFile);
    ballTimeline_ = rt::SceneFile::loadTimeline(a::kBallFile);
    boatTimeline_ = rt::SceneFile::loadTimeline(a::kBoatFile);
    playTimeline_ = rt::SceneFile::loadTimeline(a::kPlayFile);
    tableTimeline_ = rt::SceneFile::loadTimeline(a::kTableFile);
    // Both helicopters use the same file but need a timeline each, because each is bound to its
    // own node.
    helicopterTimeline1_ = rt::SceneFile::loadTimeline(a::kHelicopterFile);
    helicopterTimeline2_ = rt::SceneFile::loadTimeline(a::kHelicopterFile);

    bubbleBurst_ = rt::SceneFile::node<rt::ParticleSystem>(r, a::kBubbleBurst);
    bubbles_ = rt::SceneFile::node<rt::ParticleSystem>(r, a::kBubbles);
    // The bubbles stay off until the loop in onEnterTransitionDidFinish() restarts them in time
    // with the first girl.
    bubbleBurst_->stop();
    bubbles_->stop();

    for (int i = 0; i < kGirlCount; ++i) {
        girls_[i] = rt::SceneFile::node(r, a::kGirls[i]);
        girlTimelines_[i] = rt::SceneFile::loadTimeline(a::kGirlFiles[i]);
    }

    // A black band above the design area, for screens taller than it.
    rt::Sprite* band = addChild(rt::Sprite::create(a::kBlackBand), 20);
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10);
    band->setPosition(0, 640);

    settings.setBoolForKey(keys::kBannerAllowed, true);
    std::unique_ptr<mainAd> panel = mainAd::createmainAd(nullptr, this);
    settings.setBoolForKey(keys::kIsAdShowing, false);
    settings.setBoolForKey(keys::kIsOnMain, true);
    SendMessageWithParams("hideAd");
    setScaleY(1.0f);
    // The panel may be null, in which case the menu opens without it.
    if (panel) addChild(std::move(panel), 30);
    return true;
}

void MainMenu::onEnter() {
    // The cast gives null when the parent is not a scene; the edge is then left out and the rest
    // of the entry goes on.
    if (auto* scene = dynamic_cast<rt::Scene*>(getParent()); scene && scene->getPhysicsWorld()) {
        rt::Vec2 centre = edgeNode_->getPosition();
        // Steps back from the centre to the lower left corner: with a 960 x 840 edge, 480 - 480 =
        // 0 and 420 - 420 = 0.
        scene->getPhysicsWorld()->setEdgeBox(rt::Rect(centre.x - edgeSize_.width / 2,
                                                      centre.y - edgeSize_.height / 2, edgeSize_.width,
                                                      edgeSize_.height),
                                             3);
    }
    playbackGroundMusic(a::kMusic);

    // Moving the pointers out leaves them null, so a second entry skips this block and adds
    // nothing twice. The three are created and moved together, so testing one is enough.
    if (pendingFingerHearts_) {
        fingerHearts_ = addChild(std::move(pendingFingerHearts_), 6);
        stars_ = addChild(std::move(pendingStars_), 6);
        playHearts_ = addChild(std::move(pendingPlayHearts_), 6);
        fingerHearts_->setPosition(480, 320);
        stars_->setPosition(320, 440);
        // The play button can be asked for its position already, although its tree is added only
        // further down.
        playHearts_->setPosition(playButton_->getPositionX() + 60, playButton_->getPositionY() + 55);
        for (rt::ParticleSystem* p : {fingerHearts_, stars_, playHearts_})
            p->stop();
    }

    // The same guard as above: the tree is added and its timelines are bound on the first entry
    // only.
    if (pendingRoot_) {
        root_ = addChild(std::move(pendingRoot_), 0);
        rootTimeline_->startOn(root_);
        rootTimelineSpare_->startOn(root_);
        for (int i = 0; i < kGirlCount; ++i)
            girlTimelines_[i]->startOn(girls_[i]);

        addSoundButton(a::kSoundButton.x, a::kSoundButton.y, this);

        titleTimeline_->startOn(title_);
        moreFunTimeline_->startOn(moreFun_);
        ballTimeline_->startOn(ball_);
        boatTimeline_->startOn(boat_);
        playTimeline_->startOn(playButton_);
        tableTimeline_->startOn(table_);
        helicopterTimeline1_->startOn(helicopter1_);
        helicopterTimeline2_->startOn(helicopter2_);

        for (int i = 0; i < kGirlCount; ++i) {
            eyes_[i] = rt::SceneFile::node(girls_[i], a::kEyeLens);
            // Recorded before a touch can move the eyes; moveEyes() measures from this place and
            // onTouchEnded() returns them to it.
            eyeRest_[i] = eyes_[i]->getPosition();
        }
    }
    loadAd::onEnter();
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    playEffect(a::kWelcome, false);

    moreFunTimeline_->play(a::kMoreFunAnimation, true);
    playTimeline_->play(a::kPlayAnimation, true);
    tableTimeline_->play(a::kPlayAnimation, true);
    boatTimeline_->play(a::kMove, true);
    helicopterTimeline1_->play(a::kMove, true);
    helicopterTimeline2_->play(a::kMove, true);
    titleTimeline_->play(a::kTitleIn, false);

    rt::Timeline* ball = ballTimeline_.get();
    // The ball's animation is started afresh every 5 s instead of being looped, which fixes the
    // length of a round whatever the animation's own length.
    runAction(repeatForever(sequence(call([ball] { ball->play(a::kMove, false); }), wait(5.0))));

    rt::Timeline* girl1 = girlTimelines_[0].get();
    rt::ParticleSystem* burst = bubbleBurst_;
    rt::ParticleSystem* bubbles = bubbles_;
    // One round lasts 7.66 s: the girl starts at 0, burst and bubbles at 3.16, the bubbles stop at
    // 5.16 and the burst at 7.66. The waits are tied to her animation, so a change to it means
    // changing them too.
    runAction(repeatForever(sequence(
        call([girl1] { girl1->play(a::kBansari, false); }), wait(3.16), call([burst, bubbles] {
            burst->restart();
            bubbles->restart();
        }),
        wait(2.0), call([bubbles] { bubbles->stop(); }), wait(2.5), call([burst] { burst->stop(); }))));

    rt::Timeline* rootTimeline = rootTimeline_.get();
    // The two root animations take turns every 6 s, a round of 12 s.
    runAction(repeatForever(
        sequence(call([rootTimeline] { rootTimeline->play(a::kRootMove, false); }), wait(6.0),
                 call([rootTimeline] { rootTimeline->play(a::kRootMove1, false); }), wait(6.0))));

    rt::Timeline* girl2 = girlTimelines_[1].get();
    // A round of 15 s: 2 s of breathing, then 13 s that begin with the ring.
    runAction(repeatForever(sequence(call([girl2] { girl2->play(a::kBreathing, false); }), wait(2.0),
                                     call([girl2] { girl2->play(a::kRingMove, false); }), wait(13.0))));

    girlTimelines_[2]->play(a::kDhool, true);
}

// The target is in this layer's space, so callers convert the touch first.
void MainMenu::moveEyes(rt::Vec2 target) {
    for (int i = 0; i < kGirlCount; ++i)
        if (eyes_[i]) iMover(2.0f, eyes_[i], eyeRest_[i], target);
}

// Returning true keeps the touch, so the eyes follow its moves and go back when it ends. The store
// link does not return early: that touch is still checked against play and the title.
bool MainMenu::onTouchBegan(const rt::Touch& touch) {
    if (!isSceneTouchEnable()) return false;
    rt::Vec2 world = touch.getLocation();
    moveEyes(convertToNodeSpace(world));

    if (hits(moreFun_, world)) {
        stopAllEffect();
        playEffect(a::kClick, false);
        rt::UrlOpener::instance().openURL(storeSearchUrl());
    }
    if (hits(playButton_, world)) {
        playTouched();
        // The listeners are already gone at this point, so there is no point in claiming the
        // touch.
        return false;
    }
    if (hits(title_, world) && titleReady_) {
        // Further touches on the title are ignored until kTitleRest has passed; otherwise each
        // would restart its animation and sound. The last step sets the flag again and brings the
        // stars back.
        titleReady_ = false;
        stars_->stop();
        playEffect(a::kTitleSound, false);
        rt::Timeline* title = titleTimeline_.get();
        title_->runAction(
            sequence(call([title] { title->play(a::kTitleTouch, false); }), wait(kTitleRest), call([this] {
                         titleReady_ = true;
                         stars_->restart();
                     })));
    }
    return true;
}

// The listeners are removed and scene touch is switched off before the delay begins, so a second
// tap during the wait cannot start the sequence again.
void MainMenu::playTouched() {
    stopAllEffect();
    playEffect(a::kClick, false);
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    disableSceneTouch();
    playHearts_->restart();
    // The wait leaves the hearts time to show before the scene goes. The banner call, the settings
    // flag and the "showAd" message come before the change of scene because this layer is left
    // behind by it.
    playButton_->runAction(sequence(wait(kPlayDelay), call([this] {
                                        loadBannerAd(this);
                                        rt::Settings::instance().setBoolForKey(keys::kIsOnMain, false);
                                    }),
                                    call([] { SendMessageWithParams("showAd"); }), call([this] {
                                        // This also stops the sequence that is running this call,
                                        // so the change of scene stands in the same call: a step
                                        // after it would not be reached.
                                        stopAllActionsBelow(this);
                                        runScene(GamePlaySceneSelection::createScene());
                                    })));
}

void MainMenu::onTouchMoved(const rt::Touch& touch) {
    rt::Vec2 p = convertToNodeSpace(touch.getLocation());
    fingerHearts_->setPosition(p);
    moveEyes(p);
}

void MainMenu::onTouchEnded(const rt::Touch&) {
    fingerHearts_->stop();
    for (int i = 0; i < kGirlCount; ++i)
        if (eyes_[i]) {
            // An action still running on the eye could carry it off again, so it is stopped before
            // the eye is put back.
            eyes_[i]->stopAllActions();
            eyes_[i]->setPosition(eyeRest_[i]);
        }
    titleTimeline_->play(a::kTitleTouch, false);
}

// A cancelled touch gets no end call of its own, and without this the eyes would stay turned.
void MainMenu::onTouchCancelled(const rt::Touch& touch) {
    onTouchEnded(touch);
}
