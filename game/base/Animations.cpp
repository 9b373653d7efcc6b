#include "base/Animations.h"

#include "app/SettingsKeys.h"
#include "platform/Director.h"
#include "platform/Settings.h"

Animations::Animations() {
    enableSceneTouch();
}

void Animations::enableSceneTouch() {
    rt::Settings::instance().setBoolForKey(keys::kTouchState, true);
}

void Animations::disableSceneTouch() {
    rt::Settings::instance().setBoolForKey(keys::kTouchState, false);
}

bool Animations::isSceneTouchEnable() const {
    return rt::Settings::instance().getBoolForKey(keys::kTouchState, true);
}

void Animations::runScene(std::unique_ptr<rt::Scene> scene) {
    rt::Director::instance().replaceScene(std::move(scene), 0.5);
}
