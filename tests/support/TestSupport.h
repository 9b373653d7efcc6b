// Small helpers shared by the tests: a temporary folder, a trace recorder, a stage with a running scene.
#pragma once

#include "Player.h"
#include "core/Trace.h"
#include "platform/Director.h"
#include "scene/Scene.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to path()/name, creating folders as needed.
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// Records every trace event while it lives.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    const std::vector<rt::TraceEvent>& events() const { return events_; }
    std::vector<rt::TraceEvent> of(const std::string& ev) const;
    // The text of every `log` event.
    std::vector<std::string> logs() const;
    void clear() { events_.clear(); }

private:
    int id_;
    std::vector<rt::TraceEvent> events_;
};

// A player (runtime singletons reset, resources in `resources`) with a plain running scene to add to.
class Stage {
public:
    explicit Stage(const std::string& resources);
    rt::Scene* scene() const { return scene_; }
    void frames(int n);

private:
    TempDir data_;
    Player player_;
    rt::Scene* scene_ = nullptr;
};

// The generated asset pack (LUMORA_ASSETS), or empty when the tests run without one.
std::string packDir();

} // namespace testing_support
