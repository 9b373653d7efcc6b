#include "frontend/Policy.h"

#include "app/SettingsKeys.h"
#include "base/SceneFactory.h"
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
    // The hand-over to the splash comes with the splash itself; until then the launch scene stays.
}
