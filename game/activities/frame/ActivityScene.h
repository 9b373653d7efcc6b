// The skeleton every activity scene stands on: creation with a physics world holding only a screen edge,
// the listeners, home / next / sound buttons, particle effects, frame sprite, black band, exit layer and ad
// break, the girl's eye that follows the finger, the stage popup, the expression sound every 5 s, the
// level-up completion and leaving. An activity hands over its row of the activity table, declares its
// stages (a ready flag, a hit test and a reaction) and writes its introduction:
//
//   tapStage(container0, [this] { click(); run(container0, flour0()); });
//   ...
//   run(this, sequence(wait(5), idle(), sound(kStart), open(0, "ready_0")));
//
// Closures capture `this`: they run as actions of nodes of this layer, which stop with the layer.
// Main thread only.
#pragma once

#include "action/Actions.h"
#include "activities/frame/ActivityTable.h"
#include "base/loadAd.h"
#include "core/Trace.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class ParticleSystem;
class PhysicsWorld;
class Sprite;
class Timeline;
class TouchListener;
struct Touch;
} // namespace rt

// One stage of an activity. Its reaction runs only while `ready` is set, and the frame clears the flag
// before it starts the reaction, so a stage cannot start twice.
struct Stage {
    enum class Shape {
        Tap,  // a touch down on the node starts `react`
        Drag, // the node follows the finger; dropped onto `target` it runs `react`, elsewhere `missed`
        Rub,  // moves over the node count up (`rubbed` each time); `rubs` of them run `react`
    };
    Shape shape = Shape::Tap;
    rt::Node* node = nullptr;
    // The hit test; by default the node's bounding box contains the point (layer space).
    std::function<bool(rt::Vec2 point)> hits;
    std::function<void()> react;
    rt::Node* target = nullptr;   // Drag: where the node must be dropped
    std::function<void()> missed; // Drag: dropped elsewhere (default: back to where it was, flag set again)
    int rubs = 0;                 // Rub: moves needed
    std::function<void(int count)> rubbed; // Rub: after each counted move
    bool ready = false;
    int count = 0; // Rub: moves counted so far, kept across touches
};

class ActivityScene : public loadAd {
public:
    explicit ActivityScene(const ActivityTraits& traits);
    ~ActivityScene() override;

    // The scene of an activity class T: a scene with a physics world, holding T::create(world) (or
    // nothing when that fails). Traced as `built`.
    template <class T> static std::unique_ptr<rt::Scene> createSceneOf() {
        auto scene = rt::Scene::createWithPhysics();
        scene->setClassName(std::string(T::kTraits.className));
        if (auto layer = T::create(scene->getPhysicsWorld())) scene->addChild(std::move(layer));
        rt::trace().emit("scene",
                         {{"name", std::string(T::kTraits.className)}, {"phase", std::string("built")}});
        return scene;
    }
    template <class T> static std::unique_ptr<T> createLayerOf(rt::PhysicsWorld* world) {
        auto layer = std::make_unique<T>();
        if (!layer->init(world)) return nullptr;
        return layer;
    }

    // Listeners, buttons, effects and the scene file; an activity adds its own after calling this.
    using loadBanner::init; // the base layer's own step, which this one runs first
    virtual bool init(rt::PhysicsWorld* world);
    // Keeps the world and puts the screen edge in it.
    void setPhyWorld(rt::PhysicsWorld* world);

    void onEnter() override;
    // Starts the expression loop and introduction().
    void onEnterTransitionDidFinish() override;

    virtual bool onTouchBegan(const rt::Touch& touch);
    virtual void onTouchMoved(const rt::Touch& touch);
    virtual void onTouchEnded(const rt::Touch& touch);
    void onTouchCancelled(const rt::Touch& touch) { onTouchEnded(touch); }
    // No contact is ever accepted.
    bool onContactBegin() { return false; }

    // Leaves for the selection hub / the next activity (the home and next buttons).
    void goHome();
    void goNext();

    // --- For tests and the activities ---------------------------------------------------------------------
    const ActivityTraits& traits() const { return traits_; }
    const std::vector<Stage>& stages() const { return stages_; }
    bool isBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }
    rt::Node* eyeLens() const { return eyeLens_; }
    rt::Vec2 eyeRest() const { return eyeRest_; }
    rt::Sprite* homeButton() const { return home_; }
    rt::Sprite* nextButton() const { return next_; }
    rt::Sprite* captureButton() const { return capture_; } // photo activities; null elsewhere
    rt::Sprite* frameSprite() const { return frame_; }
    rt::ParticleSystem* tinyBurstEffect() const { return tinyBurst_; }
    rt::Node* sceneRoot() const { return root_; }
    rt::Timeline* sceneTimeline() const { return timeline_.get(); }
    rt::Timeline* girlTimeline() const { return girlTimeline_.get(); }
    rt::Node* girl() const { return girl_; }

protected:
    // The first delay and idle animations, the opening voice and the first stage: the activity's own.
    virtual void introduction() = 0;
    // Looks up the activity's stage nodes in the scene root and declares the stages; called on entry.
    virtual void buildStages() = 0;

    // --- Stages -----------------------------------------------------------------------------------------
    int addStage(Stage stage);
    int tapStage(rt::Node* node, std::function<void()> react);
    int dragStage(rt::Node* node, rt::Node* target, std::function<void()> react);
    int rubStage(rt::Node* node, int rubs, std::function<void(int)> rubbed, std::function<void()> react);
    Stage& stage(int i) { return stages_.at(static_cast<size_t>(i)); }
    // Sets the stage's flag and plays its hint looped on the scene timeline ("" plays nothing).
    void openStage(int i, const std::string& hint);

    // --- Steps of reaction sequences ---------------------------------------------------------------------
    using ActionPtr = rt::ActionPtr;
    ActionPtr anim(const std::string& name, bool loop = false); // on the scene timeline
    ActionPtr anim(rt::Timeline* timeline, const std::string& name, bool loop = false);
    ActionPtr sound(std::string_view file);
    ActionPtr open(int i, const std::string& hint);
    ActionPtr levelUp(); // the completion popup with the row's number
    static void run(rt::Node* on, ActionPtr sequence);

    // --- Sounds and effects --------------------------------------------------------------------------------
    void click(); // the click sound of the row
    void playExpression();
    void playSuccess();
    void playDecoration();
    void playMusicNote();
    void completeWithLevelUp();

    // The stage popup (activities whose row has one): runs in parallel with the introduction and opens
    // the first stage when the board has gone.
    void runStagePopup(int firstStage, const std::string& hint);
    // The same for an activity that opens its first stage itself: `then` runs when the board has gone.
    void runStagePopup(ActionPtr then);
    rt::Node* popup() const { return popup_; }

    // --- The activity's part of a touch
    // --------------------------------------------------------------------- Each runs after the frame's own
    // part (touch gate, busy lock, eye, home and next on a touch down; the eye on a move; the tiny burst and
    // the eye on a touch up), with the point in layer space. By default they play the declared stages; an
    // activity whose touches do more overrides them. touchStages returns the accept flag of the touch down.
    virtual bool touchStages(const rt::Touch& touch, rt::Vec2 point);
    virtual void moveStages(const rt::Touch& touch, rt::Vec2 point);
    virtual void releaseStages(const rt::Touch& touch, rt::Vec2 point);
    rt::ParticleSystem* burstEffect() const { return burst_; }

private:
    void addExitLayer();
    void startAdBreak();
    void leave(const std::string& targetClass, bool stopActions, bool stopEffects, bool clicks);
    rt::Vec2 toLayer(const rt::Touch& touch) const;
    bool hits(const Stage& s, rt::Vec2 point) const;
    void moveEye(rt::Vec2 point);

    const ActivityTraits& traits_;
    rt::PhysicsWorld* world_ = nullptr;
    rt::Node* exitLayer_ = nullptr;
    std::unique_ptr<rt::Sprite> homeOwned_, nextOwned_, captureOwned_, frameOwned_;
    std::unique_ptr<rt::ParticleSystem> burstOwned_, tinyOwned_, sparkle1Owned_, sparkle2Owned_;
    rt::Sprite* home_ = nullptr;
    rt::Sprite* next_ = nullptr;
    rt::Sprite* capture_ = nullptr;
    rt::Sprite* frame_ = nullptr;
    rt::ParticleSystem* burst_ = nullptr;
    rt::ParticleSystem* tinyBurst_ = nullptr;
    rt::ParticleSystem* sparkle1_ = nullptr;
    rt::ParticleSystem* sparkle2_ = nullptr;
    std::unique_ptr<rt::Node> rootOwned_;
    rt::Node* root_ = nullptr;
    std::unique_ptr<rt::Timeline> timeline_;
    rt::Node* girl_ = nullptr;
    std::unique_ptr<rt::Timeline> girlTimeline_;
    rt::Node* eyeLens_ = nullptr;
    rt::Vec2 eyeRest_;
    rt::Node* popup_ = nullptr;
    std::unique_ptr<rt::Timeline> popupTimeline_;
    std::shared_ptr<rt::TouchListener> touchListener_;
    std::vector<Stage> stages_;
    int dragging_ = -1; // the stage whose node follows the finger
    rt::Vec2 dragFrom_; // where the dragged node was picked up (its parent's space)
    int rubbing_ = -1;
    bool busy_ = false;
};
