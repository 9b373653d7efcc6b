/*
 * Plays the interstitial break as a chain of timed steps. loadInterAd stores the layer and menu,
 * showImage puts up the screen and requests the ad, and queued actions then run startShowAdStep,
 * finishStep, scaleStep and closeStep. The host's close report ends the break through
 * onCloseReturn, possibly before the timers do. The steps share weak references to the nodes, and
 * the isOnLoading setting, raised at the start, is lowered by finishStep or onCloseReturn.
 */
#include "base/loadAd.h"

#include "action/Actions.h"
#include "base/LoadingScreen.h"
#include "bridge/NDKHelper.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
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
    rt::Sprite* screen = addLoadingScreenRoot(layer, 9);
    adRoot_ = screen;
    if (rt::Menu* menu = hostMenu_.get()) menu->setEnabled(false);

    rt::Settings::instance().setBoolForKey(keys::kIsOnLoading, true);
    SendMessageWithParams("hideAd");
    // Undoes an earlier banner squeeze while the loading screen is up; scaleStep or onCloseReturn
    // applies the banner scaling again through setSceneScale.
    layer->setScaleY(1.0f);

    const LoadingScreenParts parts = addLoadingScreen(screen, rt::Director::instance().getVisibleSize());
    textBox_ = parts.textBox;
    pub_ = parts.pub;
    title_ = parts.title;
    strip_ = parts.strip;
    progressBar_ = parts.bar;
    titleParticles_ = parts.particles;
    rt::ProgressBar* progress = parts.bar;

    // Clears what an earlier break registered. HandleMessage serves the first handler with a
    // matching name, so a leftover entry could take the reply meant for this layer.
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
        // With the defaults load 5 and show 1, the ad is shown at 1 + 1 = 2 s, the bar is full at
        // 1 + 5 = 6 s and the screen closes at 6.2 s. This sequence runs on the bar, which is
        // where onCloseReturn stops it.
        progress->runAction(sequence(wait(kBarDelaySeconds), progressTo(load, 100),
                                     call([this] { finishStep(); }),
                                     call([this] { scaleStep("i am back form hell"); }),
                                     wait(kCloseDelaySeconds), call([this] { closeStep(); })));
        layer->runAction(sequence(wait(show + 1.0), call([this] { startShowAdStep(); })));
    } else if (useCase == 3) {
        // Runs on the layer, so stopping the bar does not end it: after an early close report the
        // remaining steps still run, and closeStep then finds no screen.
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

// From here the group answers onCloseReturn and no longer returnFromAD. The handler is registered
// before the message goes out, so a prompt reply finds it.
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
    // Both the timers and the host's report can lead here, so a second call must find nothing to
    // remove; the weak reference also covers a screen destroyed with its scene.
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
    // Stops the pending finish, scale and close steps of use cases 1 and 2, whose work is done
    // directly below.
    if (rt::ProgressBar* bar = progressBar_.get()) bar->stopAllActions();
    setSceneScale(hostLayer_.get());
    rt::Settings::instance().setBoolForKey(keys::kIsOnLoading, false);
    closeStep();
}
