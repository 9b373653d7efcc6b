#include "Player.h"

#include "SimulatedHost.h"
#include "app/AppDelegate.h"
#include "audio/AudioEngine.h"
#include "bridge/NDKHelper.h"
#include "core/Log.h"
#include "demos/DemoScenes.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/HostChannel.h"
#include "platform/HttpClient.h"
#include "platform/NetTransport.h"
#include "platform/Settings.h"
#include "promotion/Promotion.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"

#include <cmath>
#include <cstdlib>

namespace {
// Abandoned transfers return within milliseconds; this only bounds a backend that does not.
constexpr double kTransferEndSeconds = 2.0;
} // namespace

#ifndef LUMORA_DEFAULT_ASSETS
// Used when the build names no asset folder; being relative, it depends on the working directory.
#define LUMORA_DEFAULT_ASSETS "assets"
#endif

bool Player::hasRenderer() {
    return rt::Renderer::instance().isReady();
}

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/lumora; with neither variable it is a folder relative to the working
// directory.
std::string Player::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lumora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/lumora";
    return "lumora-data";
}

Player::Player(PlayerConfig config) : config_(std::move(config)) {
    if (config_.assetsDir.empty()) {
        const char* env = std::getenv("LUMORA_ASSETS");
        config_.assetsDir = env && *env ? env : LUMORA_DEFAULT_ASSETS;
    }
    if (config_.dataDir.empty()) config_.dataDir = defaultDataDir();

    registerDemoScenes();
    rt::Director& director = rt::Director::instance();
    director.reset();
    director.setFrameSize(config_.windowSize);
    director.setExitHandler([this](int status) { exitStatus_ = status; });

    rt::FileUtils& files = rt::FileUtils::instance();
    files.clearSearchPaths();
    files.setResourceRoot(config_.assetsDir);
    files.setWritablePath(config_.dataDir);
    rt::FileUtils::removeStaleTemporaryFiles(files.getWritablePath());
    rt::Settings::instance().open(files.getWritablePath() + "settings.json");
    rt::TextureCache::instance().removeAllTextures();

    attachPlatform();
    rt::Renderer::instance().setDamageCheck(config_.checkDamageEvery > 0);
    director.setFrameRenderer([this, frame = int64_t{0}]() mutable {
        rt::Renderer& renderer = rt::Renderer::instance();
        bool checked = config_.checkDamageEvery > 0 && ++frame % config_.checkDamageEvery == 0;
        if ((!replaying_ && (window_ || !config_.drawOnDemand || checked)) || renderer.hasPendingCapture())
            renderer.drawFrame(rt::Director::instance().frame());
    });

    // A new run starts with no host-message handlers, as a new process would.
    NDKHelper::resetForNewRun();
    attachHost();
    if (config_.promoServer.empty()) {
        const char* env = std::getenv("LUMORA_PROMO_SERVER");
        config_.promoServer = env && *env ? env : PromotionConfig::buildDefaults().serverBase;
    }
    // Empty: no server, and no promotion request is made.
    Promotion::instance()->resetForNewRun();
    Promotion::instance()->setServerBase(config_.promoServer);
}

Player::~Player() {
    // Answers still on their way belong to this run; they must not land in the next one. Its transfers are
    // abandoned and their workers joined here, before the process exits: a worker still busy while exit()
    // tears down the libraries it uses would crash it.
    rt::HttpClient::instance().shutdown();
    if (int left = rt::endTransferRun(kTransferEndSeconds); left > 0)
        rt::log("%d network transfer(s) did not end in %.1f s; the run ends without them", left,
                kTransferEndSeconds);
    rt::Settings::instance().flush();
    rt::HostChannel::instance().setTransport(nullptr);
    rt::Renderer::instance().setOverlay(nullptr);
    rt::Renderer::instance().setDamageCheck(false);
    rt::Director::instance().setFrameRenderer(nullptr); // it draws through this player
    rt::Renderer::instance().dropPendingCaptures();     // a photo asked for in this run is not the next's
    rt::AudioEngine::instance().resume();               // the next run starts in the foreground
    rt::Director::instance().setExitHandler(nullptr);
    // The frame renderer points at this player; frames run after it (by a test) draw nothing.
    rt::Director::instance().setFrameRenderer(nullptr);
    rt::Director::instance().reset();
    detachPlatform();
}

// The start scene must be set before the application launches, since launching is what makes use
// of it.
void Player::launch() {
    lumoraStartupHook();
    AppDelegate::setStartScene(config_.startScene);
    if (rt::Application* app = rt::Application::instance()) app->applicationDidFinishLaunching();
}

// Hooks run in the order they were added. A hook must not add another one: growing the vector
// would invalidate this loop.
void Player::frameEnded() {
    for (const auto& hook : frameEndHooks_)
        hook();
}

void Player::beforeInput(const Input& input) {
    // An input a hook itself delivers is not held again.
    if (inInputHook_) return;
    inInputHook_ = true;
    for (const auto& hook : beforeInputHooks_)
        hook(input);
    inInputHook_ = false;
}

void Player::frames(int64_t count) {
    for (int64_t i = 0; i < count && !ended(); ++i)
        frame();
}

// Rounds to the nearest whole frame. At 60 frames a second, 0.5 s is 30 frames, 0.02 s is one, and
// 0.005 s is none.
void Player::advance(double seconds) {
    double interval = rt::Director::instance().getAnimationInterval();
    frames(static_cast<int64_t>(std::llround(seconds / interval)));
}

double Player::time() const {
    return rt::Director::instance().getTime();
}

bool Player::ended() const {
    return exitStatus_.has_value();
}

void Player::touch(TouchPhase phase, rt::Vec2 point) {
    deliver({.kind = Input::Kind::Touch, .phase = phase, .point = point});
}

void Player::backKey() {
    deliver({.kind = Input::Kind::BackKey});
}

void Player::hostMessage(const std::string& json) {
    deliver({.kind = Input::Kind::HostMessage, .json = json});
}

void Player::background() {
    deliver({.kind = Input::Kind::Background});
}

void Player::foreground() {
    deliver({.kind = Input::Kind::Foreground});
}

void Player::deliver(const Input& input) {
    const bool finger = input.kind == Input::Kind::Touch || input.kind == Input::Kind::BackKey;
    if (finger && !ended() && hostCoversGame()) {
        // The host's own view over everything (its interstitial) takes the finger and the back key, as on a
        // device: the game hears nothing of them, but a finger it was following is cancelled.
        if (touchHeld_) dispatch({.kind = Input::Kind::Touch, .phase = TouchPhase::Cancel, .point = heldAt_});
        return;
    }
    dispatch(input);
}

void Player::dispatch(const Input& input) {
    beforeInput(input);
    rt::Application* app = rt::Application::instance();
    switch (input.kind) {
    // As a device does: the game's delegate stops the frame loop, and the platform holds its sounds (the
    // game itself never pauses them). Coming back, the sounds go on first, then the frames.
    case Input::Kind::Background:
        if (inBackground_ || ended()) return;
        inBackground_ = true;
        if (app) app->applicationDidEnterBackground();
        rt::AudioEngine::instance().pause();
        return;
    case Input::Kind::Foreground:
        if (!inBackground_ || ended()) return;
        inBackground_ = false;
        rt::AudioEngine::instance().resume();
        if (app) app->applicationWillEnterForeground();
        return;
    default:
        break;
    }
    // Away, no finger and no key reaches the game (the host's messages still do).
    if (ended() || (inBackground_ && input.kind != Input::Kind::HostMessage)) return;
    auto& events = rt::Director::instance().eventDispatcher();
    switch (input.kind) {
    case Input::Kind::Touch: {
        using P = rt::EventDispatcher::TouchPhase;
        static constexpr P kPhases[] = {P::Down, P::Move, P::Up, P::Cancel};
        touchHeld_ = input.phase == TouchPhase::Down || input.phase == TouchPhase::Move;
        heldAt_ = input.point;
        events.dispatchTouch(kPhases[static_cast<int>(input.phase)], 0, input.point);
        return;
    }
    case Input::Kind::BackKey:
        events.dispatchKey(rt::KeyCode::Back, true);
        events.dispatchKey(rt::KeyCode::Back, false);
        return;
    case Input::Kind::HostMessage:
        rt::HostChannel::instance().deliver(input.json);
        return;
    default:
        return;
    }
}

bool Player::holdCurrentFrame(std::string& error) {
    rt::Renderer& renderer = rt::Renderer::instance();
    if (!renderer.isReady()) {
        error = "no GL renderer (EGL could not be initialised), so there is no frame";
        return false;
    }
    if (!renderer.holdsFrame() || config_.drawOnDemand) {
        // The last frame is not at hand (not drawn, or drawn straight into the window): draw the current
        // state again without advancing time, into the frame target.
        renderer.holdNextFrame();
        renderer.drawFrame(rt::Director::instance().frame());
    }
    return true;
}

bool Player::shot(const std::string& file, std::string& error) {
    if (!holdCurrentFrame(error) || !rt::Renderer::instance().writeFrame(file, error)) {
        error = "shot " + file + ": " + error;
        return false;
    }
    return true;
}

bool Player::framePixels(int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    if (!holdCurrentFrame(error)) return false;
    if (!rt::Renderer::instance().readFrame(width, height, rgba)) {
        error = "reading the frame back failed";
        return false;
    }
    return true;
}
