/*
 * Turns touches on a sprite into phases reported to one handler. The listener is created on the
 * first onEnter() and reused on later ones; its callbacks set pressed_ and then call report(). A
 * touch is claimed only if hit() accepts it.
 */
#include "scene/Button.h"

#include "input/EventDispatcher.h"
#include "scene/Scene.h"

namespace rt {

Button::Button() = default;

Button::~Button() {
    if (listener_ && events_) events_->removeEventListener(listener_);
}

std::unique_ptr<Button> Button::create(std::string_view picture) {
    auto button = std::make_unique<Button>();
    button->showPicture(picture);
    return button;
}

void Button::onEnter() {
    Sprite::onEnter();
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](const Touch& t) {
            if (!hit(t)) return false;
            // pressed_ changes before the report, so the handler sees the new state, and no member
            // is touched afterwards in case the handler removes the button.
            pressed_ = true;
            report(Phase::Down, t);
            return true;
        };
        listener_->onTouchMoved = [this](const Touch& t) { report(Phase::Move, t); };
        listener_->onTouchEnded = [this](const Touch& t) {
            pressed_ = false;
            report(Phase::Up, t);
        };
        listener_->onTouchCancelled = [this](const Touch& t) {
            pressed_ = false;
            report(Phase::Cancel, t);
        };
    }
    events_ = eventDispatcherOf(this);
    if (events_) events_->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Button::onExit() {
    // Leaving the scene clears the press without reporting a Cancel to the handler.
    pressed_ = false;
    Sprite::onExit();
}

bool Button::hit(const Touch& t) const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Size size = getContentSize();
    // The touch is converted into the button's own space, where its rectangle starts at (0, 0).
    Vec2 local = convertToNodeSpace(t.location);
    return Rect{{0, 0}, size}.containsPoint(local);
}

void Button::report(Phase phase, const Touch& t) {
    if (handler_) {
        Handler h = handler_; // keeps the handler alive if it replaces itself
        h(this, phase, t);
    }
}

} // namespace rt
