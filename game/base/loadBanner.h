// The bottom of every scene layer's class tree: a full-window layer that can squeeze itself vertically
// while a banner ad is shown.
#pragma once

#include "scene/Scene.h"

class loadBanner : public rt::Layer {
public:
    ~loadBanner() override = default;
    // Second construction step of the scene classes; false means the object is discarded.
    virtual bool init() { return true; }

protected:
    // The layer the banner scaling adjusts; null until a banner is requested.
    rt::Node* bannerLayer_ = nullptr;
};
