// The director: the frame loop on the virtual clock, the running scene and its replacement through a fade,
// the design resolution, and the process's end. One instance for the process, never destroyed.
// Main thread only.
#pragma once

#include "core/Geometry.h"
#include "core/WeakRef.h"
#include "render/Renderer.h"
#include "scene/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Scene;
class EventDispatcher;
class RenderQueue;

class Director {
public:
    static Director& instance();

    // --- Display ---------------------------------------------------------------------------------------
    // The design area is stretched to the whole window in x and y independently (no borders, no cropping).
    void setDesignResolution(Size design) { View::current().design = design; }
    Size getDesignSize() const { return View::current().design; }
    // The area of the design space that is visible: all of it, under stretch to fill.
    Size getVisibleSize() const { return getDesignSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return getDesignSize(); }
    // The window's drawable size in device pixels; the platform sets it, and again on every resize.
    void setFrameSize(Size pixels) { View::current().pixels = pixels; }
    Size getFrameSize() const { return View::current().pixels; }
    // Pixels of a picture or render target per design point: pictures are made for the design size.
    float getContentScaleFactor() const { return 1; }
    // Device pixels per design point.
    float getScaleX() const { return View::current().scaleX(); }
    float getScaleY() const { return View::current().scaleY(); }
    // A window point (pixels, origin top left) in design space (origin bottom left).
    Vec2 convertFromWindow(Vec2 pixel) const;
    // The view the game draws into; the platform may create it before launch, or the game does.
    bool hasView() const { return !viewName_.empty(); }
    void createView(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- Time ------------------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    int64_t getFrameCount() const { return frame_count_; }
    double getTime() const { return time_; }

    // --- Scenes ----------------------------------------------------------------------------------------
    // The first scene: it is entered, and its entry transition finishes, on the next frame.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene through a fade through black (see the frame loop for the timing).
    void replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds = 0.5);
    // The running scene leaves now and `scene`, built anew in its place, enters as it would have: through
    // the fade's `fadeSeconds` from black (nothing of the old scene shows, and it runs no more), or, with
    // 0, as a first scene on the next frame. The player's pack reload builds the current scene again so.
    void restartScene(std::unique_ptr<Scene> scene, double fadeSeconds);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene being faded out while a replacement runs; null otherwise.
    Scene* getOutgoingScene() const { return outgoing_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // The length of the replacement's fade while one runs; 0 otherwise.
    double getTransitionLength() const { return outgoing_ ? transitionLength_ : 0; }
    // 0..1 black over the picture while a replacement runs (the renderer draws it).
    float getTransitionDarkness() const;
    // 0..1 through a running replacement (0 when none runs); the outgoing scene is shown below 0.5.
    float getTransitionProgress() const;

    // --- Frame loop ------------------------------------------------------------------------------------
    // One frame: advance the clock by dt, run actions, updates, the first scene's entry and the transition,
    // draw, run posted work, then destroy removed nodes and flush the settings store. Does nothing while
    // stopped.
    void mainLoop(double dt);
    void mainLoop() { mainLoop(interval_); }
    // Background / foreground: a stopped loop advances nothing.
    void stopAnimation() { stopped_ = true; }
    void startAnimation() { stopped_ = false; }
    bool isAnimationStopped() const { return stopped_; }
    // The drawing of a frame: the platform installs it (it hands the renderer frame()).
    void setFrameRenderer(std::function<void()> render) { render_ = std::move(render); }
    // What the window shows now: the running scene, or the outgoing one during the first half of a
    // replacement, under the transition's black.
    FrameContent frame() const;

    // Ends the process cleanly: the settings store is flushed, `exit` is traced, and the platform's exit
    // handler runs (the player stops its loop; on a device, the process ends).
    void end(int status = 0);
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
    bool hasEnded() const { return ended_; }

    EventDispatcher& eventDispatcher();

    // Drops every scene and all pending work (tests use it between cases).
    void reset();

private:
    Director();
    void finishTransition();
    // `scene` enters now; `outgoing` is shown fading out over the first half of `fadeSeconds`.
    void enterThroughFade(std::unique_ptr<Scene> outgoing, std::unique_ptr<Scene> scene, double fadeSeconds);

    std::string viewName_;
    bool displayStats_ = false;
    double interval_ = 1.0 / 30;
    int64_t frame_count_ = 0;
    double time_ = 0;
    bool stopped_ = false;
    bool ended_ = false;

    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> outgoing_;
    bool outgoingIsBlack_ = false; // restartScene's stand-in for the scene that left: no life-cycle calls
    bool firstScenePending_ = false;
    double transitionElapsed_ = 0;
    double transitionLength_ = 0;
    int64_t transitionFrame_ = -1; // the frame in which the running replacement was asked for

    std::unique_ptr<EventDispatcher> events_;
    std::function<void()> render_;
    std::function<void(int)> exitHandler_;
};

// A frame that shows `scene` alone, with no fade over it.
FrameContent frameShowing(Scene* scene);

} // namespace rt
