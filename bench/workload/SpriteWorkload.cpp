// The sprite workload, comparable across runtimes (bench/peers/README.md: the peers' programs draw the same):
// 960 x 640, black clear colour, 300 sprites over 20 solid-colour 64 x 64 pictures (sprite i shows picture
// i mod 20, so consecutive sprites never share one), each moving, fading and scaling for ever with linear
// timing; a fixed step of 1/30 s, no frame cap.
//
//   lumora_sprites MODE [--frames N] [--sprites N] [--empty] [--still] [--no-atlas] [--no-runtime-atlas]
//                  [--markers WARMUP]
//     MODE: update (no drawing), window (drawn into a window), offscreen (drawn every frame, no window)
//     --sprites: how many sprites (default 300)
//     --empty: the same run with no sprites, for the net figures
//     --still: the sprites stand still (nothing on screen changes after the first frame)
//     --no-atlas: the pictures are not put on an atlas page by the pack tool first
//     --no-runtime-atlas: with --no-atlas, nor on the runtime atlas's pages when first drawn: each picture
//       stays a texture of its own
//     --markers: for bench/peers/compare, as the peers' programs do: "start" after WARMUP frames, "end"
//       after N more, then it waits for its standard input to close
//
// Prints one line of key=value figures: CPU and wall time of the frame loop and per frame, the time from
// process start to the first frame shown, draw calls of the last frame, resident memory after 100 frames
// and at the peak.
#include "AtlasPacker.h"
#include "Player.h"
#include "ProcessStats.h"
#include "action/ActionInterval.h"
#include "director/Director.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPictures = 20;
constexpr int kPictureSide = 64;

std::vector<std::string> writePictures(const std::string& dir) {
    std::vector<std::string> files;
    std::vector<uint8_t> rgba(kPictureSide * kPictureSide * 4);
    for (int t = 0; t < kPictures; ++t) {
        for (size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = static_cast<uint8_t>(40 + t * 10);
            rgba[p + 1] = static_cast<uint8_t>(230 - t * 9);
            rgba[p + 2] = static_cast<uint8_t>((t * 67) % 256);
            rgba[p + 3] = 255;
        }
        files.push_back("sprite" + std::to_string(t) + ".png");
        rt::writePng(dir + "/" + files.back(), kPictureSide, kPictureSide, rgba.data(), false);
    }
    return files;
}

std::unique_ptr<rt::Scene> buildScene(const std::vector<std::string>& pictures, int count, bool still) {
    auto scene = rt::Scene::create();
    for (int i = 0; i < count; ++i) {
        auto sprite = rt::Sprite::create(pictures[i % kPictures]);
        // Spread over the screen the same way in every runtime's program.
        sprite->setPosition(static_cast<float>(40 + (i * 7919) % 841),
                            static_cast<float>(40 + (i * 104729) % 561));
        if (still) {
            scene->addChild(std::move(sprite));
            continue;
        }
        std::vector<rt::ActionPtr> move;
        move.push_back(std::make_unique<rt::MoveBy>(1.0, rt::Vec2{40, 0}));
        move.push_back(std::make_unique<rt::MoveBy>(1.0, rt::Vec2{-40, 0}));
        sprite->runAction(
            std::make_unique<rt::RepeatForever>(std::make_unique<rt::Sequence>(std::move(move))));
        auto phase = [](uint8_t opacity, float scale) {
            std::vector<rt::ActionPtr> both;
            both.push_back(std::make_unique<rt::FadeTo>(0.75, opacity));
            both.push_back(std::make_unique<rt::ScaleTo>(0.75, scale));
            return std::make_unique<rt::Spawn>(std::move(both));
        };
        std::vector<rt::ActionPtr> pulse;
        pulse.push_back(phase(77, 1.2f)); // alpha 0.3
        pulse.push_back(phase(255, 1.0f));
        sprite->runAction(
            std::make_unique<rt::RepeatForever>(std::make_unique<rt::Sequence>(std::move(pulse))));
        scene->addChild(std::move(sprite));
    }
    return scene;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: lumora_sprites update|window|offscreen [--frames N] [--sprites N] [--empty] "
                     "[--no-atlas] [--no-runtime-atlas] [--still] [--markers WARMUP]\n");
        return 2;
    }
    std::string mode = argv[1];
    int frames = 3000, sprites = 300, warmup = -1;
    bool empty = false, atlas = true, runtimeAtlas = true, still = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc)
            sprites = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--markers") == 0 && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--empty") == 0)
            empty = true;
        else if (std::strcmp(argv[i], "--no-atlas") == 0)
            atlas = false;
        else if (std::strcmp(argv[i], "--no-runtime-atlas") == 0)
            runtimeAtlas = false;
        else if (std::strcmp(argv[i], "--still") == 0)
            still = true;
    }
    if (mode != "update" && mode != "window" && mode != "offscreen") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    if (frames < 1 || sprites < 0) {
        std::fprintf(stderr, "--frames must be at least 1 and --sprites at least 0\n");
        return 2;
    }

    auto dir = std::filesystem::temp_directory_path() / ("lumora-sprites-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> pictures = writePictures(dir.string());
    atlas::Result packed;
    std::string error;
    if (atlas && !atlas::packFolder(dir.string(), {}, packed, error)) {
        std::fprintf(stderr, "atlas: %s\n", error.c_str());
        return 1;
    }
    if (!atlas && !runtimeAtlas)
        std::ofstream(dir / "atlas.json") << R"({"pages": [], "runtimePages": false})";

    PlayerConfig config;
    config.headless = mode != "window";
    config.drawOnDemand = mode == "update";
    config.dataDir = (dir / "data").string();
    config.assetsDir = dir.string(); // the pictures, and their atlas
    Player player(config);
    if (mode == "window" && !player.hasWindow()) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }
    rt::Director::instance().runWithScene(buildScene(pictures, empty ? 0 : sprites, still));

    // The frame loop itself, unpaced (the player would pace a window to 30 frames a second).
    rt::Director& director = rt::Director::instance();
    if (warmup >= 0) {
        for (int f = 0; f < warmup; ++f)
            director.mainLoop();
        std::puts("start");
        std::fflush(stdout);
    }
    double cpu0 = bench::cpuSeconds(), wall0 = bench::wallSeconds();
    director.mainLoop();
    double firstFrame = bench::secondsSinceProcessStart();
    double rssAt100 = 0;
    for (int f = 1; f < frames; ++f) {
        director.mainLoop();
        if (f == 99) rssAt100 = bench::currentResidentMiB();
    }
    double cpu = bench::cpuSeconds() - cpu0, wall = bench::wallSeconds() - wall0;
    if (warmup >= 0) {
        std::puts("end");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    std::printf("mode=%s%s%s frames=%d cpu_s=%.3f wall_s=%.3f cpu_ms_per_frame=%.3f wall_ms_per_frame=%.3f "
                "first_frame_ms=%.0f draw_calls=%d rss_100_mib=%.1f peak_rss_mib=%.1f\n",
                mode.c_str(), empty ? "-empty" : "", still ? "-still" : "", frames, cpu, wall,
                cpu * 1000 / frames, wall * 1000 / frames, firstFrame * 1000,
                rt::Renderer::instance().stats().drawCalls, rssAt100, bench::peakResidentMiB());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
