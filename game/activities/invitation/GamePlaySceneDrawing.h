// Invitation making. First the child draws six craft items in turn, rubbing a pencil over each one's
// shade until it is fully drawn, and drags each finished item into the basket; then a book comes in,
// is unlocked with a key and opens on a page with six places, filled by dragging decorations onto them
// and, on one place, by a pen that writes by itself; a phone takes a picture of the page and sends it as
// mail, and the level-up popup offers cake making.
//
// Its touches do more than the frame's stages (a pencil that rubs, items and decorations that are
// dropped on a move, taps refused after their effect), so the activity keeps its own flags and
// dispatch, in the order the game tests them.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/invitation/InvitationAssets.h"

#include <memory>

namespace rt {
class ParticleSystem;
}

class GamePlaySceneDrawing : public ActivityScene {
public:
    static constexpr const ActivityTraits& kTraits = kActivityTable[0];
    static constexpr const assets::Manifest& kManifest = invitationAssets::kManifest;
    static constexpr int kItems = 6;
    static constexpr int kSlots = 6;
    // Opacity steps of an item: one per rubbing move over its shade, done once above this.
    static constexpr int kDrawnOpacity = 250;
    static constexpr int kRubSoundEvery = 30;
    // Rest positions of the pencils and the decorations, and where a finished item dropped outside
    // the basket goes back to (layer space).
    static constexpr rt::Vec2 kPenRest[] = {{455.59f, 161.89f}, {431.83f, 163.08f}, {403.91f, 161.89f}};
    static constexpr rt::Vec2 kDecorationRest[] = {
        {319.98f, 132.33f}, {185.41f, 104.54f}, {80.1f, 179.14f}, {72.78f, 94.3f}};
    static constexpr rt::Vec2 kItemHome = {743.85f, 333.32f};
    // The decoration each page slot is filled with; slot 4 is written by the pen (decoration 2).
    static constexpr int kSlotDecoration[kSlots] = {0, 0, 1, 1, 2, 3};
    static constexpr int kWrittenSlot = 4;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneDrawing>(); }
    static std::unique_ptr<GamePlaySceneDrawing> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneDrawing>(world);
    }
    GamePlaySceneDrawing();
    ~GamePlaySceneDrawing() override;

    // --- For tests
    // ------------------------------------------------------------------------------------------
    int itemIndex() const { return itemIndex_; }
    int penIndex() const { return penIndex_; }
    int pageIndex() const { return pageIndex_; }
    int decorationIndex() const { return decorationIndex_; }
    int rubCount() const { return rubCount_; }

protected:
    void introduction() override;
    void buildStages() override;
    bool touchStages(const rt::Touch& touch, rt::Vec2 point) override;
    void moveStages(const rt::Touch& touch, rt::Vec2 point) override;
    void releaseStages(const rt::Touch& touch, rt::Vec2 point) override;

private:
    // The node's bounding box holds the layer point (tested in the node's parent's space, which is the
    // lock layer's for the key and the mail layer's for the phone and the mail).
    bool contains(rt::Node* node, rt::Vec2 point) const;
    // The finger in the node's parent's space.
    static rt::Vec2 finger(rt::Node* node, const rt::Touch& touch);
    void buttonClick();
    void playPageDecoration();

    // First half.
    bool pickUpPencil(int i);
    bool pickUpItem(int i);
    void rub(int i, const rt::Touch& touch);
    void itemDrawn(int i);
    void dragItem(int i, const rt::Touch& touch);
    void nextItem();
    // Second half.
    void bookEntrance();
    bool tapBook(rt::Vec2 point);
    bool tapKey(rt::Vec2 point);
    // The phone or the mail took the touch: it is refused.
    bool tapPhoneOrMail(rt::Vec2 point);
    bool pickUpDecoration(rt::Vec2 point);
    void writeSlot();
    void dragDecoration(const rt::Touch& touch);
    void slotFilled(int slot, rt::Vec2 rest);
    void nextSlot();

    // State.
    int itemIndex_ = 0;
    int penIndex_ = 0;
    int pageIndex_ = 0;
    int decorationIndex_ = 0;
    int rubCount_ = 0;
    bool penReady_[kItems] = {};
    bool penHeld_[kItems] = {};
    bool itemReady_[kItems] = {};
    bool itemHeld_[kItems] = {};
    bool bookFlag_ = false;
    bool keyFlag_ = false;
    bool pageReady_[kSlots] = {};
    bool pageHeld_[kSlots] = {};
    bool phoneFlag_ = false;
    bool mailFlag_ = false;

    // Nodes of the scene file.
    rt::Node* picture_ = nullptr;
    rt::Node* bookLayer_ = nullptr;
    rt::Node* lockLayer_ = nullptr;
    rt::Node* fillLayer_ = nullptr;
    rt::Node* mailLayer_ = nullptr;
    rt::ParticleSystem* itemSparkle_ = nullptr;
    rt::Node* outlines_[kItems] = {};
    rt::Node* shades_[kItems] = {};
    rt::Sprite* items_[kItems] = {};
    rt::Node* pens_[3] = {};
    rt::Node* basket_ = nullptr;
    rt::Sprite* basketDummy_ = nullptr;
    rt::Node* book_ = nullptr;
    rt::Node* key_ = nullptr;
    rt::Sprite* decorations_[4] = {};
    rt::Node* slots_[kSlots] = {};
    rt::Node* phone_ = nullptr;
    rt::Node* mail_ = nullptr;

    // Own timelines of the groups and idle nodes.
    std::unique_ptr<rt::Timeline> pictureTimeline_, bookTimeline_, bookGirlTimeline_, bookPictureTimeline_,
        lockTimeline_, fillTimeline_, mailTimeline_;
};
