// lumora-assets check DIR
//
// Lists every file, node and animation that the game's code addresses but the pack in DIR lacks, and exits
// with 1 when anything is missing (0 when the pack is complete, 2 on a usage error). A picture that does not
// decode counts as missing; animations that leave a node half-moved when the code cuts them are warnings.
#include "PackChecker.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "check") {
        std::fprintf(stderr, "usage: lumora-assets check DIR\n");
        return 2;
    }
    std::string dir = argv[2];
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "lumora-assets: %s is not a folder\n", dir.c_str());
        return 2;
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
