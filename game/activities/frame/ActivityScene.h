// The skeleton every activity scene stands on: creation with a physics world holding only a screen edge,
// the listeners, home / next / sound buttons, particle effects, frame sprite, black band, exit layer and ad
// break, the girl's eye that follows the finger, the stage popup, the expression sound every 5 s, the
// level-up completion and leaving. An activity hands over its row of the activity table, declares its
// stages (a ready flag, a hit test and a reaction) and writes its introduction:
//
//   tapStage({.node = kone, .hint = "ready_9", .react = [this] {
//       stageClick();
//       run(this, sequence(anim("cream"), wait(7.16), openNext()));
//   }});
//   dragStage({.tool = {.node = net, .heldPicture = "jali.png", .restPicture = "btn.png"},
//              .target = pool, .hint = "ready_1", .react = [this] {
//       run(tool(), sequence(backToRest(), anim("clean"), wait(4), reward(), openNext()));
//   }});
//   rubStage({.tool = {.node = brush}, .target = wall, .hint = "ready_2",
//             .progress = {.soundEvery = 30, .sound = "brush.mp3",
//                          .step = [this](int) { raise(paint); }, .done = [this](int) { return painted(); }},
//             .react = [this] { run(tool(), sequence(backToRest(), reward(), levelUp())); }});
//   ...
//   run(this, sequence(wait(5), idle(), sound(kStart), open(first)));
//
// Stages are tested in the order they are declared; openNext() in a reaction opens the stage declared
// after the one reacting, with that stage's own hint. ARCHITECTURE.md has the whole checklist.
//
// Closures capture `this`: they run as actions of nodes of this layer, which stop with the layer.
// Main thread only.
#pragma once

#include "action/Actions.h"
#include "activities/frame/ActivityMoments.h"
#include "activities/frame/FrameAssets.h"
#include "activities/frame/Stage.h"
#include "base/loadAd.h"
#include "catalog/SceneOrder.h"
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

class ActivityScene : public loadAd {
public:
    explicit ActivityScene(const ActivityTraits& traits);
    ~ActivityScene() override;

    // The scene of an activity class T: a scene with a physics world, holding T::create(world) (or
    // nothing when that fails). Traced as `built`.
    template <class T> static std::unique_ptr<rt::Scene> createSceneOf() {
        auto scene = rt::Scene::createWithPhysics();
        scene->setClassName(std::string(T::kClassName));
        if (auto layer = T::create(scene->getPhysicsWorld())) scene->addChild(std::move(layer));
        rt::trace().emit("scene", {{"name", std::string(T::kClassName)}, {"phase", std::string("built")}});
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
    rt::ParticleSystem* burstEffect() const { return burst_; }
    rt::ParticleSystem* tinyBurstEffect() const { return tinyBurst_; }
    rt::Node* sceneRoot() const { return root_; }
    rt::Timeline* sceneTimeline() const { return timeline_.get(); }
    rt::Timeline* girlTimeline() const { return girlTimeline_.get(); }
    rt::Node* girl() const { return girl_; }
    rt::Node* secondGirl() const { return secondGirl_; }
    rt::Timeline* secondGirlTimeline() const { return secondGirlTimeline_.get(); }
    rt::Node* secondEyeLens() const { return secondEyeLens_; }
    // The home and next buttons react only while this is set (the photo flow clears it).
    bool buttonsActive() const { return buttonsActive_; }
    void setButtonsActive(bool active) { buttonsActive_ = active; }

protected:
    // The first delay and idle animations, the opening voice and the first stage: the activity's own.
    virtual void introduction() = 0;
    // Looks up the activity's stage nodes in the scene root and declares the stages; called on entry.
    virtual void buildStages() = 0;

    // --- Stages -----------------------------------------------------------------------------------------
    // Declared in buildStages(), in the order the touch tests them; each returns the stage's id.
    StageId tapStage(TapSpec spec);
    StageId dragStage(DragSpec spec);
    StageId rubStage(RubSpec spec);
    Stage& stage(StageId i) { return stages_.at(static_cast<size_t>(i)); }
    // Sets the stage's flag and plays its hint looped on its timeline (`hint` instead of its own).
    void openStage(StageId i);
    void openStage(StageId i, const std::string& hint);
    // The stage whose reaction (or grab, or miss) is running now, and its tool.
    StageId reacting() const { return reacting_; }
    rt::Node* tool() const;

    // --- Steps of reaction sequences ---------------------------------------------------------------------
    // Each returns one action for sequence(); a step that names no node acts where the frame keeps it. A
    // step keeps its own copy of every name it is given.
    using ActionPtr = rt::ActionPtr;
    ActionPtr anim(StageName name, bool loop = false); // on the scene timeline
    ActionPtr anim(rt::Timeline* timeline, StageName name, bool loop = false);
    ActionPtr sound(StageName file);
    ActionPtr open(StageId i); // openStage(i)
    ActionPtr open(StageId i, const std::string& hint);
    ActionPtr openNext(); // opens the stage declared after the reacting one
    // The reward quartet: the burst restarts, "treatment_board.mp3", a random sound of `second` (the
    // decoration family unless an activity says otherwise) and a random success sound.
    ActionPtr reward(StageFamily second = frameAssets::kDecoration);
    // The same three sounds without the burst.
    ActionPtr rewardSounds(StageFamily second = frameAssets::kDecoration);
    // The reacting stage's tool back to its rest position over its back time (run it on the tool).
    ActionPtr backToRest();
    ActionPtr levelUp(); // the completion popup with the row's number
    // Puts `node` `rise` away from where it stands, invisible, and returns the action (to run on the
    // node) that fades it in over `fade` seconds while it falls back over `fall` with `ease`.
    static ActionPtr fallInto(rt::Node* node, rt::Vec2 rise, double fade, double fall,
                              ActionPtr (*ease)(ActionPtr) = rt::actions::easeCubicIn);
    static void run(rt::Node* on, ActionPtr sequence);
    // An ambient animation: `steps` over and over on the layer until the scene is left.
    void loopForever(ActionPtr steps);

    // --- Sounds and effects --------------------------------------------------------------------------------
    void click();      // the row's click ("sounds/selection.mp3" in most), as the home and next buttons
    void stageClick(); // the click of a stage's tap ("button_1.mp3")
    void playFrom(const StageFamily& family); // a random one of the family
    void playExpression();
    void playSuccess();
    void playDecoration();
    void playMusicNote();
    void completeWithLevelUp();
    // Tells the moment's listeners (the storyboard), with this activity's name.
    void tellMoment(ActivityMoment moment) const;

    // The stage popup (activities whose row has one): runs in parallel with the introduction and opens
    // the first stage when the board has gone.
    void runStagePopup(StageId first);
    // The same for an activity that opens its first stage itself: `then` runs when the board has gone.
    void runStagePopup(ActionPtr then);
    rt::Node* popup() const { return popup_; }

    // --- The activity's part of a touch -----------------------------------------------------------------
    // Each runs after the frame's own part (touch gate, busy lock, eye, home and next on a touch down; the
    // eye on a move; the tiny burst and the eye on a touch up), with the point in layer space. By default
    // they play the declared stages; an activity whose touches do more overrides them. touchStages returns
    // the accept flag of the touch down.
    virtual bool touchStages(const rt::Touch& touch, rt::Vec2 point);
    virtual void moveStages(const rt::Touch& touch, rt::Vec2 point);
    virtual void releaseStages(const rt::Touch& touch, rt::Vec2 point);

private:
    void addExitLayer();
    void startChatter();
    void startAdBreak();
    void leave(std::string_view targetClass, bool stopActions, bool stopEffects, bool clicks);
    rt::Vec2 toLayer(const rt::Touch& touch) const;
    bool hits(rt::Node* node, const Hit& hit, rt::Vec2 point) const;
    static bool overlaps(rt::Node* tool, rt::Node* target, Overlap overlap);
    void follow(Stage& s, const rt::Touch& touch, rt::Vec2 point);
    void countRub(Stage& s);
    void drop(StageId i);
    void miss(StageId i);
    void react(StageId i, const std::function<void()>& fn);
    StageId addStage(Stage stage);
    rt::Timeline* timelineOf(const Stage& s) const;
    void moveEye(rt::Vec2 point);
    void playRewardSounds(const StageFamily& second);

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
    rt::Node* secondGirl_ = nullptr;
    std::unique_ptr<rt::Timeline> secondGirlTimeline_;
    rt::Node* secondEyeLens_ = nullptr;
    rt::Vec2 secondEyeRest_;
    bool buttonsActive_ = true;
    rt::Node* popup_ = nullptr;
    std::unique_ptr<rt::Timeline> popupTimeline_;
    std::shared_ptr<rt::TouchListener> touchListener_;
    std::vector<Stage> stages_;
    StageId reacting_ = -1;
    bool busy_ = false;
};
