// The wait for an activity whose pictures and sounds have not arrived yet (the browser fetches them while
// the child plays): the ad break's loading screen, its bar filled as far as the activity's files have
// come, and the activity itself as soon as they are all there. Frames go on meanwhile; touches and the back
// key do nothing. Where every file is there from the start (the desktop, the device), it is never shown.
#pragma once

#include "scene/Scene.h"

#include <memory>
#include <string>

namespace rt {
class ProgressBar;
}

class PackLoading : public rt::Layer {
public:
    static constexpr const char* kClassName = "PackLoading";
    // The scene that waits for the files of `activityClass` (its pack), then replaces itself by it.
    static std::unique_ptr<rt::Scene> createScene(std::string activityClass);

    explicit PackLoading(std::string activityClass) : activity_(std::move(activityClass)) {}
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    const std::string& activity() const { return activity_; }

private:
    std::string activity_;
    rt::ProgressBar* bar_ = nullptr;
    bool entered_ = false;
    bool leaving_ = false;
};
