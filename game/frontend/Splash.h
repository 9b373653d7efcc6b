// The splash: the maker's animated logo with its sound. Building it resets the promotion state and starts
// the promotion requests; 5 s later the requests still open are dropped, and 1 s after that the main menu
// fades in.
#pragma once

#include "base/loadAd.h"

#include <memory>

namespace rt {
class ParticleSystem;
class Timeline;
} // namespace rt

class Splash : public loadAd {
public:
    static constexpr const char* kClassName = "Splash";
    static constexpr double kRequestsSeconds = 5.0; // from being built until open requests are dropped
    static constexpr double kLeaveDelay = 1.0;      // from then until the main menu is asked for

    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<Splash> create();
    Splash();
    ~Splash() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Starts the change to the main menu; at most once per splash.
    void loadNextScene();
    bool isLeaving() const { return leaving_; }

private:
    rt::Node* logoRoot_ = nullptr;
    std::unique_ptr<rt::Timeline> logoTimeline_;
    rt::ParticleSystem* podium_ = nullptr;
    rt::ParticleSystem* candy_ = nullptr;
    bool leaving_ = false;
};
