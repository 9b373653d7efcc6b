// The `lumora` player: plays the game in a window, or headless for tests and automation.
#include "Player.h"
#include "ScriptRunner.h"
#include "TraceWriter.h"
#include "platform/NetTransport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

const char* const kUsage =
    "usage: lumora [--headless|--window] [--script FILE] [--trace FILE] [--seconds S] [--data-dir DIR]\n"
    "              [--assets DIR] [--start NAME] [--host desktop|silent] [--promo-server URL] [--realtime]\n";

struct Options {
    PlayerConfig config;
    std::optional<bool> headless; // unset: a window when a display is available
    std::string script;
    std::string trace;
    std::optional<double> seconds;
};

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
        else if (arg == "--seconds" && value(v)) {
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (*end != '\0' || s < 0) return false;
            o.seconds = s;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    options.config.headless = options.headless.value_or(!Player::windowAvailable());
    // Headless, nobody sees a frame but a shot or a capture: draw those only.
    options.config.drawOnDemand = options.config.headless;

    std::unique_ptr<TraceWriter> writer;
    if (!options.trace.empty())
        writer = std::make_unique<TraceWriter>(options.trace, TraceWriter::Style::JsonLines);
    else
        writer = std::make_unique<TraceWriter>("-", TraceWriter::Style::Narration);
    if (!writer->ok()) {
        std::fprintf(stderr, "lumora: cannot write the trace to %s\n", options.trace.c_str());
        return 2;
    }

    Player player(options.config);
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
        if (runner.quitRequested()) return player.exitStatus().value_or(0);
    }
    if (player.hasWindow() && !options.seconds && options.script.empty()) {
        // In a window with nothing else asked for, play until the window is closed.
        while (!player.ended())
            player.frame();
        return player.exitStatus().value_or(0);
    }
    double seconds = options.seconds.value_or(options.script.empty() ? 10.0 : 0.0);
    player.advance(seconds);
    return player.exitStatus().value_or(0);
}
