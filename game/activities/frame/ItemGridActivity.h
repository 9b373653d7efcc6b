// The activities in which the child dresses the girl freely and takes photos (make-up, dress-up): no
// stages, four category buttons that open the item grid on their category, a thumbnail that flies its
// item onto the girl, and the capture button, shown with the first item applied.
//
// Its touch down runs in its own order: the gate; the tiny burst to the finger; home, next and capture
// (only while the buttons are active); the eye; then, when one of those buttons closed the gate, the
// refusal sound and nothing more; else a category button or an arrow (shown, then the touch refused) or
// a thumbnail of the open grid (the item applied, the grid closed). An activity gives the data of its
// grid and says how an item is applied:
//
//   GamePlaySceneMakeUp() : ItemGridActivity(activityRow(kClassName), {.folderPrefix = "makeup/item_", ...})
//   {} void lookUpParts() override { lips_ = part("centerB/bodyB/faceB/lip1"); ... } void applyItem(int c,
//   int k, rt::Sprite* thumb) override { updateTexture(c, ..., thumb, parts_[c]); }
//
// Main thread only.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/frame/ItemGrid.h"
#include "activities/frame/PhotoFlow.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

// The activity keeps its own copy of every name.
struct ItemGridActivitySpec {
    StageName folderPrefix;        // category c's folder is folderPrefix + c + "/"
    std::array<rt::Vec2, 3> cells; // the three thumbnails of a page, in the grid's space, top to bottom
    StageName startVoice;          // played when the scene is entered
    StageName introSound;          // played when the entry transition has finished ("": none)
    StageName choiceSound;         // a category or a thumbnail chosen
    bool pulseCategory = false;    // a chosen category's button pulses
    std::array<std::string_view, 4> categoryWords; // what each category puts on, in words ("lips")
};

class ItemGridActivity : public ActivityScene {
public:
    static constexpr int kCategories = 4;
    static constexpr int kPages = 2;
    static constexpr int kSlots = 3;

    ItemGridActivity(const ActivityTraits& traits, const ItemGridActivitySpec& spec);
    ~ItemGridActivity() override;

    bool onTouchBegan(const rt::Touch& touch) override;

    // Shows the current page of the current category / closes the grid.
    void gridFun();
    void gridFunOut();
    // The eye lens back at its rest position.
    void resetEyesPosition();
    // The completion of the photo's capture.
    void onScreenShot(bool succeeded, const std::string& file);

    // --- For tests and the activities ---------------------------------------------------------------------
    ItemGrid& itemGrid() const { return *grid_; }
    PhotoFlow& photo() const { return *photo_; }
    rt::Node* categoryButton(int c) const { return buttons_.at(static_cast<size_t>(c)); }
    rt::Timeline* breathingTimeline() const { return breathing_.get(); } // the girl's second timeline

protected:
    // The girl's parts the items go on, looked up on entry.
    virtual void lookUpParts() = 0;
    // Applies item k of category c, chosen on `thumbnail`.
    virtual void applyItem(int category, int item, rt::Sprite* thumbnail) = 0;
    // A node below the girl.
    rt::Sprite* part(std::string_view path) const;

    void introduction() override;
    void buildStages() override;

private:
    void pulse(rt::Node* button);

    const ItemGridActivitySpec spec_;
    std::array<rt::Node*, kCategories> buttons_{};
    std::unique_ptr<ItemGrid> grid_;
    std::unique_ptr<PhotoFlow> photo_;
    std::unique_ptr<rt::Timeline> breathing_; // the girl's second timeline
};
