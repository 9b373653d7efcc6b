#include "frontend/LevelUp.h"

#include "action/Actions.h"
#include "catalog/SceneOrder.h"
#include "core/Log.h"
#include "director/Director.h"
#include "frontend/LevelUpAssets.h"
#include "input/EventDispatcher.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <cstdlib>

using namespace rt::actions;

LevelUp::LevelUp() = default;

LevelUp::~LevelUp() {
    hostLayer_ = nullptr;
}

std::unique_ptr<LevelUp> LevelUp::createLevelUp(rt::Menu* menu, rt::Node* layer, int number) {
    auto popup = std::make_unique<LevelUp>();
    if (!popup->init(menu, layer, number)) return nullptr;
    return popup;
}

bool LevelUp::init(rt::Menu* menu, rt::Node* layer, int number) {
    if (!Animations::init()) return false;
    namespace a = levelUpAssets;
    hostLayer_ = layer;
    number_ = number;

    listener_ = rt::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](const rt::Touch& t) { return onTouchBegan(t.getLocation()); };
    rt::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);

    ready_ = false;
    root_ = addChild(rt::SceneFile::load(a::kFile), 15);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    root_->setPosition(480, 320);
    root_->setAnchorPoint({0.5f, 0.5f});
    root_->setScale(1.0f);
    root_->setGlobalZOrder(10);

    timeline_ = rt::SceneFile::loadTimeline(a::kFile);
    timeline_->startOn(root_);

    board_ = rt::SceneFile::node(root_, a::kBoard);
    home_ = rt::SceneFile::node(root_, a::kHome);
    next_ = rt::SceneFile::node(root_, a::kNext);
    refresh_ = rt::SceneFile::node(root_, a::kRefresh);

    auto* levelNo = rt::SceneFile::node<rt::Sprite>(root_, a::kLevelNumber);
    levelNo->setTexture(a::kNumbers.name(number));
    rt::Node* caption = rt::SceneFile::node(root_, a::kCaption);
    for (rt::Node* n : {static_cast<rt::Node*>(levelNo), caption})
        n->setPositionY(n->getPositionY() - 50);

    for (int i = 0; i < 3; ++i) {
        stars_[i] = rt::SceneFile::node<rt::ParticleSystem>(root_, a::kStars[i]);
        stars_[i]->stop();
    }
    return true;
}

void LevelUp::showLevel() {
    namespace a = levelUpAssets;
    // Each "next frame" is a fresh action: an action started from inside another one steps from the
    // following frame on, which keeps the buttons dead for the frame the board appears in.
    runAction(call([this] {
        playEffect(a::kCongratulation, false);
        timeline_->play(a::kEnter, false);
        runAction(call([this] {
            ready_ = true;
            const int s = 1 + static_cast<int>(lrand48() % 2);
            timeline_->play(a::kStarAnimations[s - 1], false);
            runAction(call([this, s] {
                stars_[0]->restart();
                if (s == 2) runAction(call([this] { stars_[1]->restart(); }));
            }));
        }));
    }));
}

bool LevelUp::onTouchBegan(rt::Vec2 location) {
    if (!ready_) return false;
    const rt::Vec2 p = board_->convertToNodeSpace(location);
    playEffect(levelUpAssets::kClick, false);
    // The hub is reached by name, so the popup does not depend on its code.
    const auto hub = [] { return sceneRegistry::create(kHubClass); };
    if (home_->getBoundingBox().containsPoint(p)) {
        leaveTo(hub);
    } else if (refresh_->getBoundingBox().containsPoint(p)) {
        runSceneNumber(number_);
    } else if (next_->getBoundingBox().containsPoint(p)) {
        // After the last activity of the table comes the hub, as from that activity's own next button.
        if (number_ == sceneCount()) {
            leaveTo(hub);
        } else {
            runSceneNumber(number_ + 1);
        }
    }
    return false;
}

void LevelUp::runSceneNumber(int m) {
    if (m < 1 || m > sceneCount()) return;
    const int scene = sceneNumberOf(m);
    // A number no registered activity has leaves the child here, with the popup still working.
    if (!isActivityBuilt(scene)) {
        createActivityScene(scene); // says so in the log
        return;
    }
    leaveTo([scene] { return createActivityScene(scene); });
}

void LevelUp::leaveTo(const std::function<std::unique_ptr<rt::Scene>()>& target) {
    // The listeners go before the target is built: building it registers the new scene's own.
    rt::Director::instance().eventDispatcher().removeAllEventListeners();
    runScene(target());
}
