// A run of the game in the player's window, frames paced to the wall clock as a person sees them. The
// window is the process's one (the first player opens it; later ones keep it).
#pragma once

#include "Player.h"
#include "ScriptRunner.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

class WindowRun {
public:
    explicit WindowRun(const std::string& startScene, const std::string& hostMode = "desktop") {
        PlayerConfig config;
        config.headless = false;
        config.dataDir = dir.str();
        config.startScene = startScene;
        config.hostMode = hostMode;
        player = std::make_unique<Player>(std::move(config));
        player->launch();
        player->frame();
    }

    SDL_Window* window() const { return SDL_GL_GetCurrentWindow(); }
    // Runs script lines; returns the runner's error, or "" when all ran.
    std::string script(const std::string& text) {
        ScriptRunner runner(*player);
        std::istringstream in(text);
        return runner.run(in) ? std::string{} : runner.error();
    }
    // Frames covering `s` seconds of game time.
    void seconds(double s) { player->advance(s); }
    // Frames for `s` seconds of the wall clock.
    void wallSeconds(double s) {
        const auto end = Clock::now() + std::chrono::duration<double>(s);
        while (Clock::now() < end && !player->ended())
            player->frame();
    }
    // Frames until `done` holds, for at most `s` seconds of the wall clock (a bound for a loaded machine,
    // where frames fall behind the clock); whether it came to hold.
    bool framesUntil(const std::function<bool()>& done, double s) {
        const auto end = Clock::now() + std::chrono::duration<double>(s);
        while (!done()) {
            if (Clock::now() >= end || player->ended()) return false;
            player->frame();
        }
        return true;
    }

    TempDir dir;
    TraceRecorder trace;
    std::unique_ptr<Player> player;

private:
    using Clock = std::chrono::steady_clock;
};
