/*
 * Shows a loading bar until the files of one activity have arrived, then replaces itself with that
 * activity's scene. update reads the progress and decides when to leave, but it does so only after
 * onEnterTransitionDidFinish has set entered_.
 */
#include "frontend/PackLoading.h"

#include "base/LoadingScreen.h"
#include "catalog/SceneOrder.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "platform/AssetPacks.h"
#include "scene/ProgressBar.h"
#include "scene/Sprite.h"

std::unique_ptr<rt::Scene> PackLoading::createScene(std::string activityClass) {
    auto scene = rt::Scene::create();
    scene->setClassName(kClassName);
    auto layer = std::make_unique<PackLoading>(std::move(activityClass));
    rt::Sprite* screen = addLoadingScreenRoot(layer.get(), 0);
    layer->bar_ = addLoadingScreen(screen, rt::Director::instance().getVisibleSize()).bar;
    layer->scheduleUpdate();
    // Fills the bar once by hand, so the scene does not start with an unset bar. entered_ is still
    // false, so this call cannot change the scene.
    layer->update(0);
    rt::trace().emit("scene", {{"name", std::string(kClassName)},
                               {"phase", std::string("built")},
                               {"waits_for", layer->activity_}});
    scene->addChild(std::move(layer));
    return scene;
}

void PackLoading::onEnterTransitionDidFinish() {
    rt::Layer::onEnterTransitionDidFinish();
    entered_ = true;
}

void PackLoading::update(float) {
    const double arrived = rt::AssetPacks::instance().progress(activity_);
    bar_->setPercentage(static_cast<float>(100 * arrived));
    // The activity takes over once this scene is fully in: a change of scene waits for the last to end.
    if (arrived < 1.0 || !entered_ || leaving_) return;
    // Set before the change is asked for, so that an update during the 0.5 s fade does not ask
    // again.
    leaving_ = true;
    rt::Director::instance().replaceScene(sceneRegistry::create(activity_), 0.5);
}
