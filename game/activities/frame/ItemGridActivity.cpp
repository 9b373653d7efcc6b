/*
 * Builds a free-play scene from a spec and turns each touch down into a photo, a page of
 * thumbnails or an item on the girl. buildStages has to run before the other methods, because it
 * creates the grid and the photo flow they work through. introduction plays the entrance and opens
 * the touch gate at its end. The gate and the photo-ready callback link the touch handler to the
 * photo flow, which shuts out touches during a capture and lets them in again on completion.
 */
#include "activities/frame/ItemGridActivity.h"

#include "activities/frame/ItemGridActivityAssets.h"
#include "input/EventListener.h"
#include "scene/ParticleSystem.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

using namespace rt::actions;
namespace a = itemGridActivityAssets;

// The spec is copied, so a temporary will do, but categoryWords holds views: the text behind them
// must outlive the activity.
ItemGridActivity::ItemGridActivity(const ActivityTraits& traits, const ItemGridActivitySpec& spec)
    : ActivityScene(traits), spec_(spec) {}

// Deleting breathing_ needs the complete rt::Timeline, which this file includes.
ItemGridActivity::~ItemGridActivity() = default;

rt::Sprite* ItemGridActivity::part(std::string_view path) const {
    return rt::SceneFile::node<rt::Sprite>(girl(), path);
}

// --- Entry ------------------------------------------------------------------------------------------------

void ItemGridActivity::buildStages() {
    // The tiny burst follows the finger from its first touch; it waits among the effects.
    tinyBurstEffect()->setLocalZOrder(5);
    // Filled before the setup and the photo's list below, which both copy these pointers.
    for (int c = 0; c < kCategories; ++c)
        buttons_[static_cast<size_t>(c)] = rt::SceneFile::node(sceneRoot(), a::kCategoryButtons[c]);
    if (frameSprite()) frameSprite()->setVisible(false);
    rt::Node* gridNode = rt::SceneFile::node(sceneRoot(), a::kGrid);
    gridNode->setLocalZOrder(2);
    ItemGridSetup setup{.grid = gridNode,
                        .buttons = {buttons_.begin(), buttons_.end()},
                        .firstButton = 0,
                        .categories = kCategories,
                        .pages = kPages,
                        .slots = kSlots,
                        .cells = {spec_.cells.begin(), spec_.cells.end()},
                        .words = {spec_.categoryWords.begin(), spec_.categoryWords.end()}};
    // With the prefix "makeup/item_", category 2 gets "makeup/item_2/"; slot 2 of its page 1 is
    // item 1 × 3 + 2 = 5, with the thumbnail "makeup/item_2/small/5.png".
    for (int c = 0; c < kCategories; ++c)
        setup.folders.push_back(spec_.folderPrefix + std::to_string(c) + "/");
    grid_ = std::make_unique<ItemGrid>(*this, std::move(setup));
    grid_->build();
    playEffect(spec_.startVoice, false);
    lookUpParts();
    // A timeline of its own lets the breathing loop while the scene timeline plays the entrance.
    breathing_ = rt::SceneFile::loadTimeline(traits().girlFile);
    breathing_->startOn(girl());
    breathing_->play(frameAssets::kBreathing, true);

    // A capture's completion makes every node listed here visible, whatever it was before. The
    // capture button may be listed because a touch takes a photo only when that button is already
    // visible.
    std::vector<rt::Node*> shown = {homeButton(), nextButton(), captureButton(), tinyBurstEffect()};
    shown.insert(shown.end(), buttons_.begin(), buttons_.end());
    photo_ =
        std::make_unique<PhotoFlow>(PhotoSetup{.layer = this,
                                               .frame = frameSprite(),
                                               .shown = std::move(shown),
                                               .closed = {gridNode},
                                               .readyChanged = [this](bool on) { setButtonsActive(on); }});
}

void ItemGridActivity::introduction() {
    // The start voice ends here if it is still speaking.
    stopAllEffect();
    if (!spec_.introSound.empty()) playEffect(spec_.introSound, false);
    // The girl hops in, a step sound on each landing; then the scene takes touches.
    playEffect(a::kJump, false);
    sceneTimeline()->play(a::kPresentation, false);
    // Five steps sound, at 0.3, 0.4667, 0.6334, 0.8001 and 0.9668 s; the gate opens 0.2 s after
    // the last.
    run(this, sequence(wait(0.3), sound(a::kMove), repeat(sequence(wait(0.1667), sound(a::kMove)), 4)));
    run(this, sequence(wait(1.1667), call([this] { enableSceneTouch(); })));
}

// --- Touches ----------------------------------------------------------------------------------------------

bool ItemGridActivity::onTouchBegan(const rt::Touch& touch) {
    if (!isSceneTouchEnable()) return false;
    const rt::Vec2 p = convertToNodeSpace(touch.getLocation());
    tinyBurstEffect()->setPosition(p);
    tinyBurstEffect()->restart();
    if (buttonsActive() && homeButton()->getBoundingBox().containsPoint(p)) goHome();
    if (buttonsActive() && nextButton()->getBoundingBox().containsPoint(p)) goNext();
    // Hidden at scale 0 until the first item, the capture button then has no box at all.
    rt::Sprite* capture = captureButton();
    if (buttonsActive() && capture->isVisible() && capture->getBoundingBox().containsPoint(p)) photo_->take();
    if (eyeLens()) iMover(traits().eyeFactor, eyeLens(), eyeRest(), p);
    // take() closes the gate before it returns, so this second test keeps the same touch from
    // reaching the grid.
    if (!isSceneTouchEnable()) {
        // One of the buttons acted.
        playEffect(a::kWrongTap, false);
        return true;
    }

    // The grid has already changed its page or category when this returns, so pageShown() below
    // describes the new state.
    const ItemGrid::Hit hit = grid_->touch(p);
    switch (hit.kind) {
    case ItemGrid::Hit::Category:
        if (spec_.pulseCategory) pulse(categoryButton(hit.category));
        playEffect(spec_.choiceSound, false);
        tinyBurstEffect()->stop();
        resetEyesPosition();
        tellMoment(grid_->pageShown());
        return false;
    case ItemGrid::Hit::Page:
        resetEyesPosition();
        tinyBurstEffect()->stop();
        tellMoment(grid_->pageShown());
        return false;
    case ItemGrid::Hit::Item:
        playEffect(spec_.choiceSound, false);
        tinyBurstEffect()->stop();
        resetEyesPosition();
        // Runs while the grid is still open, so the item can start from a thumbnail that is in
        // view; the grid closes last.
        applyItem(hit.category, hit.item, hit.thumbnail);
        tellMoment(grid_->itemPut(hit.category, hit.item, girl(), "girl"));
        capture->setScale(1.0f);
        capture->setVisible(true);
        gridFunOut();
        return true;
    case ItemGrid::Hit::None:
        break;
    }
    // A touch that hit nothing is accepted, with the burst still running and the eye not reset.
    return true;
}

// Up to 1.5 and back in 0.2 s. It ends at exactly 1.0, so a button used here must rest at that
// scale.
void ItemGridActivity::pulse(rt::Node* button) {
    button->runAction(sequence(scaleTo(0.1, 1.5f, 1.5f), scaleTo(0.1, 1.0f, 1.0f)));
}

void ItemGridActivity::gridFun() {
    grid_->showPage();
}

void ItemGridActivity::gridFunOut() {
    grid_->close();
}

void ItemGridActivity::resetEyesPosition() {
    if (eyeLens()) eyeLens()->setPosition(eyeRest());
}

// The capture started by take() completes inside PhotoFlow without passing here; this hands in a
// result from outside.
void ItemGridActivity::onScreenShot(bool succeeded, const std::string& file) {
    photo_->onScreenShot(succeeded, file);
}
