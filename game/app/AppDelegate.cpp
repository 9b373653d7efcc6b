/*
 * Sets up the game at launch, picks the first scene, and stops or restarts the animation as the
 * app leaves or returns to the foreground. The start-up hook builds the one delegate. A start
 * scene has to be set before launching finishes, because it is read only there.
 */
#include "app/AppDelegate.h"

#include "app/SceneRegistry.h"
#include "bridge/NDKHelper.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "director/Director.h"
#include "frontend/Policy.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "scene/Scene.h"

#include <memory>

namespace {
std::string startScene;
}

void AppDelegate::setStartScene(const std::string& className) {
    startScene = className;
}

bool AppDelegate::applicationDidFinishLaunching() {
    rt::Director& director = rt::Director::instance();
    if (!director.hasView()) director.createView("thisGame");
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 30);
    director.setDesignResolution({960, 640});

    NDKHelper::installHostReceiver();

    rt::FileUtils& files = rt::FileUtils::instance();
    for (const char* path : kResourceSearchPaths)
        files.addSearchPath(path);

    // Built even when a start scene is chosen, so an unknown class name still leaves a scene to
    // run; a chosen scene replaces and destroys this one.
    std::unique_ptr<rt::Scene> first = Policy::createScene();
    rt::Settings& settings = rt::Settings::instance();
    settings.setBoolForKey(keys::kIsAdLoaded, false);
    settings.setBoolForKey(keys::kIsHandAppear, true);

    if (!startScene.empty()) {
        if (auto chosen = sceneRegistry::create(startScene))
            first = std::move(chosen);
        else
            rt::log("no scene class named %s; starting with the launch scene", startScene.c_str());
    }
    director.runWithScene(std::move(first));
    return true;
}

// Settings are flushed here because a mobile system may end a background app without further
// notice.
void AppDelegate::applicationDidEnterBackground() {
    rt::Director::instance().stopAnimation();
    rt::Settings::instance().flush();
}

void AppDelegate::applicationWillEnterForeground() {
    rt::Director::instance().startAnimation();
}

void lumoraStartupHook() {
    static std::unique_ptr<AppDelegate> delegate;
    rt::logTagged("main", "native module loaded");
    if (!delegate) delegate = std::make_unique<AppDelegate>();
}
