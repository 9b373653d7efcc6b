// Test helpers for the host bridge, the scene kit and the simulated host: a temporary data folder, a
// recorder of trace events, and a player with a running scene of our own.
#pragma once

#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include "Player.h"
#include "bridge/NDKHelper.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

// A player (fresh runtime, empty handler list, host as asked) whose running scene holds one layer of type
// L, entered after the first frame.
template <class L> struct SceneWith {
    explicit SceneWith(const std::string& hostMode = "silent") : player(config(data.path(), hostMode)) {
        NDKHelper::installHostReceiver();
        auto scene = rt::Scene::create();
        layer = scene->addChild(std::make_unique<L>());
        rt::Director::instance().runWithScene(std::move(scene));
        player.frame();
    }
    static PlayerConfig config(const std::string& dataDir, const std::string& hostMode) {
        PlayerConfig c;
        c.dataDir = dataDir;
        c.hostMode = hostMode;
        return c;
    }
    TempDir data;
    Player player;
    L* layer = nullptr;
};

} // namespace hosttest
