// lumora-assets check DIR
//   Lists every file, node and animation that the game's code addresses but the pack in DIR lacks, and
//   exits with 1 when anything is missing (0 when the pack is complete, 2 on a usage error). A picture that
//   does not decode counts as missing; animations that leave a node half-moved when the code cuts them are
//   warnings.
// lumora-assets atlas DIR
//   Puts the small pictures of the pack in DIR onto atlas pages and writes their index (see
//   tools/atlas/AtlasPacker.h); exits with 1 when it cannot.
#include "AtlasPacker.h"
#include "PackChecker.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string command = argc == 3 ? argv[1] : "";
    if (command != "check" && command != "atlas") {
        std::fprintf(stderr, "usage: lumora-assets check DIR\n       lumora-assets atlas DIR\n");
        return 2;
    }
    std::string dir = argv[2];
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "lumora-assets: %s is not a folder\n", dir.c_str());
        return 2;
    }
    if (command == "atlas") {
        atlas::Result result;
        std::string error;
        if (!atlas::packFolder(dir, {}, result, error)) {
            std::fprintf(stderr, "lumora-assets: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d pictures on %d atlas pages\n", dir.c_str(), result.pictures, result.pages);
        return 0;
    }
    PackReport report = checkPack(dir);
    for (const auto& line : report.missing)
        std::printf("%s\n", line.c_str());
    for (const auto& line : report.warnings)
        std::printf("warning: %s\n", line.c_str());
    std::printf("%s: %d files, %d nodes, %d animations checked; %zu missing, %zu warnings\n", dir.c_str(),
                report.files, report.nodes, report.animations, report.missing.size(), report.warnings.size());
    return report.missing.empty() ? 0 : 1;
}
