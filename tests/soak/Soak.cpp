// lumora-soak exit|kill --player PATH --work DIR [--runs N] [--jobs N] [--seconds S] [--realtime]
//                       [--server answers|stalls|stalls-pictures] [--exit-within S] [--script FILE]
// lumora-soak damaged-pack --pack DIR --work DIR --damage empty|flipped
#include "soak/Soak.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

const char* const kUsage =
    "usage: lumora-soak exit|kill --player PATH --work DIR [--runs N] [--jobs N] [--seconds S] [--realtime]\n"
    "                   [--server answers|stalls|stalls-pictures] [--exit-within S] [--script FILE]\n"
    "       lumora-soak damaged-pack --pack DIR --work DIR --damage empty|flipped\n";

// Fills the options from the words after the command; false sends main to the usage text. Options
// are not matched to the command, so main itself checks what each command needs.
bool parse(int argc, char** argv, soak::Options& o) {
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // A value option given last, with no word after it, matches no branch and is refused like
        // an unknown one.
        bool hasValue = i + 1 < argc;
        if (arg == "--realtime")
            o.realtime = true;
        else if (arg == "--server" && hasValue)
            o.server = argv[++i];
        else if (arg == "--player" && hasValue)
            o.player = argv[++i];
        else if (arg == "--work" && hasValue)
            o.work = argv[++i];
        else if (arg == "--runs" && hasValue)
            o.runs = std::atoi(argv[++i]);
        else if (arg == "--jobs" && hasValue)
            o.jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--seconds" && hasValue)
            o.seconds = argv[++i];
        else if (arg == "--exit-within" && hasValue)
            o.exitSeconds = std::atof(argv[++i]);
        else if (arg == "--script" && hasValue)
            o.script = argv[++i];
        else if (arg == "--pack" && hasValue)
            o.pack = argv[++i];
        else if (arg == "--damage" && hasValue)
            o.damage = argv[++i];
        else
            return false;
    }
    // atoi turns a word that is no number into 0, so "--runs abc" is refused here, while "--jobs
    // abc" has already been raised to 1.
    return !o.work.empty() && o.runs > 0;
}

} // namespace

// Returns 2 for a command line it cannot run, else the command's own 0 or 1.
int main(int argc, char** argv) {
    soak::Options options;
    if (argc < 2 || !parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Comes before the player check because copying a pack runs no player, and before the work
    // folder is made because damagedPack clears and fills that folder itself.
    if (std::strcmp(argv[1], "damaged-pack") == 0 && !options.pack.empty() &&
        (options.damage == "empty" || options.damage == "flipped"))
        return soak::damagedPack(options);
    if (options.player.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.work, ec);
    if (std::strcmp(argv[1], "exit") == 0) return soak::exitSoak(options);
    // A kill without a script, like an unknown command, falls through to the usage text.
    if (std::strcmp(argv[1], "kill") == 0 && !options.script.empty()) return soak::killSoak(options);
    std::fputs(kUsage, stderr);
    return 2;
}
