// A touchable picture from a scene file. It claims a touch that goes down inside its rectangle (while it
// and its ancestors are visible and it is enabled) and reports the touch's down, moves and up or cancel
// to its handler. Main thread only.
#pragma once

#include "input/EventListener.h"
#include "scene/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

class Button : public Sprite {
public:
    enum class Phase { Down, Move, Up, Cancel };
    using Handler = std::function<void(Button* button, Phase phase, const Touch& touch)>;

    Button();
    ~Button() override;
    static std::unique_ptr<Button> create(std::string_view picture);

    // The handler may remove the button or replace the handler.
    void setTouchHandler(Handler handler) { handler_ = std::move(handler); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // True between a claimed down and its up or cancel.
    bool isPressed() const { return pressed_; }

    void onEnter() override;
    void onExit() override;

private:
    bool hit(const Touch& t) const;
    void report(Phase phase, const Touch& t);

    Handler handler_;
    std::shared_ptr<TouchListener> listener_;
    EventDispatcher* events_ = nullptr; // the one it was added to
    bool enabled_ = true;
    bool pressed_ = false;
};

} // namespace rt
