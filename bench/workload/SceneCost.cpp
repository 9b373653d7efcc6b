// The cost of one of the game's scenes as the player shows it: the game is launched into SCENE, left to
// settle (entry fade and opening animations) or played by a script, and timed over a number of frames
// counted from the launch; a shot of the last frame can be written to compare pictures between builds.
//
//   lumora_scene_cost SCENE [--frames N] [--settle N] [--headless] [--shot FILE] [--script FILE]
//                     [--host desktop|silent] [--check-damage]
//
// With --script the script plays from the launch on, and the frames from --settle to --settle + --frames
// are timed wherever the script is then; the run stops there. The host is silent unless --host says.
// --check-damage: every frame drawn where it changed is compared with a whole redraw of the same state (the
// times then include the check); a frame that differs makes the exit status 1.
//
// Prints one line of key=value figures: CPU and wall time per frame, draw calls of the last frame, the share
// of the frame drawn again on average, the damaged rectangles a frame, the pixels filled and blended a frame
// (as shares of the frame; overdraw counts each time), and with --check-damage the frames compared and those
// that differed.
#include "Player.h"
#include "ProcessStats.h"
#include "ScriptRunner.h"
#include "director/Director.h"
#include "render/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora_scene_cost SCENE [--frames N] [--settle N] [--headless] "
                             "[--shot FILE] [--script FILE] [--host desktop|silent] [--check-damage]\n");
        return 2;
    }
    std::string scene = argv[1], shot, script, host = "silent";
    int frames = 300, settle = 150;
    bool headless = false, checkDamage = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settle = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc)
            shot = argv[++i];
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            script = argv[++i];
        else if (std::strcmp(argv[i], "--host") == 0 && i + 1 < argc)
            host = argv[++i];
        else if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else if (std::strcmp(argv[i], "--check-damage") == 0)
            checkDamage = true;
    }
    std::ifstream scriptFile;
    if (!script.empty()) {
        scriptFile.open(script);
        if (!scriptFile) {
            std::fprintf(stderr, "cannot read the script %s\n", script.c_str());
            return 2;
        }
    }
    auto dir = std::filesystem::temp_directory_path() / ("lumora-scene-" + std::to_string(::getpid()));
    PlayerConfig config;
    config.headless = headless;
    config.dataDir = (dir / "data").string();
    config.startScene = scene;
    config.hostMode = host;
    config.checkDamageEvery = checkDamage ? 1 : 0;
    // The run, in a folder of its own that is removed whatever its status.
    auto run = [&]() -> int {
        Player player(config);
        if (!headless && !player.hasWindow()) {
            std::fprintf(stderr, "the window did not open\n");
            return 1;
        }
        // The timed frames are counted at the end of each frame, whoever runs it (this loop or the script).
        int frame = 0, whole = 0;
        double cpu0 = 0, wall0 = 0, cpu = 0, wall = 0, damaged = 0, filled = 0, blended = 0, rects = 0;
        player.addFrameEndHook([&] {
            ++frame;
            if (frame == settle) {
                cpu0 = bench::cpuSeconds();
                wall0 = bench::wallSeconds();
            } else if (frame > settle && frame <= settle + frames) {
                const rt::Renderer::Stats& stats = rt::Renderer::instance().stats();
                damaged += static_cast<double>(stats.damagedPixels);
                filled += static_cast<double>(stats.filledPixels);
                blended += static_cast<double>(stats.blendedPixels);
                rects += static_cast<double>(rt::Renderer::instance().damage().rects().size());
                whole += stats.wholeFrame;
                if (frame == settle + frames) {
                    cpu = bench::cpuSeconds() - cpu0;
                    wall = bench::wallSeconds() - wall0;
                }
            }
        });
        auto timed = [&] { return frame >= settle + frames || player.ended(); };
        player.launch();
        ScriptRunner runner(player);
        int line = 0;
        for (std::string text; !timed() && std::getline(scriptFile, text);)
            if (!runner.runLine(text, ++line)) {
                std::fprintf(stderr, "%s\n", runner.error().c_str());
                return 2;
            }
        while (!timed())
            player.frames(1);
        if (frame < settle + frames) {
            std::fprintf(stderr, "the game ended after %d frames, before the timed ones were over\n", frame);
            return 1;
        }
        rt::Size size = rt::Director::instance().getFrameSize();
        const rt::Renderer::DamageCheck& check = rt::Renderer::instance().damageCheck();
        std::printf("scene=%s frames=%d cpu_ms_per_frame=%.3f wall_ms_per_frame=%.3f draw_calls=%d "
                    "damaged_share=%.3f rects=%.1f filled_share=%.3f blended_share=%.3f whole_frames=%d",
                    scene.c_str(), frames, cpu * 1000 / frames, wall * 1000 / frames,
                    rt::Renderer::instance().stats().drawCalls, damaged / frames / (size.width * size.height),
                    rects / frames, filled / frames / (size.width * size.height),
                    blended / frames / (size.width * size.height), whole);
        int status = 0;
        if (checkDamage) {
            std::printf(" damage_checked=%lld damage_differing=%lld", static_cast<long long>(check.checked),
                        static_cast<long long>(check.differing));
            if (check.differing > 0) status = 1;
        }
        std::printf("\n");
        std::string error;
        if (!shot.empty() && !player.shot(shot, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return status;
    };
    int status = run();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
