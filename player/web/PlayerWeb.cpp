// The browser side of the player: the page's canvas and the browser's audio; frames are paced by the
// browser (its animation frames, at the game's frame rate) or, headless, run as fast as they go with the
// page kept responsive. The data folder lives in the browser's storage, written back after every frame
// that changed a setting.
#include "Player.h"

#include "SimulatedHost.h"
#include "audio/AudioEngine.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "platform/Director.h"
#include "render/Renderer.h"
#include "web/WebAudio.h"
#include "web/WebCanvas.h"

#include <emscripten.h>

namespace {

rt::WebCanvas* canvas = nullptr; // owned by the renderer
bool settingsChanged = false;
int yieldCountdown = 0;

// Waits until the browser's next animation frame at least `seconds` after the previous one; `time` is the
// game time reached, for the page to show.
EM_ASYNC_JS(void, lumora_wait_frame, (double seconds, double time), {
    if (Module.onGameTime) Module.onGameTime(time);
    const due = (Module.lumoraLastFrame || 0) + seconds * 1000;
    for (;;) {
        const now = await new Promise(function(resolve) { requestAnimationFrame(resolve); });
        // A frame of up to 4 ms early counts: the display's refresh rarely divides the step exactly.
        if (now >= due - 4) {
            Module.lumoraLastFrame = now - due > seconds * 1000 ? now : due;
            return;
        }
    }
});

// Writes the data folder back to the browser's storage.
EM_JS(void, lumora_store_data, (), {
    if (Module.lumoraStoreData) Module.lumoraStoreData();
});

// A message of the host bridge, for the page: `out` from the game to the host app, else the host's answer.
EM_JS(void, lumora_host_message, (int out, const char* json), {
    if (Module.onHostMessage) Module.onHostMessage(out ? 'out' : 'in', UTF8ToString(json));
});

// The run is over: the page stores the data folder and shows its end screen.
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
    static bool observing = false;
    if (!observing)
        rt::trace().addObserver([](const rt::TraceEvent& e) {
            settingsChanged |= e.ev == "setting";
            if (e.ev == "host_out" || e.ev == "host_in")
                lumora_host_message(e.ev == "host_out", e.text("json").c_str());
        });
    observing = true;
}

void Player::detachPlatform() {
    lumora_run_ended(exitStatus_.value_or(0));
}

void Player::frame() {
    rt::Director& director = rt::Director::instance();
    if (hasWindow()) {
        canvas->pollEvents({
            .pointer =
                [this, &director](int phase, rt::Vec2 pixel) {
                    touch(static_cast<TouchPhase>(phase), director.convertFromWindow(pixel));
                },
            .back = [this] { backKey(); },
        });
        if (ended()) return;
        // Stretch to fill: the design space follows the canvas, whatever its size.
        if (rt::Size drawable = canvas->drawableSize(); drawable.width > 0 && drawable.height > 0)
            director.setFrameSize(drawable);
    }
    director.mainLoop();
    host_->update(time());
    frameEnded();
    if (settingsChanged) lumora_store_data();
    settingsChanged = false;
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
