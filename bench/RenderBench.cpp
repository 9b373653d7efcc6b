// Frame cost on the offscreen renderer and the latency of pixel hit tests, against the 33.3 ms budget of a
// frame at 30 per second.
#include "FrameBudget.h"
#include "Player.h"
#include "base/PixelCollision.h"
#include "director/Director.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The process id keeps two runs at the same time apart. Within one process the path is the same on
// each call, so a Stage has to remove it before the next one starts.
std::string benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Writes a PNG of one colour into dir and returns its path. With roundShape the pixels outside the
// circle keep their colour and get alpha 0; otherwise the whole picture is opaque.
std::string picture(const std::string& dir, const std::string& name, int w, int h, uint8_t r, uint8_t g,
                    uint8_t b, bool roundShape) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            float dx = x - w / 2.f, dy = y - h / 2.f;
            // The circle has radius w / 2 around the picture's centre. At 200 x 200 the corner (0,
            // 0) gives 100² + 100² = 20000, not below 10000, so it is transparent.
            bool inside = !roundShape || dx * dx + dy * dy < w * w / 4.f;
            p[0] = r, p[1] = g, p[2] = b, p[3] = inside ? 255 : 0;
        }
    std::string path = dir + "/" + name;
    rt::writePng(path, w, h, rgba.data(), false);
    return path;
}

// The player, its scene and a scratch directory for one benchmark run. The scene pointer does not
// own: the Director is given the scene, so the pointer is for use while the Stage lives.
struct Stage {
    std::string dir = benchDir();
    std::unique_ptr<Player> player;
    rt::Scene* scene = nullptr;
    Stage() {
        PlayerConfig config;
        config.headless = true;
        config.dataDir = dir + "/data";
        player = std::make_unique<Player>(config);
        auto s = rt::Scene::create();
        // Taken before the move below, which leaves s empty.
        scene = s.get();
        rt::Director::instance().runWithScene(std::move(s));
        // One frame runs here so that putting the scene in place is not part of the first measured
        // iteration.
        player->frame();
    }
    ~Stage() {
        // The player goes first because its data directory lies inside dir. The error_code
        // overload then reports a failed removal without throwing out of the destructor.
        player.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// 300 sprites over 20 textures (runs of 15 sharing a texture), every sprite's tint and opacity changed each
// frame. Timed: visiting the scene, batching and submitting to GL; not timed: waiting for the GPU.
void FrameOf300Sprites(benchmark::State& state) {
    Stage stage;
    if (!rt::Renderer::instance().isReady()) {
        state.SkipWithError("no GL");
        return;
    }
    std::vector<rt::Sprite*> sprites;
    for (int t = 0; t < 20; ++t) {
        // Appended rather than added to a literal: gcc 12 at -O3 warns falsely of an overlapping copy there.
        std::string file = picture(stage.dir, std::string("t").append(std::to_string(t)).append(".png"), 64,
                                   64, uint8_t(t * 12), uint8_t(255 - t * 12), 128, false);
        for (int k = 0; k < 15; ++k) {
            auto s = rt::Sprite::create(file);
            // i numbers the sprites 0 to 299 across the textures, on a grid of 20 columns and 15
            // rows. Sprite 299 lands at (895, 572), rotated by 50.
            int i = t * 15 + k;
            s->setPosition(float(40 + (i % 20) * 45), float(40 + (i / 20) * 38));
            s->setRotation(float(i % 7) * 10);
            sprites.push_back(stage.scene->addChild(std::move(s)));
        }
    }
    rt::Renderer& renderer = rt::Renderer::instance();
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < sprites.size(); ++i) {
            // The value shifts with sprite and frame, so the tint differs from one frame to the
            // next. Sprite 40 in frame 2 gives 306 & 255 = 50: colour {255, 50, 205} and opacity
            // 128 + 25 = 153. Opacity stays within 128 to 255.
            auto v = static_cast<uint8_t>((i * 7 + frame * 13) & 0xff);
            sprites[i]->setColor({255, v, uint8_t(255 - v)});
            sprites[i]->setOpacity(static_cast<uint8_t>(128 + (v >> 1)));
        }
        renderer.drawFrame(rt::frameShowing(stage.scene));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // UseManualTime() below makes the benchmark report this figure instead of the loop's own
        // wall time.
        state.SetIterationTime(seconds);
        total += seconds;
        ++frame;
        // Runs after the clock has been read: it drains the GPU's work so that one frame's drawing
        // does not slow the submission of the next.
        glFinish();
    }
    // Worked out by hand because a FrameBudget would count the glFinish() too. A total of 1 s over
    // 100 frames is 10 ms each, or 30 percent.
    state.counters["budget_pct"] = total / frame / kFrameBudgetSeconds * 100;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    // The number of textures used above, reported beside draw_calls for comparison; it must follow
    // the loop's 20 if that changes.
    state.counters["texture_runs"] = 20;
}
BENCHMARK(FrameOf300Sprites)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame, timed until the GPU (llvmpipe: the CPU's other cores) has finished drawing it.
void FrameOf300SpritesFinished(benchmark::State& state) {
    Stage stage;
    if (!rt::Renderer::instance().isReady()) {
        state.SkipWithError("no GL");
        return;
    }
    for (int t = 0; t < 20; ++t) {
        std::string file = picture(stage.dir, std::string("t").append(std::to_string(t)).append(".png"), 64,
                                   64, uint8_t(t * 12), 80, 128, false);
        for (int k = 0; k < 15; ++k) {
            auto s = rt::Sprite::create(file);
            int i = t * 15 + k;
            // The same grid as above, but with no rotation, and the loop below changes no tint or
            // opacity: it times drawing and finishing alone.
            s->setPosition(float(40 + (i % 20) * 45), float(40 + (i / 20) * 38));
            stage.scene->addChild(std::move(s));
        }
    }
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rt::Renderer::instance().drawFrame(rt::frameShowing(stage.scene));
        // Inside the timed span here, so the figure includes the rendering itself and not just its
        // submission.
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frames;
    }
    state.counters["budget_pct"] = total / frames / kFrameBudgetSeconds * 100;
}
BENCHMARK(FrameOf300SpritesFinished)->Unit(benchmark::kMillisecond);

// One hit test on 200 x 200 sprites (round pictures, so the test has real transparency to look at).
void HitTest(benchmark::State& state, bool spriteTest) {
    Stage stage;
    PixelCollision* hit = PixelCollision::getInstance();
    if (!hit->hasPixels()) {
        state.SkipWithError("no GL");
        return;
    }
    auto a = rt::Sprite::create(picture(stage.dir, "a.png", 200, 200, 255, 0, 0, true));
    auto b = rt::Sprite::create(picture(stage.dir, "b.png", 200, 200, 0, 0, 255, true));
    // The centres are 150 and 50 apart, about 158 in all. That is less than the two radii of 100
    // together, so the round shapes overlap. The point tested below lies (20, 10) from the
    // position of a.
    a->setPosition(400, 300);
    b->setPosition(550, 350);
    // The scene takes ownership and hands back the raw pointers that the tests need; a and b are
    // empty from here on.
    rt::Sprite* sa = stage.scene->addChild(std::move(a));
    rt::Sprite* sb = stage.scene->addChild(std::move(b));
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool result = spriteTest ? hit->collidesWithSprite(sa, sb) : hit->collidesWithPoint(sa, {420, 310});
        benchmark::DoNotOptimize(result);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    state.counters["ms"] = total / runs * 1000;
    state.counters["budget_pct"] = total / runs / kFrameBudgetSeconds * 100;
    // Drops the shared instance while the Stage and its player still exist, since they go at the
    // closing brace. hit must not be used after this.
    PixelCollision::destroyInstance();
}
BENCHMARK_CAPTURE(HitTest, collidesWithPoint_200x200, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HitTest, collidesWithSprite_200x200, true)->Unit(benchmark::kMicrosecond);

} // namespace
