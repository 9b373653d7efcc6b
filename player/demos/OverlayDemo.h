// The overlays of an activity scene on a plain layer: the ad break when the scene is entered and the exit
// dialog on the back key. Started with `lumora --start OverlayDemo`; the game never goes there itself.
#pragma once

#include "base/loadAd.h"

#include <memory>

namespace rt {
class Menu;
}

class exitMenu;

class OverlayDemo : public loadAd {
public:
    static constexpr const char* kClassName = "OverlayDemo";
    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<OverlayDemo> create();

    bool init() override;
    void onEnter() override;

    rt::Menu* buttons() const { return menu_; }
    exitMenu* exitDialog() const { return exitDialog_; }

private:
    rt::Menu* menu_ = nullptr;
    exitMenu* exitDialog_ = nullptr;
};
