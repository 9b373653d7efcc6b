#include "support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace testing_support {

namespace {

// Tests never reach out of this machine, whatever the build or the shell configured: the promotion server
// is a closed loopback port (every request fails at once, as offline) unless a test serves its own.
const bool kLoopbackPromotionServer = [] {
    return setenv("LUMORA_PROMO_SERVER", "http://127.0.0.1:9", 1) == 0;
}();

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

std::string playthroughsDir() {
    return LUMORA_PLAYTHROUGHS;
}

std::string fullGameScript() {
    return LUMORA_FULL_GAME;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testing_support
