// The browser side of the player: the page's canvas and the browser's audio; frames are paced by the
// browser (its animation frames, at the game's frame rate) or, headless, run as fast as they go with the
// page kept responsive. The data folder lives in the browser's storage, written back after every frame
// that changed a setting. The host app is the page's (host.js): it hears each host message with the game
// time it was sent at, hears the game time at the end of every frame, and answers through
// lumora_host_deliver. The page says when the game goes to the background and comes back (a hidden tab, a
// window upright), and how far the activities' parts of the pack have arrived.
#include "Player.h"
#include "web/PackChanges.h"

#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "platform/AssetPacks.h"
#include "platform/HostChannel.h"
#include "render/Renderer.h"
#include "web/WebAudio.h"
#include "web/WebCanvas.h"

#include <emscripten.h>

#include <string>
#include <string_view>

namespace {

rt::WebCanvas* canvas = nullptr; // owned by the renderer
Player* running = nullptr;       // the run the page's host answers
bool settingsChanged = false;
int yieldCountdown = 0;

// Waits until the browser's next animation frame at least `seconds` after the previous one, or until the
// page has news the game must hear at once (Module.lumoraWake: the tab is being hidden, and a hidden tab
// has no animation frames); `time` is the game time reached, for the page to show.
EM_ASYNC_JS(void, lumora_wait_frame, (double seconds, double time), {
    if (Module.onGameTime) Module.onGameTime(time);
    const due = (Module.lumoraLastFrame || 0) + seconds * 1000;
    for (;;) {
        const now = await new Promise(function(resolve) {
            Module.lumoraWake = function() {
                resolve(-1);
            };
            requestAnimationFrame(resolve);
        });
        Module.lumoraWake = null;
        if (now < 0) break;
        // A frame of up to 4 ms early counts: the display's refresh rarely divides the step exactly.
        if (now >= due - 4) {
            Module.lumoraLastFrame = now - due > seconds * 1000 ? now : due;
            break;
        }
    }
});

// A frame begins (1) or ends (0): the page measures it, and keeps its own work (storage) out of it.
EM_JS(void, lumora_frame_mark, (int begins), {
    if (begins ? Module.onFrameStart : Module.onFrameEnd)
        (begins ? Module.onFrameStart : Module.onFrameEnd)();
});

// How far the named part of the pack has arrived, from 0 to 1 (1 when the page has no such part).
EM_JS(double, lumora_pack_progress, (const char* name),
      { return Module.lumoraPackProgress ? Module.lumoraPackProgress(UTF8ToString(name)) : 1; });

// Writes the data folder back to the browser's storage.
EM_JS(void, lumora_store_data, (), {
    if (Module.lumoraStoreData) Module.lumoraStoreData();
});

// The game's message to the host app, sent at game time `time` in a frame of `width` x `height` pixels.
EM_JS(void, lumora_host_send, (const char* json, double time, double width, double height), {
    if (Module.onHostMessage) Module.onHostMessage(UTF8ToString(json), {time, width, height});
});

// Whether the page's host shows a view of its own over the whole game (its interstitial).
EM_JS(int, lumora_host_covers, (), { return Module.onHostCovers && Module.onHostCovers() ? 1 : 0; });

// The end of a frame at game time `time`: the page's host sends the answers that are due.
EM_JS(void, lumora_host_frame, (double time, double width, double height), {
    if (Module.onGameFrame) Module.onGameFrame({time, width, height});
});

void hostSend(const std::string& json) {
    rt::Director& director = rt::Director::instance();
    rt::Size frame = director.getFrameSize();
    lumora_host_send(json.c_str(), director.getTime(), frame.width, frame.height);
}

void hostFrame() {
    rt::Director& director = rt::Director::instance();
    rt::Size frame = director.getFrameSize();
    lumora_host_frame(director.getTime(), frame.width, frame.height);
}

// The run is over with the player's exit status: the page stores the data folder and shows its end screen.
EM_JS(void, lumora_run_ended, (int status), {
    if (Module.onRunEnded) Module.onRunEnded(status);
});

rt::WebCanvas* attachCanvas() {
    static bool tried = false;
    if (tried) return canvas;
    tried = true;
    std::string error;
    auto context = rt::WebCanvas::create("#canvas", error);
    if (!context) {
        rt::log("renderer: %s; nothing is drawn", error.c_str());
        return nullptr;
    }
    canvas = context.get();
    if (!rt::Renderer::instance().attach(std::move(context))) canvas = nullptr;
    return canvas;
}

} // namespace

std::vector<std::string>& changedPackFiles() {
    static std::vector<std::string> files;
    return files;
}

// The page wrote a pack file again (?watch=1): the game takes it in at the end of its frame.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_pack_changed(const char* file) {
    changedPackFiles().push_back(file);
}

// The host app's answer to the game (called by the page); nothing is delivered once the run has ended.

extern "C" EMSCRIPTEN_KEEPALIVE void lumora_host_deliver(const char* json) {
    if (running) running->hostMessage(json);
}

int Player::exitWith(int status) {
    lumora_run_ended(status);
    return status;
}

bool Player::hostCoversGame() const {
    return lumora_host_covers() != 0;
}

bool Player::windowAvailable() {
    return true;
}

bool Player::hasWindow() const {
    return canvas != nullptr && !config_.headless;
}

void Player::attachPlatform() {
    std::unique_ptr<rt::AudioBackend> audio;
    if (!config_.headless) audio = std::make_unique<rt::WebAudio>();
    rt::AudioEngine::instance().setBackend(std::move(audio));
    attachCanvas();
    rt::AssetPacks::instance().setSource(
        [](std::string_view pack) { return lumora_pack_progress(std::string(pack).c_str()); });
    static bool observing = false;
    if (!observing)
        rt::trace().addObserver([](const rt::TraceEvent& e) { settingsChanged |= e.ev == "setting"; });
    observing = true;
}

void Player::attachHost() {
    running = this;
    rt::HostChannel::instance().setTransport(hostSend);
}

void Player::detachPlatform() {
    running = nullptr;
    rt::AssetPacks::instance().setSource(nullptr);
}

void Player::replayFrame() {
    replaying_ = true;
    rt::Director::instance().mainLoop();
    hostFrame();
    replaying_ = false;
}

void Player::frame() {
    rt::Director& director = rt::Director::instance();
    lumora_frame_mark(1);
    if (hasWindow()) {
        canvas->pollEvents({
            .pointer =
                [this, &director](int phase, rt::Vec2 pixel) {
                    touch(static_cast<TouchPhase>(phase), director.convertFromWindow(pixel));
                },
            .back = [this] { backKey(); },
            .away =
                [this](bool away) {
                    away ? background() : foreground();
                    // The page may be about to go for good: what the game holds is stored now.
                    if (away) lumora_store_data();
                },
        });
        if (ended()) {
            lumora_frame_mark(0);
            return;
        }
        // Stretch to fill: the design space follows the canvas, whatever its size.
        if (rt::Size drawable = canvas->drawableSize(); drawable.width > 0 && drawable.height > 0)
            director.setFrameSize(drawable);
    }
    director.mainLoop();
    hostFrame();
    frameEnded();
    if (settingsChanged) lumora_store_data();
    settingsChanged = false;
    lumora_frame_mark(0);
    pace();
}

void Player::pace() {
    if (hasWindow() || config_.realtime) {
        lumora_wait_frame(rt::Director::instance().getAnimationInterval(), time());
        return;
    }
    // Headless: hand the browser a moment now and then, so that the page stays alive.
    if (--yieldCountdown > 0) return;
    yieldCountdown = 30;
    emscripten_sleep(0);
}
