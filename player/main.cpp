// The `lumora` player: plays the game in a window, or headless for tests and automation.
#include "Monkey.h"
#ifdef __EMSCRIPTEN__
#include "PackReload.h"
#include "web/PackChanges.h"
#else
#include "PackWatch.h"
#endif
#include "Player.h"
#include "ScriptRunner.h"
#include "Storyboard.h"
#include "TraceWriter.h"
#include "app/SceneRegistry.h"
#include "demos/DemoScenes.h"
#include "platform/NetTransport.h"
#include "render/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

const char* const kUsage =
    "usage: lumora [--headless|--window] [--script FILE] [--trace FILE] [--seconds S] [--data-dir DIR]\n"
    "              [--assets DIR] [--start NAME] [--host desktop|silent] [--promo-server URL] [--realtime]\n"
    "              [--monkey SEED [--events N]] [--storyboard DIR] [--watch] [--check-damage N]\n"
    "              [--window-size WxH]\n";

struct Options {
    PlayerConfig config;
    std::optional<bool> headless; // unset: a window when a display is available
    std::string script;
    std::string trace;
    std::string storyboard;
    std::optional<double> seconds;
    bool watch = false;
    std::optional<uint64_t> monkeySeed;
    int64_t monkeyEvents = 10000;
};

std::optional<uint64_t> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--window")
            o.headless = false;
        else if (arg == "--script" && value(v))
            o.script = v;
        else if (arg == "--trace" && value(v))
            o.trace = v;
        else if (arg == "--storyboard" && value(v))
            o.storyboard = v;
        else if (arg == "--data-dir" && value(v))
            o.config.dataDir = v;
        else if (arg == "--assets" && value(v))
            o.config.assetsDir = v;
        else if (arg == "--start" && value(v))
            o.config.startScene = v;
        else if (arg == "--host" && value(v) && (v == "desktop" || v == "silent"))
            o.config.hostMode = v;
        else if (arg == "--promo-server" && value(v) && rt::isFetchableUrl(v))
            o.config.promoServer = v;
        else if (arg == "--realtime")
            o.config.realtime = true;
        else if (arg == "--watch")
            o.watch = true;
        else if (arg == "--seconds" && value(v)) {
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (*end != '\0' || s < 0) return false;
            o.seconds = s;
        } else if (arg == "--monkey" && value(v)) {
            if (!(o.monkeySeed = wholeNumber(v))) return false;
        } else if (arg == "--events" && value(v)) {
            auto n = wholeNumber(v);
            if (!n || *n == 0) return false;
            o.monkeyEvents = static_cast<int64_t>(*n);
        } else if (arg == "--window-size" && value(v)) {
            // WxH in pixels, each from 1 to 16384.
            const size_t x = v.find('x');
            auto w = wholeNumber(v.substr(0, x)),
                 h = x == std::string::npos ? std::nullopt : wholeNumber(v.substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return false;
            o.config.windowSize = {static_cast<float>(*w), static_cast<float>(*h)};
        } else if (arg == "--check-damage" && value(v)) {
            auto n = wholeNumber(v);
            if (!n || *n == 0 || *n > 100000) return false;
            o.config.checkDamageEvery = static_cast<int>(*n);
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else
            return false;
    }
    return true;
}

// The scene classes, for a message about a name that is none of them.
std::string classList() {
    std::string out;
    for (const std::string& name : sceneRegistry::names())
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Plays by itself; a folder of its own for the settings store unless one was given. 0 when no fault.
int playMonkey(Options& options) {
    std::filesystem::path scratch;
    if (options.config.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-monkey.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "lumora: cannot make a data folder for the monkey\n");
            return 2;
        }
        scratch = pattern;
        options.config.dataDir = pattern;
    }
    MonkeyReport report;
    {
        Monkey monkey(options.config, *options.monkeySeed);
        report = monkey.play(options.monkeyEvents);
    }
    std::fputs(report.text(*options.monkeySeed).c_str(), stdout);
    std::error_code ec;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    return report.ok() ? 0 : 1;
}

// With --check-damage: says how many frames were compared and whether any differed; false when one did.
bool damageChecked(const Options& options) {
    if (options.config.checkDamageEvery == 0) return true;
    const rt::Renderer::DamageCheck& check = rt::Renderer::instance().damageCheck();
    std::fprintf(
        stderr,
        "lumora: damage check: %lld frame(s) drawn where damaged, %lld differing from a whole redraw\n",
        static_cast<long long>(check.checked), static_cast<long long>(check.differing));
    return check.differing == 0;
}

#ifndef __EMSCRIPTEN__
// The pack to watch; the build's own is remade from its sources by the generator as they are saved.
PackWatchSetup packWatchSetup(const std::string& pack) {
    std::error_code ec;
    if (!std::filesystem::equivalent(pack, LUMORA_DEFAULT_ASSETS, ec)) return {.pack = pack};
    return {.pack = pack,
            .sources = LUMORA_ASSET_SOURCES,
            .generator = LUMORA_ASSET_GENERATOR,
            .cache = LUMORA_ASSET_CACHE};
}
#endif

// The whole run; its exit status.
int run(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The monkey plays as fast as the machine goes, with nobody watching.
    // The display is looked for only when neither was asked for: it loads SDL and talks to the display.
    options.config.headless =
        options.monkeySeed || (options.headless ? *options.headless : !Player::windowAvailable());
    // Headless, nobody sees a frame but a shot or a capture: draw those only.
    options.config.drawOnDemand = options.config.headless;

    std::unique_ptr<TraceWriter> writer;
    if (!options.trace.empty())
        writer = std::make_unique<TraceWriter>(options.trace, TraceWriter::Style::JsonLines);
    else if (!options.monkeySeed) // a monkey's narration would be thousands of taps; its report tells
        writer = std::make_unique<TraceWriter>("-", TraceWriter::Style::Narration);
    if (writer && !writer->ok()) {
        std::fprintf(stderr, "lumora: cannot write the trace to %s\n", options.trace.c_str());
        return 2;
    }

    registerDemoScenes(); // --start may name them
    if (!options.config.startScene.empty() && !sceneRegistry::has(options.config.startScene)) {
        std::fprintf(stderr, "lumora: --start %s: no such scene class; the classes are: %s\n",
                     options.config.startScene.c_str(), classList().c_str());
        return 2;
    }
    if (options.monkeySeed) return playMonkey(options);

    Player player(options.config);
    player.addFrameEndHook([&writer] {
        if (writer) writer->flush();
    });
    std::unique_ptr<Storyboard> storyboard;
    if (!options.storyboard.empty()) {
        storyboard = std::make_unique<Storyboard>(player, options.storyboard);
        if (!storyboard->ok()) {
            std::fprintf(stderr, "lumora: cannot write the storyboard to %s\n", options.storyboard.c_str());
            return 2;
        }
    }
    // However the run ends, the storyboard gets its last shot and its captions.
    struct FinishStoryboard {
        Storyboard* board;
        ~FinishStoryboard() {
            if (board) board->finish();
        }
    } finishStoryboard{storyboard.get()};
#ifndef __EMSCRIPTEN__
    std::unique_ptr<PackWatch> watch;
    if (options.watch) {
        std::string error;
        if (!(watch = PackWatch::start(player, packWatchSetup(player.config().assetsDir), error))) {
            std::fprintf(stderr, "lumora: --watch: %s\n", error.c_str());
            return 2;
        }
        player.addFrameEndHook([&watch] { watch->poll(); });
    }
#else
    // In the browser the page fetches what changed (?watch=1) and says so.
    std::unique_ptr<PackReload> watch;
    if (options.watch) {
        watch = std::make_unique<PackReload>(player);
        player.addFrameEndHook([&watch] {
            if (changedPackFiles().empty()) return;
            const std::vector<std::string> files = std::exchange(changedPackFiles(), {});
            watch->changed(files);
        });
    }
#endif
    player.launch();

    if (!options.script.empty()) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (options.script != "-") {
            file.open(options.script);
            if (!file) {
                std::fprintf(stderr, "lumora: cannot read the script %s\n", options.script.c_str());
                return 2;
            }
            in = &file;
        }
        ScriptRunner runner(player);
        if (!runner.run(*in)) {
            std::fprintf(stderr, "lumora: %s\n", runner.error().c_str());
            return 2;
        }
        if (runner.quitRequested()) return damageChecked(options) ? player.exitStatus().value_or(0) : 1;
    }
    if (player.hasWindow() && !options.seconds && options.script.empty()) {
        // In a window with nothing else asked for, play until the window is closed.
        while (!player.ended())
            player.frame();
        return player.exitStatus().value_or(0);
    }
    double seconds = options.seconds.value_or(options.script.empty() ? 10.0 : 0.0);
    player.advance(seconds);
    return damageChecked(options) ? player.exitStatus().value_or(0) : 1;
}

} // namespace

int main(int argc, char** argv) {
    return Player::exitWith(run(argc, argv));
}
