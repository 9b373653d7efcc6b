// Test helpers for the host bridge, the scene kit and the simulated host: a temporary data folder, a
// recorder of trace events, and a player with a running scene of our own.
#pragma once

#include "Player.h"
#include "bridge/NDKHelper.h"
#include "core/Trace.h"
#include "platform/Director.h"
#include "scene/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hosttest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class TraceRecorder {
public:
    TraceRecorder() {
        id_ = rt::trace().addObserver([this](const rt::TraceEvent& e) { events_.push_back(e); });
    }
    ~TraceRecorder() { rt::trace().removeObserver(id_); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The `field` of every recorded event of kind `ev`, in order.
    std::vector<std::string> texts(const std::string& ev, const std::string& field) const {
        std::vector<std::string> out;
        for (const rt::TraceEvent& e : events_)
            if (e.ev == ev) out.push_back(e.text(field));
        return out;
    }
    std::vector<std::string> hostOut() const { return texts("host_out", "json"); }
    std::vector<std::string> logs() const { return texts("log", "text"); }
    const std::vector<rt::TraceEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    int id_ = 0;
    std::vector<rt::TraceEvent> events_;
};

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
