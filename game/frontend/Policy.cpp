/*
 * Builds the launch scene, which frees unused textures and writes the launch settings, then hands
 * over to the splash after a short wait.
 */
#include "frontend/Policy.h"

#include "action/Actions.h"
#include "base/SceneFactory.h"
#include "catalog/SettingsKeys.h"
#include "director/Director.h"
#include "frontend/Splash.h"
#include "input/EventDispatcher.h"
#include "render/TextureCache.h"

std::unique_ptr<rt::Scene> Policy::createScene() {
    return createSceneWithLayer<Policy>();
}

std::unique_ptr<Policy> Policy::create() {
    return createLayer<Policy>();
}

bool Policy::init() {
    if (!loadAd::init()) return false;
    rt::TextureCache::instance().removeUnusedTextures();
    writeLaunchValues();
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    using namespace rt::actions;
    runAction(sequence(wait(kHandOverDelay), call([this] {
                           // Must come before Splash::createScene, or it would also remove
                           // listeners that are registered while the splash is built.
                           rt::Director::instance().eventDispatcher().removeAllEventListeners();
                           runScene(Splash::createScene());
                       })));
}
