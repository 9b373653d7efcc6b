/*
 * Loads the main menu's promotion panel, fills it from stored rules and downloaded pictures, and
 * routes touches and the back key through it. Set-up either goes straight to the default notice or
 * asks for the rules first and then applies the stored ones; both paths may start an opening
 * animation. What a touch or the back key dismisses is played out by an animation, after which
 * reopenAfter opens the touch gate and enables the host menu again. Whether an ad is showing is
 * kept in Settings, while open_ is shared with the inherited exit dialog code.
 */
#include "promotion/mainAd.h"

#include "action/Actions.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "core/Log.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionAssets.h"
#include "promotion/StoreLink.h"
#include "scene/Menu.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = mainAdAssets;

namespace {

// A bounding box is in the parent's space, so the world point is converted through the parent, not
// the node. Visibility is not tested here; callers that need it check it themselves. A null or
// detached node is never hit.
bool hits(const rt::Node* node, rt::Vec2 world) {
    if (!node || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

// Stored rules or picture paths equal to this literal text are treated as having no data.
const char* const kNull = "NULL";

} // namespace

// Defined here rather than in the header because destroying a unique_ptr<rt::Timeline> needs the
// complete type, and exitMenu.h only forward-declares it.
mainAd::mainAd() = default;
mainAd::~mainAd() = default;

std::unique_ptr<mainAd> mainAd::createmainAd(rt::Menu* menu, rt::Node* layer) {
    return create(menu, layer);
}

// Returns null when init fails; the unique_ptr then destroys the partly set-up panel.
std::unique_ptr<mainAd> mainAd::create(rt::Menu* menu, rt::Node* layer) {
    auto panel = std::make_unique<mainAd>();
    if (!panel->init(menu, layer)) return nullptr;
    return panel;
}

// Calls loadAd::init directly, not the two-argument init of exitMenu, so the inherited menu,
// layer, flags and exit rules, the touch listener and the exit dialog all have to be set up here.
bool mainAd::init(rt::Menu* menu, rt::Node* layer) {
    if (!loadAd::init()) return false;
    menu_ = menu;
    layer_ = layer;
    newAppIds_.clear();
    promotionAppId_.clear();
    exitRules_ = {};
    thumbCell_ = 150;
    rt::Settings& settings = rt::Settings::instance();
    onMain_ = settings.getBoolForKey(keys::kIsOnMain);
    proDownloaded_ = settings.getBoolForKey(keys::kDownloadAdImageComplete);
    thumbDownloaded_ = settings.getBoolForKey(keys::kDownloadThumbImageComplete);
    exitSheetReady_ = settings.getBoolForKey(keys::kDownloadExitImageComplete);

    installTouchListener();
    // The timers are 2 seconds for the panel and 1 second for the gate, so in between a touch can
    // pass to the menu below unless touchBegan claims it for something on show.
    later(kReadySeconds, [this] { ready_ = true; });
    later(kGateOpenSeconds, [this] { enableSceneTouch(); });

    const std::string file(a::kFile);
    auto root = rt::SceneFile::load(file);
    root->setPosition(480, 320);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setGlobalZOrder(20);
    // The node tree belongs to this layer from here on. The pointers looked up below do not own
    // their nodes and are valid only as long as this tree is.
    panelRoot_ = addChild(std::move(root));
    panelTimeline_ = rt::SceneFile::loadTimeline(file);
    panelTimeline_->startOn(panelRoot_);
    panelTimeline_->gotoFrameAndPause(0);
    ad_ = rt::SceneFile::node<rt::Sprite>(panelRoot_, a::kAd);
    adCross_ = rt::SceneFile::node(panelRoot_, a::kAdCross);
    newImg_ = rt::SceneFile::node<rt::Sprite>(panelRoot_, a::kNewImg);
    newAppImages_ = rt::SceneFile::node(panelRoot_, a::kNewAppImages);
    privacyBtn_ = rt::SceneFile::node(panelRoot_, a::kPrivacyBtn);
    modal_ = rt::SceneFile::node(panelRoot_, a::kModal);
    modalCross_ = rt::SceneFile::node(panelRoot_, a::kModalCross);
    modalLink_ = rt::SceneFile::node(panelRoot_, a::kModalLink);
    modalOk_ = rt::SceneFile::node(panelRoot_, a::kModalOk);
    // The opacity is cleared along with the visibility because onBackKey judges the picture by
    // opacity alone: with only thumbnails downloaded, an opaque picture node would make the back
    // key dismiss it.
    if (!proDownloaded_) {
        ad_->setVisible(false);
        ad_->setOpacity(0);
    }
    if (!thumbDownloaded_) {
        newImg_->setVisible(false);
        newImg_->setOpacity(0);
    }

    if (settings.getStringForKey(keys::kRulesMetaResponce) == kNull) {
        runDefault();
    } else {
        rt::HttpRequest request = Promotion::instance()->startRulesRequest();
        // The callback captures a raw this, and the answer may come after the panel is gone, so
        // the request carries the layer's alive token.
        request.guard = aliveToken();
        request.onResponse = [this](const rt::HttpResponse& response) {
            // The response body is not read here. A 200 only decides that the rules already in
            // Settings are applied.
            if (response.succeeded && response.status == 200)
                applyStartRules();
            else
                runDefault();
        };
        Promotion::instance()->sendDocumentRequest(std::move(request));
    }

    // Does not depend on the answer to the rules request: the choice of dialog rests on the exit
    // data already stored.
    buildDialog(promotionDialogPossible());
    return true;
}

void mainAd::playPanel(std::string_view animation) {
    panelTimeline_->play(animation, false);
}

void mainAd::setAdShowing(bool on) {
    rt::Settings::instance().setBoolForKey(keys::kIsAdShowing, on);
}

bool mainAd::isAdShowing() const {
    return rt::Settings::instance().getBoolForKey(keys::kIsAdShowing);
}

// Sets the ad-showing flag before the notice slides in, which keeps the thumbnail from reacting to
// taps meanwhile. The host layer goes back to full height.
void mainAd::runDefault() {
    privacyBtn_->setVisible(false);
    enableSceneTouch();
    if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
    setAdShowing(true);
    later(kOpeningDelaySeconds, [this] { playPanel(a::kPolicyInComing); });
}

void mainAd::applyStartRules() {
    rt::Settings& settings = rt::Settings::instance();
    // The stored text is the one the downloaded pictures belong to.
    StartRules rules = readStartRules(settings.getStringForKey(keys::kRulesMetaResponce));
    switchA_ = rules.switchA;
    switchB_ = rules.switchB;
    newAppIds_ = rules.newAppIds;
    promotionAppId_ = rules.promotionAppId;
    startParsed_ = true;

    const std::string thumbSheet = settings.getStringForKey(keys::kNewImagePath);
    // The thumbnail needs both the download flag and a real path; otherwise it stays as init left
    // it and no cycling starts.
    if (thumbDownloaded_ && thumbSheet != kNull) {
        newImg_->setTexture(thumbSheet);
        thumbIndex_ = 0;
        showThumbCell();
        newImg_->setVisible(true);
        newImg_->setOpacity(255);
        newAppImages_->setPosition(75.9f, 85.76f);
        newAppImages_->setVisible(true);
        newAppImages_->setOpacity(255);
        // Steps 0, 1, 2, 3 and back to 0, so one round of the sheet takes 4 x 0.7 = 2.8 seconds.
        newImg_->runAction(repeatForever(sequence(wait(kThumbSeconds), call([this] {
                                                      thumbIndex_ = thumbIndex_ >= 3 ? 0 : thumbIndex_ + 1;
                                                      showThumbCell();
                                                  }))));
    }

    const std::string picture = settings.getStringForKey(keys::kAdImagePath);
    pictureApplied_ = proDownloaded_ && picture != kNull;
    if (pictureApplied_) {
        ad_->setTexture(picture);
        enableSceneTouch();
    }
    std::string_view opening;
    // A off, B on: the privacy notice opens and its button is hidden. A off, B off: the picture
    // opens, button hidden. A on, B off: the picture opens, button shown. With both on, opening
    // stays empty and nothing is played.
    if (!switchA_) {
        privacyBtn_->setVisible(false);
        opening = switchB_ ? a::kPolicyInComing : a::kAdIncoming;
    } else if (!switchB_) {
        privacyBtn_->setVisible(true);
        opening = a::kAdIncoming;
    }
    // Without the picture nothing opens, and nothing is said to be showing.
    if (pictureApplied_ && !opening.empty()) {
        setAdShowing(true);
        later(kOpeningDelaySeconds, [this, opening] { playPanel(opening); });
    }
}

// The threshold is 251 of 255, so the picture counts as up slightly before its fade-in is
// complete, and stops counting soon after a fade-out begins.
bool mainAd::pictureUp() const {
    return pictureApplied_ && ad_->isVisible() && ad_->getOpacity() >= kPictureUpOpacity;
}

bool mainAd::onShownOverlay(rt::Vec2 world) const {
    // The picture keeps what lands on it as soon as it shows at all, fading in or out.
    const bool pictureShows = pictureApplied_ && ad_->isVisible() && ad_->getOpacity() > 0;
    return (pictureShows && hits(ad_, world)) || hits(modal_, world);
}

void mainAd::showThumbCell() {
    // Cells 0..3: top-left, top-right, bottom-left, bottom-right of the sheet.
    const float cell = static_cast<float>(thumbCell_);
    // The integer division picks the row: index 3 gives x = 1 * 150 and y = 1 * 150, index 2 gives
    // x = 0 and y = 150.
    const float x = (thumbIndex_ % 2) * cell, y = (thumbIndex_ / 2) * cell;
    newImg_->setTextureRect({{x, y}, {cell, cell}});
}

void mainAd::applyPrivacyButtonRule() {
    privacyBtn_->setVisible(!(!switchA_ && switchB_));
}

void mainAd::dismissPicture(bool openStore) {
    disableSceneTouch();
    playPanel(a::kAdOutGoing);
    // The store page opens only once the delay has passed, and the ad-showing flag is cleared
    // last, so the thumbnail stays inactive until then.
    reopenAfter(kGateDelaySeconds, [this, openStore] {
        open_ = false;
        if (openStore) openStorePage(promotionAppId_);
        setAdShowing(false);
    });
}

// The order is fixed: gate first, then the caller's step, then the host's menu. It runs through
// later, so nothing happens if the layer goes away before the time is up.
void mainAd::reopenAfter(double seconds, std::function<void()> between) {
    later(seconds, [this, between = std::move(between)] {
        enableSceneTouch();
        if (between) between();
        setHostMenuEnabled(true);
    });
}

void mainAd::closePrivacyPanel() {
    disableSceneTouch();
    applyPrivacyButtonRule();
    modalLink_->setVisible(false);
    playPanel(a::kPolicyOutGoing);
    reopenAfter(kGateDelaySeconds, [this] { setAdShowing(false); });
}

// Before ready_ is set handleTouch is not called at all, so no button acts, but touches on an
// overlay are still kept from the menu.
bool mainAd::touchBegan(rt::Vec2 world) {
    if (ready_ && handleTouch(world)) return true;
    // A touch the panel did not use reaches the menu below, unless it lands on what the panel shows: the
    // exit dialog, the promotion picture or the privacy notice (also before the panel is ready).
    return open_ || onShownOverlay(world);
}

bool mainAd::handleTouch(rt::Vec2 world) {
    const bool pictureIn = pictureUp();
    // The cross is tested in the picture's own space, as its child, and before the picture itself:
    // it lies on the picture, and the next test would open the store instead of just closing.
    if (pictureIn && ad_->getParent() &&
        adCross_->getBoundingBox().containsPoint(ad_->convertToNodeSpace(world))) {
        dismissPicture(false);
        return true;
    }
    if (pictureIn && hits(ad_, world)) {
        dismissPicture(true);
        return true;
    }
    if (!open_) {
        if (hits(newImg_, world) && newImg_->isVisible() && !isAdShowing()) {
            disableSceneTouch();
            // The sheet has four cells but the rules may name fewer apps. With three ids, a tap on
            // cell 3 only logs, though the gate still closes and reopens.
            if (thumbIndex_ < static_cast<int>(newAppIds_.size()))
                openStorePage(newAppIds_[thumbIndex_]);
            else
                rt::log("new apps: no app id for thumbnail %d", thumbIndex_);
            reopenAfter(kGateDelaySeconds);
            return true;
        }
        if (hits(privacyBtn_, world) && privacyBtn_->isVisible()) {
            disableSceneTouch();
            privacyBtn_->setVisible(false);
            modalLink_->setVisible(true);
            playPanel(a::kPolicyInComing);
            setAdShowing(true);
            reopenAfter(kGateDelaySeconds);
            return true;
        }
        // A hidden privacy button stands for an open notice, since opening the notice hides it.
        // Without this check the cross and OK could act on a notice that is not up.
        if ((hits(modalCross_, world) || hits(modalOk_, world)) && !privacyBtn_->isVisible()) {
            closePrivacyPanel();
            return true;
        }
        // Hiding the link first makes it a one-time tap: it does not act again until the privacy
        // button shows it once more.
        if (hits(modalLink_, world) && !privacyBtn_->isVisible() && modalLink_->isVisible()) {
            modalLink_->setVisible(false);
            rt::log("current opacity = %d", static_cast<int>(modalLink_->getOpacity()));
            disableSceneTouch();
            rt::log("me clicked");
            Promotion::instance()->openPrivacyPage();
            playPanel(a::kPolicyOutGoing);
            applyPrivacyButtonRule();
            reopenAfter(kLinkGateSeconds);
            return true;
        }
    }
    // The exit dialog's buttons act only while it is open, not while it slides away.
    return open_ && pressDialogButton(dialogButtonAt(world));
}

// Sends "hideAd" in every case, while closing by the back key does so only on the main menu or
// while loading. The gate was already shut when the dialog opened, so only the reopening is
// scheduled.
void mainAd::dismissDialog() {
    open_ = false;
    onLoading_ = rt::Settings::instance().getBoolForKey(keys::kIsOnLoading);
    SendMessageWithParams("hideAd");
    if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
    playDialog(exitMenuAssets::kOut);
    reopenAfter(kGateDelaySeconds);
}

// One press does one thing, tried in order: dismiss the picture, close the notice, then open or
// close the exit dialog.
void mainAd::onBackKey() {
    const bool neitherPicture = !proDownloaded_ && !thumbDownloaded_;
    if (ad_->getOpacity() >= kPictureUpOpacity && !neitherPicture) {
        dismissPicture(false);
        return;
    }
    // With no pictures downloaded, firstBack_ and privacyIn_ are each used up by one press. These
    // two branches thus take at most two presses, and later ones go on to the exit dialog.
    if (!privacyBtn_->isVisible() && neitherPicture && !firstBack_) {
        firstBack_ = true;
        closePrivacyPanel();
        return;
    }
    if (!privacyBtn_->isVisible() && neitherPicture && privacyIn_) {
        privacyIn_ = false;
        closePrivacyPanel();
        return;
    }
    if (!open_) {
        pickIconRow();
        playPanel(a::kPolicyOutGoing);
        open_ = true;
        SendMessageWithParams("hideAd");
        if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
        // Gate and host menu stay off for as long as the dialog is open; the reopenAfter that
        // follows its closing turns them back on.
        disableSceneTouch();
        playDialog(exitMenuAssets::kIn);
        setHostMenuEnabled(false);
    } else {
        open_ = false;
        onLoading_ = rt::Settings::instance().getBoolForKey(keys::kIsOnLoading);
        if (onMain_ || onLoading_) {
            SendMessageWithParams("hideAd");
            if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
        }
        playDialog(exitMenuAssets::kOut);
        reopenAfter(kGateDelaySeconds);
    }
}
