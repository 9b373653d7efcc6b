/*
 * Runs the map on which the child picks an activity. init() loads the scene file and binds a
 * timeline to each moving part, but the activity buttons get their handlers only in wakeUp(),
 * after the entry transition and the zoom. A touch then has to pass the checks in
 * activityTouched(), which locks the hub with picked_ and replaces the scene. A button's index in
 * the asset list is also the scene number used to find its activity. The layer owns the timelines,
 * while the nodes they drive belong to the scene tree.
 */
#include "frontend/GamePlaySceneSelection.h"

#include "promotion/exitMenu.h"

#include "action/Actions.h"
#include "base/SceneFactory.h"
#include "catalog/SceneOrder.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
#include "frontend/MainMenu.h"
#include "frontend/SelectionAssets.h"
#include "input/EventDispatcher.h"
#include "platform/Settings.h"
#include "render/TextureCache.h"
#include "scene/Button.h"
#include "scene/Menu.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = selectionAssets;

namespace {

// Binds a fresh timeline to a node that already exists, so one file such as kPigeonFile can drive
// many nodes independently. The caller owns the result and must keep it for as long as an action
// holds a bare pointer to it.
std::unique_ptr<rt::Timeline> timelineOn(std::string_view file, rt::Node* node) {
    auto timeline = rt::SceneFile::loadTimeline(file);
    timeline->startOn(node);
    return timeline;
}

// The followers of each flock start flapping one after the other.
constexpr double kFirstFollowerDelay = 0.15;
constexpr double kFollowerStep = 0.1;
constexpr double kNumberPause = 2.66;

} // namespace

GamePlaySceneSelection::GamePlaySceneSelection() = default;
GamePlaySceneSelection::~GamePlaySceneSelection() = default;

std::unique_ptr<rt::Scene> GamePlaySceneSelection::createScene() {
    return createSceneWithLayer<GamePlaySceneSelection>();
}

std::unique_ptr<GamePlaySceneSelection> GamePlaySceneSelection::create() {
    return createLayer<GamePlaySceneSelection>();
}

bool GamePlaySceneSelection::init() {
    if (!loadAd::init()) return false;
    // Textures that nothing uses any more go before the map loads its own, which keeps the memory
    // peak lower.
    rt::TextureCache::instance().removeUnusedTextures();
    picked_ = false;
    pickedIndex_ = 0;

    auto handler = [this](rt::MenuItem* sender) { eventHandler(sender); };
    auto home = rt::MenuItemImage::create(a::kHome, a::kHome, handler);
    home->setPosition(a::kHomeButton.x, a::kHomeButton.y);
    home->setName("home");
    // The bare pointer is taken before std::move() hands the item to the menu; eventHandler()
    // later compares the sender with it.
    homeButton_ = home.get();
    auto next = rt::MenuItemImage::create(a::kNext, a::kNext, handler);
    next->setPosition(880, 60);
    next->setVisible(false);
    nextButton_ = next.get();

    addSoundButton(a::kSoundButton.x, a::kSoundButton.y, this);

    auto menu = rt::Menu::createWithItems(std::move(home), std::move(next));
    menu->setPosition(0, 0);
    buttonMenu_ = addChild(std::move(menu), 4);

    root_ = addChild(rt::SceneFile::load(a::kFile), 1);
    sceneTimeline_ = timelineOn(a::kFile, root_);

    hand_ = rt::SceneFile::node(root_, a::kHand);
    // The flag can only show the hand here; the first pick clears it, so a later visit finds it
    // false unless something sets it again.
    if (rt::Settings::instance().getBoolForKey(keys::kIsHandAppear, false)) hand_->setVisible(true);
    shakeNode(hand_, 0, 6, 0.3f);

    for (int g = 0; g < 2; ++g) {
        pigeonGroups_[g] = rt::SceneFile::node(root_, a::kPigeonGroups[g]);
        pigeonGroupTimelines_[g] = timelineOn(a::kPigeonGroupFiles[g], pigeonGroups_[g]);
        pigeonGroupTimelines_[g]->play(a::kIdle, true);
    }
    for (int g = 0; g < 2; ++g) {
        // Each flock takes five slots, leader first: flock 0 starts at 0 and flock 1 at 5. With 10
        // slots in all, kFollowers may be at most 4.
        const int first = g * 5;
        rt::Node* leader = rt::SceneFile::node(pigeonGroups_[g], a::kPigeonLeader);
        pigeons_[first] = leader;
        pigeonTimelines_[first] = timelineOn(a::kPigeonFile, leader);
        pigeonTimelines_[first]->play(a::kFly, true);
        double delay = kFirstFollowerDelay;
        // The delay grows with each follower: 0.15 s for the first, 0.25 s for the second, 0.35 s
        // for the third.
        for (int k = 1; k <= a::kFollowers; ++k, delay += kFollowerStep) {
            rt::Node* pigeon = rt::SceneFile::node(leader, a::kFollowerPigeons[k - 1]);
            pigeons_[first + k] = pigeon;
            pigeonTimelines_[first + k] = timelineOn(a::kPigeonFile, pigeon);
            rt::Timeline* timeline = pigeonTimelines_[first + k].get();
            runAction(sequence(wait(delay), call([timeline] { timeline->play(a::kFly, true); })));
        }
    }

    for (int i = 0; i < a::kCloudCount; ++i) {
        clouds_[i] = rt::SceneFile::node(root_, a::kClouds[i]);
        cloudTimelines_[i] = timelineOn(a::kCloudFile, clouds_[i]);
    }
    for (int i = 0; i < a::kFrogCount; ++i) {
        frogs_[i] = rt::SceneFile::node(root_, a::kFrogs[i]);
        frogTimelines_[i] = timelineOn(a::kFrogFile, frogs_[i]);
    }
    numbers_.assign(a::kBoards.size(), nullptr);
    // resize() and not assign(), because a unique_ptr cannot be copied into the new slots.
    numberTimelines_.resize(a::kBoards.size());
    buttonPositions_.assign(a::kButtons.size(), {});
    for (size_t i = 0; i < a::kBoards.size(); ++i) {
        numbers_[i] = rt::SceneFile::node(root_, a::kBoards[i]);
        numberTimelines_[i] = timelineOn(a::kBoardFiles[i], numbers_[i]);
    }

    // Without a dialog exitLayer_ stays null and the hub still opens.
    if (auto exit = exitMenu::createExitMenu(nullptr, this)) exitLayer_ = addChild(std::move(exit), 100);

    // A black band above the design area, for screens taller than it.
    rt::Sprite* band = addChild(rt::Sprite::create(a::kBlackBand), 20);
    // Anchored at its lower left corner, the band grows upwards from y = 640 and covers nothing
    // below it.
    band->setAnchorPoint({0, 0});
    band->setScale(9.8f, 10);
    band->setPosition(0, 640);
    return true;
}

void GamePlaySceneSelection::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    stopAllEffect();
    rt::Timeline* scene = sceneTimeline_.get();
    // The waits add up to 1.0 + 2.0 = 3 s before wakeUp() makes the buttons live.
    root_->runAction(sequence(wait(kZoomDelay), call([scene] { scene->play(a::kZoom, false); }),
                              wait(kZoomSeconds), call([this] { wakeUp(); })));
}

void GamePlaySceneSelection::wakeUp() {
    for (int i = 0; i < a::kCloudCount; ++i) {
        rt::Timeline* cloud = cloudTimelines_[i].get();
        clouds_[i]->runAction(sequence(wait(i / 2), call([cloud] { cloud->play(a::kCloudMove, true); })));
    }
    for (int i = 0; i < a::kFrogCount; ++i) {
        rt::Timeline* frog = frogTimelines_[i].get();
        frogs_[i]->runAction(sequence(wait(0), call([frog] { frog->play(a::kJump, true); })));
    }
    for (size_t i = 0; i < numbers_.size(); ++i) {
        rt::Timeline* number = numberTimelines_[i].get();
        numbers_[i]->runAction(repeatForever(sequence(
            wait(i / 2), call([number] { number->play(a::kNumberMove, false); }), wait(kNumberPause))));
    }
    wireActivityButtons();
    sceneTimeline_->play(a::kNumbers, true);
}

// Until this has run, buttonPosition() gives only the default values that init() filled in.
void GamePlaySceneSelection::wireActivityButtons() {
    for (int i = 0; i < static_cast<int>(a::kButtons.size()); ++i) {
        auto* button = rt::SceneFile::node<rt::Button>(root_, a::kButtons[i]);
        buttonPositions_[i] = button->getPosition();
        // The index is captured by value, so each handler keeps its own button's number after the
        // loop has moved on.
        button->setTouchHandler(
            [this, i](rt::Button*, rt::Button::Phase phase, const rt::Touch&) { activityTouched(i, phase); });
    }
}

void GamePlaySceneSelection::activityTouched(int i, rt::Button::Phase phase) {
    pickedIndex_ = i;
    if (picked_ || !isSceneTouchEnable()) return;
    // An activity that does not exist yet is refused here (said once per touch), before anything of the
    // hub is switched off, so the hub stays usable.
    if (!sceneRegistry::has(activityClass(i))) {
        // Called only for the line it logs. The handler also hears the other phases of a touch,
        // hence the test for Down.
        if (phase == rt::Button::Phase::Down) createActivityScene(i);
        return;
    }
    rt::log("touch is working");
    // From here a second touch is turned away at the top of this method, and the menu no longer
    // takes the home button.
    picked_ = true;
    buttonMenu_->setEnabled(false);
    rt::log("position x = %f, y = %f", buttonPositions_[i].x, buttonPositions_[i].y);
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    playEffect(a::kClick, false);
    // The change of scene is left to an action, so this touch handler can return before the new
    // scene is built.
    runAction(sequence(call([this] {
        rt::Settings& settings = rt::Settings::instance();
        if (settings.getBoolForKey(keys::kIsHandAppear, false)) {
            hand_->stopAllActions();
            hand_->setOpacity(0);
            hand_->setVisible(false);
            hand_->setScale(0);
            // Clearing the flag keeps the hand away when the child comes back to the hub.
            settings.setBoolForKey(keys::kIsHandAppear, false);
        }
        runScene(createActivityScene(pickedIndex_));
    })));
}

void GamePlaySceneSelection::eventHandler(rt::MenuItem* sender) {
    stopAllActions();
    stopAllEffect();
    if (sender != homeButton_) return;
    homeButton_->setEnabled(false);
    playEffect(a::kClick, false);
    // The listeners must go before createScene(): MainMenu::init() registers its own with the same
    // dispatcher, and removing them afterwards would leave the menu deaf.
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    runScene(MainMenu::createScene());
}
