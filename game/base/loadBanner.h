// The bottom of every scene layer's class tree: a full-window layer that can squeeze a layer vertically
// while a banner ad is shown, so that the banner does not cover the scene.
#pragma once

#include "bridge/BridgeObject.h"
#include "scene/Scene.h"

class loadBanner : public rt::Layer {
public:
    ~loadBanner() override = default;
    // Second construction step of the scene classes; false means the object is discarded.
    virtual bool init() { return true; }

    // Registered for the host's banner reply; does nothing (the bridge itself stores the height).
    void returnFromBanner(rt::Node* node, const BridgeObject& params);
    // Vertical scale back to 1.
    void stretchBack(rt::Node* layer);
    // Asks the host for a banner ("loadAdMobBanner") and registers for its reply, target: the banner layer.
    void setScale();
    // With a known banner height ("scaleY"): shows the banner and squeezes `layer` from the top by the
    // banner's height. Without one: requests a banner when "bannerAllowed", else nothing.
    void setSceneScale(rt::Node* layer);
    // Requests a banner or applies the scaling, whichever applies.
    void loadBannerAd(rt::Node* layer);

    rt::Node* bannerLayer() const { return bannerLayer_; }

protected:
    // The layer the banner scaling adjusts; null until a banner is requested.
    rt::Node* bannerLayer_ = nullptr;
};
