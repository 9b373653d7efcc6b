// The exit dialog that the back key opens in the activity scenes and the selection hub: "yes" ends the
// game, "no" closes the dialog. With promotion data (the exit picture sheet downloaded) it also shows two
// app icons from the sheet and a rate-us button, each opening a store page. While it is open the host's
// banner is hidden, the scene's touch gate is closed and the scene's button menu is disabled.
//
// The caller adds the layer on top of its scene (z-order 100). Touches are ignored for the first 3 seconds.
// Main thread only.
#pragma once

#include "base/loadAd.h"
#include "promotion/PromotionRules.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace rt {
class KeyboardListener;
class Menu;
class Sprite;
class Timeline;
class TouchListener;
} // namespace rt

class exitMenu : public loadAd {
public:
    static constexpr const char* kClassName = "exitMenu";
    // Touches are ignored this long after set-up.
    static constexpr double kWaitSeconds = 3.0;
    // The touch gate reopens this long after the dialog closes.
    static constexpr double kGateDelaySeconds = 0.5;
    // The exit picture sheet: 2 x 2 icons of this size.
    static constexpr float kIconCell = 200;
    static constexpr int kKeyPriority = 3;

    // `menu`: the scene's button menu (may be null); `layer`: the scene layer the banner logic squeezes.
    static std::unique_ptr<exitMenu> createExitMenu(rt::Menu* menu, rt::Node* layer);
    static std::unique_ptr<exitMenu> create(rt::Menu* menu, rt::Node* layer);
    ~exitMenu() override;

    using loadAd::init;
    virtual bool init(rt::Menu* menu, rt::Node* layer);
    void exitEventHandler() {}

    // --- State, for the scenes and the tests --------------------------------------------------------------
    bool isOpen() const { return open_; }
    bool isWaiting() const { return waiting_; }
    // The dialog's scene-file root (null until it is built) and its timeline.
    rt::Node* dialog() const { return dialogRoot_; }
    rt::Timeline* dialogTimeline() const { return dialogTimeline_.get(); }
    bool hasIcons() const { return icons_[0] != nullptr; }
    int iconRow() const { return iconRow_; }
    const ExitRules& exitRules() const { return exitRules_; }

protected:
    enum class DialogButton { None, No, RateUs, LeftIcon, RightIcon, Yes };

    // Builds "exitMenu.csb" (promotion false) or "exitMenuLand.csb" from the stored exit rules, and starts
    // listening to the back key.
    void buildDialog(bool promotion);
    // Picks the icon row at random and shows its two cells.
    void pickIconRow();
    // The dialog button under a point in world space, tested in "text" space in the order no, rate-us,
    // left icon, right icon, yes.
    DialogButton dialogButtonAt(rt::Vec2 world) const;
    // Acts on a dialog button; false for None.
    bool pressDialogButton(DialogButton button);
    // Closes the dialog after one of its buttons was used.
    virtual void dismissDialog();
    // Marks the dialog closed and restores the banner; the gate reopens kGateDelaySeconds later.
    void closeDialog();
    // Runs `fn` when the closing animation is over (kGateDelaySeconds from now); a dialog change that
    // arrived meanwhile is made then.
    void afterClosing(std::function<void()> fn);
    // The promotion dialog can be built: the exit sheet is on disk and the stored exit rules name four
    // package ids.
    bool promotionDialogPossible() const;
    // Replaces the dialog by the promotion or the default one, when it is not that already; while the
    // dialog is open or closing, once it has closed.
    void rebuildDialog(bool promotion);
    void playDialog(std::string_view animation);

    virtual void onBackKey();
    // Touch down at a world point: returns whether the touch is claimed (kept from the scene below).
    virtual bool touchBegan(rt::Vec2 world);
    void installTouchListener();

    void setHostMenuEnabled(bool on);
    rt::Node* hostLayer() const { return layer_.get(); }
    // Runs `fn` `seconds` from now, as an action of this layer (so not after the layer is gone).
    void later(double seconds, std::function<void()> fn);

    rt::WeakRef<rt::Menu> menu_;
    rt::WeakRef<rt::Node> layer_;
    bool onMain_ = false;
    bool onLoading_ = false;
    bool exitSheetReady_ = false;
    bool open_ = false;
    bool closing_ = false;
    bool waiting_ = false;
    std::optional<bool> pendingDialog_;
    int iconRow_ = 0;
    ExitRules exitRules_;

private:
    void installKeyListener();

    std::shared_ptr<rt::TouchListener> touchListener_;
    std::shared_ptr<rt::KeyboardListener> keyListener_;
    rt::Node* dialogRoot_ = nullptr;
    std::unique_ptr<rt::Timeline> dialogTimeline_;
    rt::Node* text_ = nullptr;
    rt::Node* no_ = nullptr;
    rt::Node* yes_ = nullptr;
    rt::Node* rateUs_ = nullptr;
    rt::Sprite* icons_[2] = {nullptr, nullptr};
};
