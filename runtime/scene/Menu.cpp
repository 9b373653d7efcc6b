/*
 * Implements menus whose items are picked by touch, and the picture items that show their state. A
 * Menu has one listener for its items: touchBegan() picks an item and sets tracking_, touchMoved()
 * shifts the selection, and touchEnded() activates what is selected then. Picture items keep up to
 * three child nodes and choose among them in updateImages() whenever an image or the selection
 * changes.
 */
#include "scene/Menu.h"

#include "input/EventDispatcher.h"
#include "scene/Scene.h"
#include "scene/View.h"

namespace rt {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    enabledChanged();
}

void MenuItem::activate() {
    // Enabled is checked again here because an item can be disabled between the press and the
    // release.
    if (enabled_ && callback_) callback_(this);
}

// --- Picture items ----------------------------------------------------------------------------------------

std::unique_ptr<MenuItemSprite> MenuItemSprite::create(std::unique_ptr<Node> normal,
                                                       std::unique_ptr<Node> selected, Callback cb,
                                                       std::unique_ptr<Node> disabled) {
    auto item = std::make_unique<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(cb));
    return item;
}

// Swaps one state's child node and returns the pointer to remember for it. A null image just
// removes the old one. Anchor and position are zeroed so that the images of an item line up at its
// corner.
Node* MenuItemSprite::replace(Node* old, std::unique_ptr<Node> image) {
    if (old) old->removeFromParent();
    if (!image) return nullptr;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    return addChild(std::move(image));
}

void MenuItemSprite::setNormalImage(std::unique_ptr<Node> image) {
    normal_ = replace(normal_, std::move(image));
    // The item's size follows the normal image alone; removing that image leaves the last size in
    // place.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(std::unique_ptr<Node> image) {
    selected_ = replace(selected_, std::move(image));
    updateImages();
}

void MenuItemSprite::setDisabledImage(std::unique_ptr<Node> image) {
    disabled_ = replace(disabled_, std::move(image));
    updateImages();
}

void MenuItemSprite::updateImages() {
    // A state counts only if it has an image, so an item without a selected or disabled picture
    // goes on showing the normal one. When both count, disabled wins: pressed and off gives just
    // the disabled image.
    bool pressed = isSelected() && selected_;
    bool off = !isEnabled() && disabled_;
    if (normal_) normal_->setVisible(!pressed && !off);
    if (selected_) selected_->setVisible(pressed && !off);
    if (disabled_) disabled_->setVisible(off);
}

void MenuItemSprite::selected() {
    // The base class goes first, since updateImages() reads isSelected().
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(std::string_view normal, std::string_view selected,
                                                     Callback cb, std::string_view disabled) {
    auto item = std::make_unique<MenuItemImage>();
    item->MenuItemSprite::setNormalImage(Sprite::create(normal));
    item->MenuItemSprite::setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(cb));
    return item;
}

// --- Menu -------------------------------------------------------------------------------------------------

Menu::Menu() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(View::current().design);
}

Menu::~Menu() {
    if (listener_ && events_) events_->removeEventListener(listener_);
}

std::unique_ptr<Menu> Menu::create() {
    return std::make_unique<Menu>();
}

void Menu::onEnter() {
    Node::onEnter();
    if (!listener_) {
        listener_ = TouchListener::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](const Touch& t) { return touchBegan(t); };
        listener_->onTouchMoved = [this](const Touch& t) { touchMoved(t); };
        listener_->onTouchEnded = [this](const Touch& t) { touchEnded(t); };
        listener_->onTouchCancelled = [this](const Touch& t) { touchCancelled(t); };
    }
    events_ = eventDispatcherOf(this);
    if (events_) events_->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // An item still held down is unselected without being activated, and tracking_ is cleared so
    // that the menu can take a touch when it enters again.
    if (MenuItem* item = selected_.get()) item->unselected();
    selected_ = nullptr;
    tracking_ = false;
    Node::onExit();
}

MenuItem* Menu::itemForTouch(const Touch& touch) {
    Vec2 local = convertToNodeSpace(touch.location);
    const auto& children = getChildren();
    // Children are tried from last to first, so where two items overlap, the later one gets the
    // touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    // While one touch is tracked a second is refused, so two fingers cannot both drive selected_.
    if (tracking_ || !isVisible() || !enabled_) return false;
    for (Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(t);
    if (!item) return false;
    selected_ = item;
    item->selected();
    tracking_ = true;
    return true;
}

// The selection follows the finger: down on A, slide to B and release activates B, while releasing
// outside the items activates nothing. Disabled and hidden items are passed over by
// itemForTouch().
void Menu::touchMoved(const Touch& t) {
    MenuItem* now = itemForTouch(t);
    MenuItem* before = selected_.get();
    if (now == before) return;
    if (before) before->unselected();
    selected_ = now;
    if (now) now->selected();
}

void Menu::touchEnded(const Touch& t) {
    tracking_ = false;
    MenuItem* item = selected_.get();
    // The menu's state is reset and the item unselected before activate(), because the callback
    // may run code that changes or removes the menu; no member of the menu is used after it.
    selected_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(const Touch&) {
    tracking_ = false;
    if (MenuItem* item = selected_.get()) item->unselected();
    selected_ = nullptr;
}

} // namespace rt
