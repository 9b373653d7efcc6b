// Loading scene files: a synthetic file of 300 nodes and 50 animations (tree and timeline, pictures
// already cached), and decoding and uploading the pictures of the pack's largest scene.
#include "Player.h"
#include "platform/FileUtils.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include "render/Image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// 30 groups of a sprite with 8 sprite children and a button: 300 nodes; 50 animations of 6 tracks each.
std::string bigSceneFile() {
    std::ostringstream s;
    s << R"({"format": "lumora-scene/1", "fps": 60, "root": {"name": "root", "size": [960, 640], "children": [)";
    for (int g = 0; g < 30; ++g) {
        s << (g ? "," : "") << R"({"name": "group)" << g << R"(", "kind": "sprite", "picture": "bench/p)"
          << g % 10 << R"(.png", "position": [)" << g * 30 << R"(, 300], "children": [)";
        for (int c = 0; c < 8; ++c)
            s << (c ? "," : "") << R"({"name": "item)" << c << R"(", "kind": "sprite", "picture": "bench/p)"
              << c << R"(.png", "position": [10, 10], "scale": 0.5, "z": )" << c << "}";
        s << R"(, {"name": "button", "kind": "button", "picture": "bench/p9.png", "position": [5, 5]}]})";
    }
    s << R"(]}, "animations": [)";
    for (int a = 0; a < 50; ++a) {
        s << (a ? "," : "") << R"({"name": "anim)" << a << R"(", "length": 60, "tracks": [)";
        for (int t = 0; t < 6; ++t)
            s << (t ? "," : "") << R"({"node": "group)" << (a + t) % 30 << "/item" << t % 8
              << R"(", "scale": [[0, 1], [30, 1.2, "inOut"], [60, 1]]})";
        s << "]}";
    }
    s << "]}";
    return s.str();
}

void writeTinyPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 8;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(8 * 8 * 4, 200);
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

struct BenchPack {
    fs::path dir = fs::temp_directory_path() / "lumora-bench-pack";
    BenchPack() {
        fs::create_directories(dir / "bench");
        // Appended rather than added to a literal: gcc 12 at -O3 warns falsely of an overlapping copy.
        for (int i = 0; i < 10; ++i)
            writeTinyPng(dir / "bench" / std::string("p").append(std::to_string(i)).append(".png"));
        std::ofstream(dir / "big.csb") << bigSceneFile();
    }
    ~BenchPack() { fs::remove_all(dir); }
};

// Argument 1: the file changes before every load, so it is parsed each time (once for the tree; the
// timeline reuses that). Argument 0: the file is unchanged, so its parsed description is reused.
void BM_LoadScene300Nodes50Animations(benchmark::State& state) {
    bool changed = state.range(0) == 1;
    BenchPack pack;
    PlayerConfig config;
    config.assetsDir = pack.dir.string();
    config.dataDir = (pack.dir / "data").string();
    Player player(config);
    rt::SceneFile::load("big.csb"); // fills the texture cache
    std::string text = bigSceneFile();
    int round = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            std::ofstream(pack.dir / "big.csb") << text << std::string(++round % 2, ' ');
            state.ResumeTiming();
        }
        auto root = rt::SceneFile::load("big.csb");
        auto timeline = rt::SceneFile::loadTimeline("big.csb");
        timeline->startOn(root.get());
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_LoadScene300Nodes50Animations)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every picture a scene file shows, nested files included.
void collectPictures(const std::string& file, std::set<std::string>& out, int depth = 0) {
    auto text = rt::FileUtils::instance().getStringFromFile(file);
    std::string error;
    auto d = text ? rt::parseSceneFile(*text, error) : std::nullopt;
    if (!d || depth > 8) return;
    std::function<void(const rt::NodeDescription&)> walk = [&](const rt::NodeDescription& n) {
        if (!n.picture.empty()) out.insert(n.picture);
        if (!n.file.empty()) collectPictures(n.file, out, depth + 1);
        for (const auto& c : n.children)
            walk(c);
    };
    walk(d->root);
}

// The picture files of the generated pack's scene file with the most picture pixels (nested files
// included), and a label naming it.
std::vector<std::string> largestScenePictures(std::string& label) {
    const char* env = std::getenv("LUMORA_ASSETS");
    std::string packDir = env && *env ? env : "build/assets";
    if (!fs::is_directory(packDir)) return {};
    rt::FileUtils::instance().setResourceRoot(packDir);
    std::vector<std::string> best;
    double mostPixels = 0;
    for (const auto& e : fs::directory_iterator(packDir)) {
        if (e.path().extension() != ".csb") continue;
        std::set<std::string> pictures;
        collectPictures(e.path().filename().string(), pictures);
        double pixels = 0;
        std::vector<std::string> found;
        for (const auto& p : pictures) {
            std::string full = rt::FileUtils::instance().fullPathForFilename(p);
            rt::Image image;
            std::string error;
            if (full.empty() || !rt::readPng(full, image, error)) continue;
            pixels += double(image.width) * image.height;
            found.push_back(full);
        }
        if (pixels > mostPixels) {
            mostPixels = pixels, best = found;
            label = e.path().filename().string() + ": " + std::to_string(found.size()) + " pictures, " +
                    std::to_string(static_cast<long>(mostPixels / 1000)) + " kpixels";
        }
    }
    return best;
}

// Argument 0: decoding only (PNG to premultiplied RGBA). Argument 1: decoding and uploading to GL
// textures on the offscreen context.
void BM_PicturesOfLargestScene(benchmark::State& state) {
    bool upload = state.range(0) == 1;
    fs::path data = fs::temp_directory_path() / "lumora-bench-data";
    PlayerConfig config;
    config.dataDir = data.string();
    Player player(config);
    if (upload && !Player::hasRenderer()) {
        state.SkipWithError("no GL on this machine");
        return;
    }
    std::string label;
    std::vector<std::string> paths = largestScenePictures(label);
    if (paths.empty()) {
        state.SkipWithError("no asset pack (set LUMORA_ASSETS)");
        return;
    }
    for (auto _ : state) {
        for (const auto& path : paths) {
            std::optional<std::string> png = rt::FileUtils::readFile(path);
            int width = 0, height = 0;
            std::string error;
            if (!png || !rt::readPngSize(*png, width, height, error)) continue;
            // Its own texture, as the upload is what is measured (not a page of the runtime atlas).
            rt::Texture texture(path, path, width, height, std::move(*png), false);
            // Asking the opacity decodes the picture; the GL name decodes and uploads it.
            if (upload)
                benchmark::DoNotOptimize(texture.glName());
            else
                benchmark::DoNotOptimize(texture.isOpaque());
        }
    }
    state.SetLabel(label);
    fs::remove_all(data);
}
BENCHMARK(BM_PicturesOfLargestScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
