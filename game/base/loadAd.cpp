#include "base/loadAd.h"

#include "action/Actions.h"
#include "base/AdBreakAssets.h"
#include "bridge/NDKHelper.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "platform/Director.h"
#include "platform/Settings.h"
#include "scene/Menu.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressBar.h"
#include "scene/Sprite.h"

#include <string>

namespace {

const char* const kReturnFromAD = "returnFromAD";
const char* const kOnCloseReturn = "onCloseReturn";

BridgeObject interstitialParams() {
    return BridgeObject::Dictionary{{"bundleid", "loadADMob"}};
}

} // namespace

using namespace rt::actions;

void loadAd::loadInterAd(rt::Node* layer, rt::Menu* menu) {
    hostLayer_ = layer;
    hostMenu_ = menu;
    showImage();
}

void loadAd::showImage() {
    rt::Node* layer = hostLayer_.get();
    if (!layer) return;
    const rt::Size visible = rt::Director::instance().getVisibleSize();
    const float vw = visible.width, vh = visible.height;

    auto root = rt::Sprite::create(adBreakAssets::kBackground);
    root->setPosition(0, 0);
    root->setAnchorPoint({0, 0});
    rt::Sprite* screen = layer->addChild(std::move(root), 9);
    adRoot_ = screen;
    if (rt::Menu* menu = hostMenu_.get()) menu->setEnabled(false);

    stripPosition_ = {vw / 2, vh / 2 - vh * 34 / 100};
    textBoxPosition_ = {vw / 2, vh / 2 + vh * 13 / 100};

    rt::Settings::instance().setBoolForKey(keys::kIsOnLoading, true);
    SendMessageWithParams("hideAd");
    layer->setScaleY(1.0f);

    auto background = rt::Sprite::create(adBreakAssets::kBackground);
    background->setPosition(vw / 2, vh / 2);
    if (vw < vh) background->setRotation(90);
    screen->addChild(std::move(background), 1);

    auto textBox = rt::Sprite::create(adBreakAssets::kTextBox);
    textBox->setPosition(textBoxPosition_);
    rt::Sprite* box = screen->addChild(std::move(textBox), 2);
    textBox_ = box;
    const double w = box->getContentSize().width, h = box->getContentSize().height;
    pubPosition_ = {static_cast<float>(w / 2), static_cast<float>(h / 2 + h * 25.7 / 100)};
    titlePosition_ = {static_cast<float>(w / 2), static_cast<float>(h / 2 - h * 3.7 / 100)};
    auto pub = rt::Sprite::create(adBreakAssets::kPub);
    pub->setPosition(pubPosition_);
    pub_ = box->addChild(std::move(pub), 2);
    auto title = rt::Sprite::create(adBreakAssets::kTitle);
    title->setPosition(titlePosition_);
    rt::Sprite* titleSprite = box->addChild(std::move(title), 2);
    title_ = titleSprite;

    auto strip = rt::Sprite::create(adBreakAssets::kStrip);
    strip->setPosition(stripPosition_);
    strip_ = screen->addChild(std::move(strip), 3);
    auto bar = rt::ProgressBar::create(adBreakAssets::kBar);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(stripPosition_);
    rt::ProgressBar* progress = screen->addChild(std::move(bar), 2);
    progressBar_ = progress;

    auto particles = rt::ParticleSystem::create(adBreakAssets::kTitleParticles);
    particles->setPosition(textBoxPosition_);
    rt::ParticleSystem* effect = screen->addChild(std::move(particles), 2);
    effect->restart();
    titleParticles_ = effect;

    titleSprite->runAction(repeatForever(sequence(moveBy(1, {0, 10}), moveBy(1, {0, -10}))));
    titleSprite->runAction(repeatForever(sequence(moveBy(2.1, {5, 0}), moveBy(2.1, {-5, 0}))));

    NDKHelper::RemoveSelectorsInGroup(kAdSelectors);
    NDKHelper::AddSelector(kAdSelectors, kReturnFromAD, &loadAd::returnFromAD, layer);
    SendMessageWithParams("requestAdMobInterstitial", interstitialParams());

    rt::Settings& settings = rt::Settings::instance();
    const int useCase = settings.getIntegerForKey(keys::kUseCase, 2);
    const int load = settings.getIntegerForKey(keys::kLoad, 5);
    const int show = settings.getIntegerForKey(keys::kShow, 1);

    // The closures point into this object; they run as actions of the loading screen or of the host layer,
    // which scenes make this object itself, so they end with it.
    if (useCase == 1 || useCase == 2) {
        progress->runAction(sequence(wait(kBarDelaySeconds), progressTo(load, 100),
                                     call([this] { finishStep(); }),
                                     call([this] { scaleStep("i am back form hell"); }),
                                     wait(kCloseDelaySeconds), call([this] { closeStep(); })));
        layer->runAction(sequence(wait(show + 1.0), call([this] { startShowAdStep(); })));
    } else if (useCase == 3) {
        layer->runAction(sequence(wait(kQuickStepSeconds), call([this] { startShowAdStep(); }),
                                  wait(kQuickStepSeconds), call([this] {
                                      finishStep();
                                      scaleStep("i am back form another hell");
                                      closeStep();
                                  })));
    } else {
        // Any other use case starts no timer: the screen stays until the host reports "onCloseReturn" or
        // the scene goes. Nothing else would listen for that report, so it is listened for here.
        NDKHelper::AddSelector(kAdSelectors, kOnCloseReturn, &loadAd::onCloseReturn, layer);
    }
}

void loadAd::startShowAdStep() {
    NDKHelper::RemoveSelectorsInGroup(kAdSelectors);
    NDKHelper::AddSelector(kAdSelectors, kOnCloseReturn, &loadAd::onCloseReturn, hostLayer_.get());
    SendMessageWithParams("loadAdMobInterstitial", interstitialParams());
}

void loadAd::finishStep() {
    rt::Settings::instance().setBoolForKey(keys::kIsOnLoading, false);
    SendMessageWithParams("showAd");
}

void loadAd::scaleStep(const char* message) {
    setSceneScale(hostLayer_.get());
    rt::log("%s", message);
}

void loadAd::closeStep() {
    if (rt::Node* screen = adRoot_.get(); screen && screen->getParent()) {
        screen->stopAllActions();
        screen->removeFromParent();
    }
    adRoot_ = nullptr;
    if (rt::Menu* menu = hostMenu_.get()) menu->setEnabled(true);
}

void loadAd::returnFromAD(rt::Node*, const BridgeObject&) {
    rt::log("i am called returnFromAD");
}

void loadAd::onCloseReturn(rt::Node*, const BridgeObject&) {
    rt::log("i am called onCloseReturn");
    if (rt::ProgressBar* bar = progressBar_.get()) bar->stopAllActions();
    setSceneScale(hostLayer_.get());
    rt::Settings::instance().setBoolForKey(keys::kIsOnLoading, false);
    closeStep();
}
