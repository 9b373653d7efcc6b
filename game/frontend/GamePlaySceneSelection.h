// The activity selection hub: a playground map with a numbered board and a button for each activity of the
// table, two flocks of pigeons, clouds and frogs, a pointing hand on the first visit of a run, a home
// button back to the main menu and the sound button. The activity buttons come alive 3 s after the entry
// transition; touching one starts that activity.
#pragma once

#include "base/loadAd.h"
#include "core/Geometry.h"
#include "scene/Button.h"

#include <array>
#include <memory>
#include <vector>

namespace rt {
class Menu;
class MenuItem;
class MenuItemImage;
class Timeline;
} // namespace rt

class GamePlaySceneSelection : public loadAd {
public:
    static constexpr const char* kClassName = "GamePlaySceneSelection";
    // From the end of the entry transition until the buttons are live: the wait, the zoom, the wait.
    static constexpr double kZoomDelay = 1.0;
    static constexpr double kZoomSeconds = 2.0;
    static constexpr int kPigeonCount = 10;

    static std::unique_ptr<rt::Scene> createScene();
    static std::unique_ptr<GamePlaySceneSelection> create();
    GamePlaySceneSelection();
    ~GamePlaySceneSelection() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;

    // Activation handler of the home and next buttons.
    void eventHandler(rt::MenuItem* sender);

    bool isPicked() const { return picked_; }
    int pickedIndex() const { return pickedIndex_; }
    rt::Vec2 buttonPosition(int i) const { return buttonPositions_[i]; }

private:
    // After the zoom: clouds, frogs and number boards start, and the activity buttons come alive.
    void wakeUp();
    void wireActivityButtons();
    void activityTouched(int i, rt::Button::Phase phase);

    rt::MenuItemImage* homeButton_ = nullptr;
    rt::MenuItemImage* nextButton_ = nullptr;
    rt::Menu* buttonMenu_ = nullptr;
    rt::Node* root_ = nullptr;
    rt::Node* hand_ = nullptr;
    rt::Node* exitLayer_ = nullptr; // the back key's exit dialog
    std::unique_ptr<rt::Timeline> sceneTimeline_;
    std::array<rt::Node*, 2> pigeonGroups_{};
    std::array<std::unique_ptr<rt::Timeline>, 2> pigeonGroupTimelines_;
    std::array<rt::Node*, kPigeonCount> pigeons_{};
    std::array<std::unique_ptr<rt::Timeline>, kPigeonCount> pigeonTimelines_;
    std::array<rt::Node*, 3> clouds_{};
    std::array<std::unique_ptr<rt::Timeline>, 3> cloudTimelines_;
    std::array<rt::Node*, 2> frogs_{};
    std::array<std::unique_ptr<rt::Timeline>, 2> frogTimelines_;
    // One board and one button per activity.
    std::vector<rt::Node*> numbers_;
    std::vector<std::unique_ptr<rt::Timeline>> numberTimelines_;
    std::vector<rt::Vec2> buttonPositions_;
    bool picked_ = false;
    int pickedIndex_ = 0;
};
