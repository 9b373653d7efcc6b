// The base of every scene class: the scene kit plus the sound helper, and the interstitial ad break that
// activity scenes start when they are entered.
//
// The ad break: loadInterAd(layer, menu) covers `layer` with a branded loading screen and a progress bar,
// asks the host for an interstitial ad, and takes the screen away again after the timing of the policy
// numbers "useCase", "load" and "show" (or when the host reports that the ad was closed). "isOnLoading"
// is true while the screen is up. Main thread only.
#pragma once

#include "base/Animations.h"
#include "base/Music.h"
#include "core/Geometry.h"
#include "core/WeakRef.h"

namespace rt {
class Menu;
class ParticleSystem;
class ProgressBar;
class Sprite;
} // namespace rt

class loadAd : public Animations, public Music {
public:
    static constexpr const char* kAdSelectors = "AdSelectors";
    // How long the bar waits before it starts filling, and the pause between a full bar and the close.
    static constexpr double kBarDelaySeconds = 1.0;
    static constexpr double kCloseDelaySeconds = 0.2;
    // Use case 3: the ad is shown after this long, and the screen closes the same time later.
    static constexpr double kQuickStepSeconds = 0.2;

    ~loadAd() override = default;

    // Remembers the layer that receives the loading screen (and whose vertical scale the banner logic
    // adjusts) and the scene's button menu (may be null), then starts the break. Scenes pass themselves as
    // `layer`: the host's replies are delivered to that layer.
    void loadInterAd(rt::Node* layer, rt::Menu* menu);
    // Builds the loading screen and starts the break.
    void showImage();
    // The host's "returnFromAD": logged only.
    void returnFromAD(rt::Node* node, const BridgeObject& params);
    // The host's "onCloseReturn": the interstitial was closed; the screen goes at once.
    void onCloseReturn(rt::Node* node, const BridgeObject& params);

    // The loading screen while it is up (null once closed).
    rt::Node* loadingScreen() const { return adRoot_.get(); }
    rt::ProgressBar* loadingBar() const { return progressBar_.get(); }

private:
    void startShowAdStep();
    void finishStep();
    void scaleStep(const char* message);
    void closeStep();

    rt::WeakRef<rt::Node> hostLayer_;
    rt::WeakRef<rt::Menu> hostMenu_;
    rt::WeakRef<rt::Node> adRoot_;
    rt::WeakRef<rt::Sprite> strip_;
    rt::WeakRef<rt::Sprite> textBox_;
    rt::WeakRef<rt::Sprite> pub_;
    rt::WeakRef<rt::Sprite> title_;
    rt::WeakRef<rt::ProgressBar> progressBar_;
    rt::WeakRef<rt::ParticleSystem> titleParticles_;
};
