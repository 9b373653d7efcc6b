// One run of the game on the desktop: sets up the runtime (assets, data folder, settings, audio, host),
// launches the game, and steps frames on the virtual clock. The script runner and the tests drive it.
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SimulatedHost;
namespace rt {
class SdlWindow;
}

struct PlayerConfig {
    // Headless: offscreen GL, virtual time as fast as the machine goes. Otherwise a window paced at the
    // frame rate (falling back to offscreen when the window cannot be opened).
    bool headless = true;
    // --window-size: the window's size in pixels when it opens (the first player's; the window is the
    // process's), or the frame's headless. The design area is stretched over it.
    rt::Size windowSize{960, 640};
    std::string assetsDir;  // the asset pack; empty: the pack the build generated
    std::string dataDir;    // writable folder and settings store; empty: ~/.local/share/lumora
    std::string startScene; // --start
    std::string hostMode = "desktop";
    // Headless, draw a frame only when something looks at it (a shot, a capture) instead of every frame:
    // much faster for long scripted runs; what the game does is the same.
    bool drawOnDemand = false;
    // --promo-server: the promotion server; empty: $LUMORA_PROMO_SERVER, else the build default
    std::string promoServer;
    // --realtime: headless frames paced to the wall clock as in the window, so that a real server's answers
    // arrive at the game time they would on a device.
    bool realtime = false;
    // --check-damage N: headless, every Nth frame is drawn too, and each frame drawn only where it changed
    // is compared with the whole frame drawn again (rt::Renderer::setDamageCheck); 0: off.
    int checkDamageEvery = 0;
};

class Player {
public:
    explicit Player(PlayerConfig config);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Runs the start-up hook and the launch sequence.
    void launch();
    // One frame of game time.
    void frame();
    void frames(int64_t count);
    // Whole frames covering `seconds` of game time.
    void advance(double seconds);

    // Called at the end of every frame, after the frame's events were traced (the trace writer flushes
    // there, the storyboard takes its shots there).
    void addFrameEndHook(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }

    // Input, as the platform delivers it (design points). Once the game has ended, nothing is delivered;
    // while the host app's own view covers the game (its interstitial), no touch and no back key is.
    enum class TouchPhase { Down, Move, Up, Cancel };
    void touch(TouchPhase phase, rt::Vec2 point);
    void backKey();
    void hostMessage(const std::string& json);
    // The app goes to the background (a minimised window, a hidden page) and comes back; every platform
    // calls these, and so do the script's `background` and `foreground`. In the background no frame runs
    // (game time stands still), the sounds hold, and no touch or key reaches the game.
    void background();
    void foreground();
    bool inBackground() const { return inBackground_; }

    // One input, as delivered above: what a run's input is, for those that play it again.
    struct Input {
        enum class Kind { Touch, BackKey, HostMessage, Background, Foreground };
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Down;
        rt::Vec2 point;
        std::string json;
    };
    void deliver(const Input& input);
    // Called before each input is delivered, between frames: the storyboard runs frames there until its
    // pending shot is taken; the pack reload keeps the input of the current scene.
    void addBeforeInputHook(std::function<void(const Input&)> hook) {
        beforeInputHooks_.push_back(std::move(hook));
    }
    // One frame as fast as it goes, neither drawn nor paced nor polling the window (the pack reload's
    // replay of a scene up to where it was).
    void replayFrame();

    // Whether frames draw on real GL (false when no GL context could be made: nothing is drawn).
    static bool hasRenderer();
    // Whether this machine can show a window (a display on the desktop).
    static bool windowAvailable();
    // True while a window is shown (not headless, and the window could be opened).
    bool hasWindow() const;

    // Writes the current frame as a PNG; false with a reason when it cannot.
    bool shot(const std::string& file, std::string& error);
    // The current frame's pixels (RGBA, rows from the top); false with a reason when there is none.
    bool framePixels(int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

    bool ended() const;
    std::optional<int> exitStatus() const { return exitStatus_; }
    const PlayerConfig& config() const { return config_; }
    double time() const;
    // The simulated host app of the desktop player (banner and interstitial state for the frame renderer,
    // saved photos). In the browser the host app is the page's.
    SimulatedHost& host() { return *host_; }

    static std::string defaultDataDir();
    // The platform hears how the run ended as main returns it (the page shows it on its end screen);
    // returns `status`.
    static int exitWith(int status);

private:
    // The platform's side (PlayerDesktop.cpp, web/PlayerWeb.cpp): the GL context and the audio backend;
    // at the end of the run, whatever the platform does then (the page shows its end screen).
    void attachPlatform();
    void detachPlatform();
    // The platform's host app: the transport of the host channel, and whatever the host shows.
    void attachHost();
    // Waits for the wall-clock time of the next frame.
    void pace();
    // Delivers an input past the host's view: to the game, or to the app's life (background, foreground).
    void dispatch(const Input& input);
    // Whether the host app shows a view of its own over the whole game (the simulated interstitial, or the
    // page's host's), which takes the touches and the back key.
    bool hostCoversGame() const;

    PlayerConfig config_;
    std::optional<int> exitStatus_;
    bool inBackground_ = false;
    bool touchHeld_ = false; // a finger the game follows, last at heldAt_
    rt::Vec2 heldAt_;
    std::unique_ptr<SimulatedHost> host_;
    rt::SdlWindow* window_ = nullptr; // owned by the renderer
    int64_t nextFrameNs_ = 0;         // wall-clock pacing (window or --realtime)
    std::vector<std::function<void()>> frameEndHooks_;
    std::vector<std::function<void(const Input&)>> beforeInputHooks_;
    bool replaying_ = false;
    bool inInputHook_ = false;
    void frameEnded();
    void beforeInput(const Input& input);
    // Draws the current state into the frame target when the last frame is not at hand; false with a
    // reason when there is no renderer.
    bool holdCurrentFrame(std::string& error);
};
