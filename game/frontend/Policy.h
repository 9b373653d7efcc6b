// The launch scene: shows nothing, takes no touches; building it writes the launch values of the settings
// store, and a moment after it is entered it hands over to the splash.
#pragma once

#include "base/loadAd.h"

#include <memory>

class Policy : public loadAd {
public:
    static constexpr const char* kClassName = "Policy";
    // From the end of the entry transition to the hand-over.
    static constexpr double kHandOverDelay = 0.1;
    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<Policy> create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
};
