// The level-up popup an activity puts on top of itself when it is finished: a board from
// "levelUpMenu.csb" with the activity's number, a congratulation sound, stars, and three buttons: home
// (the selection hub), replay (the same activity) and next (the following activity in play order; after
// the last activity of the table, the hub).
// It writes nothing to the settings store. Main thread only.
#pragma once

#include "base/Animations.h"
#include "base/Music.h"

#include <functional>
#include <memory>

namespace rt {
class Menu;
class ParticleSystem;
class Timeline;
class TouchListener;
} // namespace rt

class LevelUp : public Animations, public Music {
public:
    static constexpr const char* kClassName = "LevelUp";

    // The popup for the finished activity `number` (an activity number, from 1), or null when it cannot be
    // built. `menu`, when given, is disabled and hidden; `layer` is the activity layer the popup will be
    // added to.
    static std::unique_ptr<LevelUp> createLevelUp(rt::Menu* menu, rt::Node* layer, int number);
    static std::unique_ptr<LevelUp> create(rt::Menu* menu, rt::Node* layer, int number) {
        return createLevelUp(menu, layer, number);
    }
    LevelUp();
    ~LevelUp() override;

    using loadBanner::init; // the base layer's own step, which this one runs first
    virtual bool init(rt::Menu* menu, rt::Node* layer, int number);
    void onEnterTransitionDidFinish() override {}

    // Starts the entrance: the sound and "enter" now, the stars and the buttons from the next frame on.
    void showLevel();
    // Replaces the running scene by the activity with activity number `m` (1 to the number of activities);
    // anything else, or a number no registered activity has, changes nothing.
    void runSceneNumber(int m);

    // The buttons; never claims the touch, so it goes on to the layers below.
    bool onTouchBegan(rt::Vec2 location);

    bool isReady() const { return ready_; }
    int activityNumber() const { return number_; }
    rt::Node* board() const { return board_; }

private:
    // Removes every listener, then builds the target and replaces the running scene by it.
    void leaveTo(const std::function<std::unique_ptr<rt::Scene>()>& target);

    std::shared_ptr<rt::TouchListener> listener_;
    rt::Node* hostLayer_ = nullptr;
    rt::Node* refresh_ = nullptr;
    rt::Node* home_ = nullptr;
    rt::Node* next_ = nullptr;
    rt::Node* board_ = nullptr;
    int number_ = 0;
    rt::Node* root_ = nullptr;
    std::unique_ptr<rt::Timeline> timeline_;
    rt::ParticleSystem* stars_[3] = {};
    bool ready_ = false;
};
