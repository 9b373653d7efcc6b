// The scene kit: the global touch gate, action recipes, eye tracking, sparkles and scene replacement.
#pragma once

#include "base/Music.h"
#include "base/loadBanner.h"

#include <memory>

class Animations : public loadBanner {
public:
    // Opens the touch gate: every new scene, popup or dialog starts with touches allowed.
    Animations();
    ~Animations() override = default;

    // The touch gate is the settings key "touchState", shared by all scenes.
    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable() const;

    // Replaces the running scene by `scene` through a 0.5 s fade.
    void runScene(std::unique_ptr<rt::Scene> scene);
    void runWithInterScene(std::unique_ptr<rt::Scene> scene) { runScene(std::move(scene)); }

protected:
    Music animationsMusic_;
};
