// The desktop side of the player: an SDL2 window or an offscreen EGL context, SDL2_mixer, and frames paced
// to the wall clock in the window.
#include "Player.h"

#include "SimulatedHost.h"
#include "audio/AudioEngine.h"
#include "audio/DeferredAudio.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/WorkerThreads.h"
#include "desktop/EglOffscreenContext.h"
#include "desktop/SdlMixerAudio.h"
#include "desktop/SdlWindow.h"
#include "director/Director.h"
#include "platform/HostChannel.h"
#include "render/Renderer.h"

#include <chrono>
#include <thread>

namespace {

// One GL context for the process: set up by the first player, kept for the next ones. A window's context is
// made at once; the offscreen one only when something first draws or reads pixels.
rt::SdlWindow* attachRenderer(bool headless, rt::Size size) {
    static bool tried = false;
    static rt::SdlWindow* window = nullptr;
    rt::Renderer& renderer = rt::Renderer::instance();
    if (tried) return window;
    tried = true;
    std::string error;
    if (!headless) {
        if (auto w = rt::SdlWindow::create("Lumora", static_cast<int>(size.width),
                                           static_cast<int>(size.height), error)) {
            window = w.get();
            if (renderer.attach(std::move(w))) return window;
            window = nullptr;
        } else {
            rt::log("window: cannot open (%s); drawing offscreen", error.c_str());
        }
    }
    renderer.attachOnDemand([]() -> std::unique_ptr<rt::RenderContext> {
        std::string why;
        auto offscreen = rt::EglOffscreenContext::create(why);
        if (!offscreen) rt::log("renderer: no offscreen GL (%s); nothing is drawn", why.c_str());
        return offscreen;
    });
    return nullptr;
}

} // namespace

bool Player::windowAvailable() {
    return rt::SdlWindow::displayAvailable();
}

void Player::detachPlatform() {}

int Player::exitWith(int status) {
    return status;
}

bool Player::hostCoversGame() const {
    return host_ && host_->interstitialShowing();
}

bool Player::hasWindow() const {
    return window_ != nullptr;
}

// The simulated host app in the process: it answers on the game's clock and draws its views over the frame.
void Player::attachHost() {
    host_ = std::make_unique<SimulatedHost>(config_.hostMode != "silent", config_.dataDir);
    rt::HostChannel::instance().setTransport([this](const std::string& json) { host_->receive(json); });
    rt::Renderer::instance().setOverlay(
        [this](rt::RenderQueue& queue, rt::Size design) { host_->draw(queue, design); });
}

void Player::attachPlatform() {
    window_ = attachRenderer(config_.headless, config_.windowSize);
    if (window_) rt::Director::instance().setFrameSize(window_->drawableSize());
    if (config_.headless) return rt::AudioEngine::instance().setBackend(nullptr);

    // The audio device opens on a worker (without a device that alone takes a tenth of a second or more),
    // after the window, so that SDL's video is set up on this thread first; the first frames do not wait for
    // it. Until it arrives, its stand-in remembers the music and the looped effects.
    auto deferred = std::make_unique<rt::DeferredAudio>();
    std::weak_ptr<char> alive = deferred->aliveToken();
    rt::DeferredAudio* standIn = deferred.get();
    rt::AudioEngine::instance().setBackend(std::move(deferred));
    rt::startWorker([alive, standIn] {
        auto opened = std::make_shared<std::unique_ptr<rt::AudioBackend>>();
        auto error = std::make_shared<std::string>();
        *opened = rt::SdlMixerAudio::create(*error);
        rt::MainThreadQueue::instance().post([alive, standIn, opened, error] {
            if (!*opened) rt::log("audio: %s; sounds are silent", error->c_str());
            // A stand-in already replaced (a run that ended) drops the device.
            if (!alive.expired()) standIn->arrive(std::move(*opened));
        });
    });
}

void Player::frame() {
    rt::Director& director = rt::Director::instance();
    if (!window_) {
        director.mainLoop();
        host_->update(time());
        frameEnded();
        if (config_.realtime) pace();
        return;
    }
    window_->pollEvents({
        .pointer =
            [this, &director](int phase, rt::Vec2 pixel) {
                static constexpr TouchPhase kPhases[] = {TouchPhase::Down, TouchPhase::Move, TouchPhase::Up};
                touch(kPhases[phase], director.convertFromWindow(pixel));
            },
        .back = [this] { backKey(); },
        .close = [&director] { director.end(0); },
        .hidden = [this] { background(); },
        .shown = [this] { foreground(); },
    });
    if (ended()) return;
    // Stretch to fill: the design space follows the drawable, whatever its size.
    if (rt::Size drawable = window_->drawableSize(); drawable.width > 0 && drawable.height > 0)
        director.setFrameSize(drawable);
    director.mainLoop();
    host_->update(time());
    frameEnded();
    pace();
}

void Player::replayFrame() {
    replaying_ = true;
    rt::Director::instance().mainLoop();
    host_->update(time());
    replaying_ = false;
}

void Player::pace() {
    using Clock = std::chrono::steady_clock;
    auto interval =
        std::chrono::nanoseconds(static_cast<int64_t>(rt::Director::instance().getAnimationInterval() * 1e9));
    int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    if (nextFrameNs_ == 0 || now - nextFrameNs_ > interval.count()) nextFrameNs_ = now;
    nextFrameNs_ += interval.count();
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(nextFrameNs_)));
}
