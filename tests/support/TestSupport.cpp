#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("lumora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TraceRecorder::TraceRecorder() {
    id_ = rt::trace().addObserver([this](const rt::TraceEvent& e) { events_.push_back(e); });
}

TraceRecorder::~TraceRecorder() {
    rt::trace().removeObserver(id_);
}

std::vector<rt::TraceEvent> TraceRecorder::of(const std::string& ev) const {
    std::vector<rt::TraceEvent> out;
    for (const auto& e : events_)
        if (e.ev == ev) out.push_back(e);
    return out;
}

std::vector<std::string> TraceRecorder::logs() const {
    std::vector<std::string> out;
    for (const auto& e : of("log"))
        out.push_back(e.text("text"));
    return out;
}

namespace {
PlayerConfig headless(const std::string& resources, const std::string& data) {
    PlayerConfig config;
    config.headless = true;
    config.assetsDir = resources;
    config.dataDir = data;
    return config;
}
} // namespace

Stage::Stage(const std::string& resources) : player_(headless(resources, data_.path().string())) {
    auto scene = rt::Scene::create();
    scene_ = scene.get();
    rt::Director::instance().runWithScene(std::move(scene));
    frames(1);
}

void Stage::frames(int n) {
    player_.frames(n);
}

std::string packDir() {
    const char* dir = std::getenv("LUMORA_ASSETS");
    return dir && std::filesystem::is_directory(dir) ? dir : "";
}

} // namespace testing_support
