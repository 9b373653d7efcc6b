/*
 * Holds the scene on show and advances the game frame by frame. A scene comes in either through
 * runWithScene, where its entry waits for the next mainLoop, or through a fade, where it enters at
 * once while the leaving scene stays in outgoing_ until finishTransition. A non-null outgoing_ is
 * what marks a fade as running. Each mainLoop steps the scheduler, the pending entry and the fade
 * before rendering, then runs posted work and flushes buried nodes and settings.
 */
#include "director/Director.h"

#include "core/MainThreadQueue.h"
#include "core/Trace.h"
#include "input/EventDispatcher.h"
#include "platform/Settings.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {
void traceScene(const Scene* scene, const char* phase) {
    if (scene) trace().emit("scene", {{"name", scene->getClassName()}, {"phase", std::string(phase)}});
}
} // namespace

Director& Director::instance() {
    // Never destroyed: nodes destroyed during static teardown still find it.
    static Director* director = new Director();
    return *director;
}

Director::Director() : events_(std::make_unique<EventDispatcher>()) {}

EventDispatcher& Director::eventDispatcher() {
    return *events_;
}

// Window y grows downwards and design y upwards, hence the flip before scaling: with a frame 600
// high and both scales 2, pixel (100, 150) becomes (50, 225).
Vec2 Director::convertFromWindow(Vec2 pixel) const {
    float sx = getScaleX(), sy = getScaleY();
    return {pixel.x / sx, (getFrameSize().height - pixel.y) / sy};
}

// running_ must be empty here, as it is for both callers in this file: the assignment would
// destroy an earlier scene without its onExit.
void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    running_ = std::move(scene);
    firstScenePending_ = true;
    running_->setEventDispatcher(events_.get());
    events_->setSceneRoot(running_.get());
}

void Director::replaceScene(std::unique_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    if (!running_) return runWithScene(std::move(scene));
    if (outgoing_) {
        // A replacement during a replacement: the scene that was leaving leaves now.
        finishTransition();
    }
    // The current scene was set but no frame has run yet. It enters now so that the onExit it gets
    // when the fade ends has an onEnter before it.
    if (firstScenePending_) {
        firstScenePending_ = false;
        running_->onEnter();
        traceScene(running_.get(), "enter");
    }
    enterThroughFade(std::move(running_), std::move(scene), fadeSeconds);
}

void Director::enterThroughFade(std::unique_ptr<Scene> outgoing, std::unique_ptr<Scene> scene,
                                double fadeSeconds) {
    outgoing_ = std::move(outgoing);
    running_ = std::move(scene);
    transitionElapsed_ = 0;
    transitionLength_ = fadeSeconds;
    transitionFrame_ = frame_count_;
    running_->setEventDispatcher(events_.get());
    events_->setSceneRoot(running_.get());
    events_->setInputBlocked(true);
    running_->onEnter();
    traceScene(running_.get(), "enter");
}

void Director::restartScene(std::unique_ptr<Scene> scene, double fadeSeconds) {
    if (!scene) return;
    if (outgoing_) finishTransition();
    // A scene still waiting for its first frame never entered, so it gets no onExit and is simply
    // destroyed by the reset below.
    if (running_ && !firstScenePending_) {
        running_->onExit();
        traceScene(running_.get(), "exit");
        running_->stopAllActions();
        NodeGraveyard::instance().bury(std::move(running_));
    }
    running_.reset();
    if (fadeSeconds <= 0) return runWithScene(std::move(scene));
    firstScenePending_ = false;
    // An empty scene stands in for the old one during the first half of the fade. It never enters,
    // so the flag makes finishTransition drop it without onExit.
    outgoingIsBlack_ = true;
    enterThroughFade(std::make_unique<Scene>(), std::move(scene), fadeSeconds);
}

void Director::finishTransition() {
    // outgoing_ is emptied and input unblocked before the callbacks, so a replaceScene called from
    // one of them starts a fresh fade and keeps its own input block.
    std::unique_ptr<Scene> leaving = std::move(outgoing_);
    if (std::exchange(outgoingIsBlack_, false)) leaving.reset();
    events_->setInputBlocked(false);
    running_->onEnterTransitionDidFinish();
    traceScene(running_.get(), "ready");
    if (leaving) {
        leaving->onExit();
        traceScene(leaving.get(), "exit");
        leaving->stopAllActions();
        NodeGraveyard::instance().bury(std::move(leaving));
    }
}

float Director::getTransitionDarkness() const {
    if (!outgoing_ || transitionLength_ <= 0) return 0;
    // Rises to 1 at the midpoint and falls again: for a 1 second fade, 0.25 s gives 0.5, 0.5 s
    // gives 1 and 0.75 s gives 0.5.
    double half = transitionLength_ / 2;
    double t = transitionElapsed_;
    return static_cast<float>(t < half ? t / half : std::max(0.0, (transitionLength_ - t) / half));
}

float Director::getTransitionProgress() const {
    if (!outgoing_ || transitionLength_ <= 0) return 0;
    return static_cast<float>(std::clamp(transitionElapsed_ / transitionLength_, 0.0, 1.0));
}

FrameContent frameShowing(Scene* scene) {
    FrameContent frame;
    if (scene) {
        // The closure keeps a bare pointer, so the frame must be drawn while the scene is alive.
        frame.queue = [scene](RenderQueue& queue) {
            scene->visit(queue, AffineTransform::identity(), 255, kWhite);
        };
        frame.scene = scene->serial();
    }
    frame.design = View::current().design;
    frame.pixels = View::current().pixels;
    return frame;
}

FrameContent Director::frame() const {
    // The scenes swap at half way, exactly when the darkness is full, so the cut is not seen.
    Scene* shown = outgoing_ && getTransitionProgress() < 0.5 ? outgoing_.get() : running_.get();
    FrameContent frame = frameShowing(shown);
    frame.darkness = getTransitionDarkness();
    return frame;
}

void Director::mainLoop(double dt) {
    if (stopped_ || ended_) return;
    ++frame_count_;
    // Multiplied from the count rather than summed from dt, so rounding errors do not pile up.
    time_ = frame_count_ * interval_;
    trace().setClock(time_, frame_count_);

    Scheduler::instance().update(dt);

    // After this frame's actions, so that timers the first scene starts on entry take their first step on
    // the next frame, like every other action.
    if (firstScenePending_ && running_) {
        firstScenePending_ = false;
        running_->onEnter();
        traceScene(running_.get(), "enter");
        running_->onEnterTransitionDidFinish();
        traceScene(running_.get(), "ready");
    }

    // A replacement asked for during this frame (from an action, posted work or an update) starts counting
    // on the next frame, as one asked for between frames does: every fade lasts its full length.
    if (outgoing_ && transitionFrame_ != frame_count_) {
        transitionElapsed_ += dt;
        // Summed steps can fall just short of the length (ten of 0.1 add up to slightly under 1);
        // without the epsilon such a fade would last one frame more.
        if (transitionElapsed_ >= transitionLength_ - kTimeEpsilon) finishTransition();
    }

    if (render_) render_();

    // Background results (transfers, captures) arrive between frames, as touches do: what they start runs
    // from the next frame on, not credited with this one.
    MainThreadQueue::instance().drain();

    NodeGraveyard::instance().flush();
    Settings::instance().flush();
}

void Director::end(int status) {
    if (ended_) return;
    // Set first, so an end() called again from a trace observer or the exit handler returns at
    // once and the first status stands.
    ended_ = true;
    Settings::instance().flush();
    trace().emit("exit", {{"status", static_cast<int64_t>(status)}});
    if (exitHandler_) exitHandler_(status);
}

void Director::reset() {
    if (outgoing_) outgoing_->onExit();
    if (running_ && running_->isRunning()) running_->onExit();
    outgoing_.reset();
    outgoingIsBlack_ = false;
    running_.reset();
    firstScenePending_ = false;
    events_->removeAllEventListeners();
    events_->setInputBlocked(false);
    events_->setSceneRoot(nullptr);
    NodeGraveyard::instance().flush();
    // Leftover tasks are run, not discarded, and by now they find no scene.
    MainThreadQueue::instance().drain();
    stopped_ = false;
    ended_ = false;
    frame_count_ = 0;
    time_ = 0;
    trace().setClock(0, 0);
}

} // namespace rt
