// Invitation making. First the child draws six craft items in turn, rubbing a pencil over each one's
// shade until it is fully drawn, and drags each finished item into the basket; then a book comes in,
// is unlocked with a key and opens on a page with six places, filled by dragging decorations onto them
// and, on one place, by a pen that writes by itself; a phone takes a picture of the page and sends it as
// mail, and the level-up popup offers cake making.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/invitation/InvitationAssets.h"

#include <memory>

namespace rt {
class ParticleSystem;
}

class GamePlaySceneDrawing : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneDrawing";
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
    // What the child makes, in words: the six craft items, and the four decorations of the page.
    static constexpr std::string_view kItemWords[kItems] = {"star",    "heart", "flower",
                                                            "balloon", "bow",   "gift"};
    static constexpr std::string_view kDecorationWords[4] = {"sticker 1", "sticker 2", "pen", "sticker 3"};

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneDrawing>(); }
    static std::unique_ptr<GamePlaySceneDrawing> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneDrawing>(world);
    }
    GamePlaySceneDrawing();
    ~GamePlaySceneDrawing() override;

    // --- For tests -----------------------------------------------------------------------------------------
    int itemIndex() const { return itemIndex_; }
    int penIndex() const { return itemIndex_ % 3; } // items 0 to 5 use the pencils 0, 1, 2, 0, 1, 2
    int pageIndex() const { return pageIndex_; }
    int decorationIndex() const { return decorationIndex_; }
    int rubCount() const; // the rubbing moves counted for the current item

protected:
    void introduction() override;
    void buildStages() override;

private:
    void findNodes();
    // First half: the pencil of item i, then the item itself.
    void addPencilStage(int i);
    void addItemStage(int i);
    void nextItem();
    // Second half.
    void addBookStages();
    void addSlotStage(int k);
    void addWrittenSlotStage();
    void slotFilled(int k);
    void nextSlot();
    void addPhoneStages();

    int itemIndex_ = 0;
    int pageIndex_ = 0;
    int decorationIndex_ = 0;
    StageId pencilStages_[kItems] = {};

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
