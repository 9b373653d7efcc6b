// Menus of touchable items. A menu claims a touch that lands on one of its enabled, visible items, shows
// the item selected while the finger stays on it, and activates it when the finger is lifted there.
#pragma once

#include "input/EventListener.h"
#include "scene/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {

class EventDispatcher;

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;
    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the handler (when enabled).
    virtual void activate();
    // The item's rectangle in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    virtual void enabledChanged() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with pictures: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static std::unique_ptr<MenuItemSprite> create(std::unique_ptr<Node> normal,
                                                  std::unique_ptr<Node> selected, Callback cb,
                                                  std::unique_ptr<Node> disabled = nullptr);
    void setNormalImage(std::unique_ptr<Node> image);
    void setSelectedImage(std::unique_ptr<Node> image);
    void setDisabledImage(std::unique_ptr<Node> image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    void selected() override;
    void unselected() override;

protected:
    void enabledChanged() override { updateImages(); }

private:
    Node* replace(Node* old, std::unique_ptr<Node> image);
    void updateImages();
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// An item built from picture files.
class MenuItemImage : public MenuItemSprite {
public:
    static std::unique_ptr<MenuItemImage> create(std::string_view normal, std::string_view selected,
                                                 Callback cb, std::string_view disabled = {});
    void setNormalImage(std::string_view file) { MenuItemSprite::setNormalImage(Sprite::create(file)); }
    void setSelectedImage(std::string_view file) { MenuItemSprite::setSelectedImage(Sprite::create(file)); }
};

class Menu : public Node {
public:
    Menu();
    ~Menu() override;
    // A full-window menu at (0, 0) holding `items`; add more with addChild.
    static std::unique_ptr<Menu> create();
    template <class... I> static std::unique_ptr<Menu> createWithItems(std::unique_ptr<I>... items) {
        auto menu = create();
        (menu->addChild(std::move(items)), ...);
        return menu;
    }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch& touch);
    bool touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);

    std::shared_ptr<TouchListener> listener_;
    EventDispatcher* events_ = nullptr; // the one it was added to
    WeakRef<MenuItem> selected_;
    bool enabled_ = true;
    bool tracking_ = false;
};

} // namespace rt
