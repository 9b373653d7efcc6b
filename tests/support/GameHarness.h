// The whole game in-process, as the headless player runs it: a fresh data folder, a recorder on the
// trace, and the player to drive (frames, touches, keys, host messages, scripts).
#pragma once

#include "Player.h"
#include "ScriptRunner.h"
#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include <memory>
#include <sstream>
#include <string>

class GameHarness {
public:
    explicit GameHarness(PlayerConfig config = {}) {
        if (config.dataDir.empty()) config.dataDir = dir.path();
        player = std::make_unique<Player>(std::move(config));
    }
    // Launches and runs until the first scene is entered.
    void launch() {
        player->launch();
        player->frame();
    }
    // Runs script lines; returns the runner's error, or "" when all ran.
    std::string script(const std::string& text) {
        ScriptRunner runner(*player);
        std::istringstream in(text);
        return runner.run(in) ? std::string{} : runner.error();
    }

    TempDir dir;
    TraceRecorder trace;
    std::unique_ptr<Player> player;
};
