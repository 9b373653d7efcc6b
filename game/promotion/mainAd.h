// The main menu's promotion panel: a full-screen promotion picture that links to the store, a thumbnail of
// new apps that cycles through the downloaded sheet and links to the store, a privacy notice with a link
// to the privacy page, and the panel's own copy of the exit dialog. Without promotion data the panel shows
// the privacy notice.
//
// The main menu adds it at z-order 30. Touches are ignored for the first 2 seconds. Main thread only.
#pragma once

#include "promotion/exitMenu.h"

#include <functional>
#include <string>
#include <vector>

class mainAd : public exitMenu {
public:
    static constexpr const char* kClassName = "mainAd";
    static constexpr double kReadySeconds = 2.0;
    static constexpr double kGateOpenSeconds = 1.0;
    // Delay of the panel's opening animation, and of the gate after the privacy link.
    static constexpr double kOpeningDelaySeconds = 0.1;
    static constexpr double kLinkGateSeconds = 0.2;
    static constexpr double kThumbSeconds = 0.7;
    static constexpr uint8_t kPictureUpOpacity = 251;

    static std::unique_ptr<mainAd> createmainAd(rt::Menu* menu, rt::Node* layer);
    static std::unique_ptr<mainAd> create(rt::Menu* menu, rt::Node* layer);
    mainAd();
    ~mainAd() override;

    using exitMenu::init;
    bool init(rt::Menu* menu, rt::Node* layer) override;

    // --- State, for the main menu and the tests -----------------------------------------------------------
    bool isReady() const { return ready_; }
    rt::Node* panel() const { return panelRoot_; }
    rt::Timeline* panelTimeline() const { return panelTimeline_.get(); }
    int thumbIndex() const { return thumbIndex_; }
    bool startRulesParsed() const { return startParsed_; }
    bool switchA() const { return switchA_; }
    bool switchB() const { return switchB_; }
    const std::vector<std::string>& newAppIds() const { return newAppIds_; }

protected:
    void onBackKey() override;
    bool touchBegan(rt::Vec2 world) override;
    void dismissDialog() override;

private:
    void playPanel(std::string_view animation);
    // No start rules: the privacy notice slides in.
    void runDefault();
    // The start rules as stored: the thumbnail, the picture and the opening by the two switches.
    void applyStartRules();
    void showThumbCell();
    // "privacyBtn" hidden when switch A is off and switch B on, shown otherwise.
    void applyPrivacyButtonRule();
    // The promotion picture goes; the store page of its app opens when `openStore`.
    void dismissPicture(bool openStore);
    void closePrivacyPanel();
    // After `seconds` the menu below takes touches again and the host's menu is back; `between` runs in
    // between.
    void reopenAfter(double seconds, std::function<void()> between = {});
    // The touch tests in their order; returns whether one acted.
    bool handleTouch(rt::Vec2 world);
    void setAdShowing(bool on);
    bool isAdShowing() const;
    // The downloaded promotion picture is applied and faded in.
    bool pictureUp() const;
    // The point lies on the applied promotion picture while it shows, or on the privacy notice wherever
    // it is.
    bool onShownOverlay(rt::Vec2 world) const;

    int thumbCell_ = 150;
    int thumbIndex_ = 0;
    bool ready_ = false;
    bool proDownloaded_ = false;
    bool thumbDownloaded_ = false;
    bool pictureApplied_ = false;
    bool startParsed_ = false;
    bool switchA_ = false;
    bool switchB_ = true;
    bool firstBack_ = false;
    bool privacyIn_ = true;
    std::vector<std::string> newAppIds_;
    std::string promotionAppId_;

    rt::Node* panelRoot_ = nullptr;
    std::unique_ptr<rt::Timeline> panelTimeline_;
    rt::Sprite* ad_ = nullptr;
    rt::Node* adCross_ = nullptr;
    rt::Sprite* newImg_ = nullptr;
    rt::Node* newAppImages_ = nullptr;
    rt::Node* privacyBtn_ = nullptr;
    rt::Node* modal_ = nullptr;
    rt::Node* modalCross_ = nullptr;
    rt::Node* modalLink_ = nullptr;
    rt::Node* modalOk_ = nullptr;
};
