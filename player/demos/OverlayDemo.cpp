/*
 * Sets up a layer with one button, then on entering asks for the ad break and adds the exit
 * dialog; both are handed the menu that init() makes.
 */
#include "demos/OverlayDemo.h"

#include "activities/frame/FrameAssets.h"
#include "base/SceneFactory.h"
#include "frontend/MainMenuAssets.h"
#include "promotion/exitMenu.h"
#include "scene/Menu.h"

std::unique_ptr<rt::Scene> OverlayDemo::createScene() {
    return createSceneWithLayer<OverlayDemo>();
}

std::unique_ptr<OverlayDemo> OverlayDemo::create() {
    return createLayer<OverlayDemo>();
}

bool OverlayDemo::init() {
    if (!loadAd::init()) return false;
    // One button, so that the menu's disabling and enabling can be seen and tried.
    auto home = rt::MenuItemImage::create(
        std::string(frameAssets::kHome), std::string(frameAssets::kHome),
        [this](rt::MenuItem*) { playEffect(std::string(mainMenuAssets::kClick), false); });
    home->setPosition(60, 580);
    menu_ = addChild(rt::Menu::createWithItems(std::move(home)), 5);
    return true;
}

void OverlayDemo::onEnter() {
    loadAd::onEnter();
    // Entering again with the dialog in place adds neither overlay twice. If no dialog was made,
    // the pointer stays null and the next entry tries both again.
    if (exitDialog_) return;
    loadInterAd(this, menu_);
    if (auto dialog = exitMenu::createExitMenu(menu_, this)) exitDialog_ = addChild(std::move(dialog), 100);
}
