/*
 * Asks the player, on the back key, whether to leave the game, with a plain yes/no dialog or one
 * that adds rate-us and two app icons. Setup builds a dialog from the stored promotion data, then
 * the server's answer may swap it for the other kind. The back key toggles the dialog, and touches
 * reach its buttons through a hit test that maps a point to an action. Opening and closing also
 * switch the ad, the scene's touch and the host menu, so both closing paths must restore all
 * three. A swap that arrives while the dialog is open or sliding away is parked until closing has
 * finished.
 */
#include "promotion/exitMenu.h"

#include "action/Actions.h"
#include "bridge/SendMessageWithParams.h"
#include "catalog/SettingsKeys.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionAssets.h"
#include "promotion/StoreLink.h"
#include "scene/Menu.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace rt::actions;

std::unique_ptr<exitMenu> exitMenu::createExitMenu(rt::Menu* menu, rt::Node* layer) {
    return create(menu, layer);
}

// Returns null when init fails; the half-built object is then destroyed here, and the destructor
// copes with listeners that were never installed.
std::unique_ptr<exitMenu> exitMenu::create(rt::Menu* menu, rt::Node* layer) {
    auto dialog = std::make_unique<exitMenu>();
    if (!dialog->init(menu, layer)) return nullptr;
    return dialog;
}

exitMenu::~exitMenu() {
    // The key listener has a fixed priority: it is not tied to this node and must go with it.
    rt::EventDispatcher& events = rt::Director::instance().eventDispatcher();
    if (keyListener_) events.removeEventListener(keyListener_);
    if (touchListener_) events.removeEventListener(touchListener_);
}

bool exitMenu::init(rt::Menu* menu, rt::Node* layer) {
    if (!loadAd::init()) return false;
    menu_ = menu;
    layer_ = layer;
    rt::Settings& settings = rt::Settings::instance();
    onMain_ = settings.getBoolForKey(keys::kIsOnMain);
    onLoading_ = settings.getBoolForKey(keys::kIsOnLoading);
    // Read once: a sheet that finishes downloading later does not change this object's choice of
    // dialog.
    exitSheetReady_ = settings.getBoolForKey(keys::kDownloadExitImageComplete);

    installTouchListener();
    Promotion::instance()->callForLinks();

    SendMessageWithParams("showAd");
    setSceneScale(layer);
    // Undoes the two calls above on the main and loading screens, so it must follow them.
    if (onMain_ || onLoading_) {
        SendMessageWithParams("hideAd");
        if (layer) layer->setScaleY(1.0f);
    }

    open_ = false;
    waiting_ = true;
    disableSceneTouch();
    later(kWaitSeconds, [this] {
        waiting_ = false;
        enableSceneTouch();
    });

    // The back key works at once: the dialog is built from what is stored now. With the sheet on disk the
    // server is asked again, and its answer decides (no answer: the default dialog).
    buildDialog(promotionDialogPossible());
    // Must come after buildDialog: without a server the request is answered as a failure before
    // sendDocumentRequest returns, so rebuildDialog(false) runs inside init. The guard ties the
    // callback to this object's lifetime. Only the answer's success counts here; its body is not
    // read, and the ids come from the settings store.
    if (exitSheetReady_) {
        rt::HttpRequest request = Promotion::instance()->exitRulesRequest();
        request.guard = aliveToken();
        request.onResponse = [this](const rt::HttpResponse& response) {
            rebuildDialog(response.succeeded && response.status == 200 && promotionDialogPossible());
        };
        Promotion::instance()->sendDocumentRequest(std::move(request));
    }
    return true;
}

// "NULL" is the default that marks a missing entry. One bad id among the four rules out the
// promotion dialog, although only two icons show at a time, because the row is picked anew at each
// opening.
bool exitMenu::promotionDialogPossible() const {
    if (!exitSheetReady_) return false;
    rt::Settings& settings = rt::Settings::instance();
    if (settings.getStringForKey(keys::kExitImagePath, "NULL") == "NULL") return false;
    // Icons open store pages: only ids that make a store link build them.
    const ExitRules rules = readExitRules(settings.getStringForKey(keys::kRulesExitMetaResponce, "NULL"));
    return std::all_of(rules.ids.begin(), rules.ids.end(),
                       [](const std::string& id) { return looksLikePackageId(id); });
}

void exitMenu::rebuildDialog(bool promotion) {
    if (open_ || closing_) {
        // Not under the child's finger: the change waits until the dialog is closed.
        pendingDialog_ = promotion;
        return;
    }
    pendingDialog_.reset();
    // rateUs_ is set only in the promotion dialog, so it tells which kind is standing; when the
    // wanted kind is already there, nothing is rebuilt.
    if (dialogRoot_ && promotion == (rateUs_ != nullptr)) return;
    if (dialogRoot_) removeChild(dialogRoot_);
    // All of these point into the tree just removed. dialogRoot_ must be null as well, or
    // buildDialog would return at once.
    dialogRoot_ = nullptr;
    dialogTimeline_.reset();
    text_ = yes_ = no_ = rateUs_ = nullptr;
    icons_[0] = icons_[1] = nullptr;
    buildDialog(promotion);
}

void exitMenu::installTouchListener() {
    touchListener_ = rt::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](const rt::Touch& touch) { return touchBegan(touch.getLocation()); };
    rt::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void exitMenu::installKeyListener() {
    // buildDialog comes here again after each rebuild; a second listener would handle the same key
    // release twice, opening and closing the dialog at once.
    if (keyListener_) return;
    keyListener_ = rt::KeyboardListener::create();
    keyListener_->onKeyReleased = [this](rt::KeyCode key) {
        if (key == rt::KeyCode::Back) onBackKey();
    };
    rt::Director::instance().eventDispatcher().addEventListenerWithFixedPriority(keyListener_, kKeyPriority);
}

void exitMenu::later(double seconds, std::function<void()> fn) {
    runAction(sequence(wait(seconds), call(std::move(fn))));
}

void exitMenu::setHostMenuEnabled(bool on) {
    if (rt::Menu* menu = menu_.get()) menu->setEnabled(on);
}

void exitMenu::playDialog(std::string_view animation) {
    if (dialogTimeline_) dialogTimeline_->play(animation, false);
}

void exitMenu::buildDialog(bool promotion) {
    if (dialogRoot_) return;
    namespace a = exitMenuAssets;
    const std::string file(promotion ? a::kPromotionFile : a::kDefaultFile);
    auto root = rt::SceneFile::load(file);
    root->setPosition(480, 320);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setGlobalZOrder(20);
    dialogRoot_ = addChild(std::move(root));
    dialogTimeline_ = rt::SceneFile::loadTimeline(file);
    dialogTimeline_->startOn(dialogRoot_);
    dialogTimeline_->gotoFrameAndPause(0);

    text_ = rt::SceneFile::node(dialogRoot_, a::kText);
    yes_ = rt::SceneFile::node(dialogRoot_, a::kYes);
    no_ = rt::SceneFile::node(dialogRoot_, a::kNo);
    // The question node is expected only in the default dialog. rateUs_ and the icons stay null
    // there, and the hit test skips null nodes.
    if (!promotion) {
        rt::Node* question = rt::SceneFile::node(dialogRoot_, a::kQuestion);
        question->setPositionY(question->getPositionY() - 80);
    } else {
        // Kept beside the icons so that a press opens the ids read when this dialog was built.
        exitRules_ = readExitRules(rt::Settings::instance().getStringForKey(keys::kRulesExitMetaResponce));
        rateUs_ = rt::SceneFile::node(dialogRoot_, a::kRateUs);
        const std::string sheet = rt::Settings::instance().getStringForKey(keys::kExitImagePath);
        for (int i = 0; i < 2; ++i) {
            icons_[i] = rt::SceneFile::node<rt::Sprite>(dialogRoot_, a::kIcons[i]);
            icons_[i]->setTexture(sheet);
        }
    }
    installKeyListener();
}

// Both icons share one sheet and differ only in the cell they show. If lrand48() gives 7, the row
// is 1 and y is kIconCell: the left icon shows the cell at (0, kIconCell), the right one the cell
// at (kIconCell, kIconCell).
void exitMenu::pickIconRow() {
    if (!hasIcons()) return;
    iconRow_ = static_cast<int>(lrand48() % 2);
    const float y = static_cast<float>(iconRow_) * kIconCell;
    icons_[0]->setTextureRect({{0, y}, {kIconCell, kIconCell}});
    icons_[1]->setTextureRect({{kIconCell, y}, {kIconCell, kIconCell}});
}

void exitMenu::onBackKey() {
    if (!open_) {
        pickIconRow();
        open_ = true;
        SendMessageWithParams("hideAd");
        if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
        disableSceneTouch();
        playDialog(exitMenuAssets::kIn);
        setHostMenuEnabled(false);
    } else {
        closeDialog();
        playDialog(exitMenuAssets::kOut);
        setHostMenuEnabled(true);
    }
}

void exitMenu::closeDialog() {
    open_ = false;
    // The loading state may have changed since init, so it is read again; onMain_ keeps its value
    // from init.
    onLoading_ = rt::Settings::instance().getBoolForKey(keys::kIsOnLoading);
    SendMessageWithParams("showAd");
    setSceneScale(hostLayer());
    if (onMain_ || onLoading_) {
        SendMessageWithParams("hideAd");
        if (rt::Node* layer = hostLayer()) layer->setScaleY(1.0f);
    }
    afterClosing([this] { enableSceneTouch(); });
}

// closing_ drops before the parked swap is tried, otherwise rebuildDialog would only park it
// again. If the back key has reopened the dialog meanwhile, open_ makes it wait for the next
// close.
void exitMenu::afterClosing(std::function<void()> fn) {
    closing_ = true;
    later(kGateDelaySeconds, [this, fn = std::move(fn)] {
        closing_ = false;
        fn();
        if (pendingDialog_) rebuildDialog(*pendingDialog_);
    });
}

void exitMenu::dismissDialog() {
    closeDialog();
    playDialog(exitMenuAssets::kOut);
    setHostMenuEnabled(true);
}

// Closed, the touch passes on to the scene; open but still in the initial wait, it is swallowed
// without pressing anything; open after that, it is swallowed even when it misses every button.
bool exitMenu::touchBegan(rt::Vec2 world) {
    // The buttons act only while the dialog is open: not while it slides away after a close.
    if (waiting_ || !open_) return open_;
    pressDialogButton(dialogButtonAt(world));
    return true;
}

exitMenu::DialogButton exitMenu::dialogButtonAt(rt::Vec2 world) const {
    if (!text_) return DialogButton::None;
    // The buttons are children of text_, so their bounding boxes are in its space. Where boxes
    // overlap, the first test below wins.
    const rt::Vec2 p = text_->convertToNodeSpace(world);
    auto hit = [p](const rt::Node* node) { return node && node->getBoundingBox().containsPoint(p); };
    if (hit(no_)) return DialogButton::No;
    if (hit(rateUs_)) return DialogButton::RateUs;
    if (hit(icons_[0])) return DialogButton::LeftIcon;
    if (hit(icons_[1])) return DialogButton::RightIcon;
    if (hit(yes_)) return DialogButton::Yes;
    return DialogButton::None;
}

// Returns whether a button acted. With iconRow_ 1, rowStart is 2, so the left icon opens ids[2]
// and the right one ids[3]; this must match the cells pickIconRow cut. The dialog is dismissed
// before a store page opens, so closing does not depend on whether the link is accepted.
bool exitMenu::pressDialogButton(DialogButton button) {
    // Row 0 shows the apps of the sheet's top row (ids 0 and 1), row 1 those of its bottom row (2 and 3).
    const size_t rowStart = iconRow_ == 0 ? 0 : 2;
    switch (button) {
    case DialogButton::None:
        return false;
    case DialogButton::No:
        dismissDialog();
        return true;
    case DialogButton::RateUs:
        dismissDialog();
        openStorePage(kOwnPackageId);
        return true;
    case DialogButton::LeftIcon:
        dismissDialog();
        openStorePage(exitRules_.ids[rowStart]);
        return true;
    case DialogButton::RightIcon:
        dismissDialog();
        openStorePage(exitRules_.ids[rowStart + 1]);
        return true;
    case DialogButton::Yes:
        // Flushes the settings store and ends the process with status 0.
        rt::Director::instance().end(0);
        return true;
    }
    return false;
}
