// lumora-assets check DIR
//   Lists every file, node and animation that the game's code addresses but the pack in DIR lacks, and
//   exits with 1 when anything is missing (0 when the pack is complete, 2 on a usage error). A picture that
//   does not decode counts as missing; animations that leave a node half-moved when the code cuts them are
//   warnings, and so are touch targets a child's finger does not hit surely (see TouchTargets.h).
// lumora-assets atlas DIR
//   Puts the small pictures of the pack in DIR onto atlas pages and writes their index (see
//   tools/atlas/AtlasPacker.h); exits with 1 when it cannot.
// lumora-assets labels DIR
//   Lists each label of the placeholder pack in DIR that a parent cannot read: covered by a picture drawn
//   above it, over another label, or crowded by either (see LabelOverlap.h); exits with 1 when any is.
// lumora-assets packs DIR
//   Prints how the pack in DIR splits into parts fetched one by one (see splitPack in PackChecker.h), as
//   JSON: [{"name": "boot", "needs": [], "files": ["Shaders/...", ...]}, ...].
#include "AtlasPacker.h"
#include "LabelOverlap.h"
#include "PackChecker.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + quoted(items[i]);
    return out + "]";
}

std::string packsJson(const std::vector<PackPart>& parts) {
    std::string out = "[\n";
    for (size_t i = 0; i < parts.size(); ++i)
        out += "  {\"name\": " + quoted(parts[i].name) + ", \"needs\": " + list(parts[i].needs) +
               ", \"files\": " + list(parts[i].files) + "}" + (i + 1 < parts.size() ? ",\n" : "\n");
    return out + "]\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string command = argc == 3 ? argv[1] : "";
    if (command != "check" && command != "atlas" && command != "packs" && command != "labels") {
        std::fprintf(stderr, "usage: lumora-assets check DIR\n       lumora-assets atlas DIR\n       "
                             "lumora-assets labels DIR\n       lumora-assets packs DIR\n");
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
    if (command == "labels") {
        LabelReport labels = checkLabels(dir);
        if (!labels.indexed) {
            std::printf("%s: no label index (labels.json): the pack's pictures carry no labels to check\n",
                        dir.c_str());
            return 0;
        }
        for (const auto& line : labels.overlaps)
            std::printf("%s\n", line.c_str());
        std::printf("%s: %d labels in %d scene files checked; %s\n", dir.c_str(), labels.labels,
                    labels.scenes,
                    labels.overlaps.empty() ? "no overlap"
                                            : (std::to_string(labels.overlaps.size()) + " overlaps").c_str());
        return labels.overlaps.empty() ? 0 : 1;
    }
    if (command == "packs") {
        std::fputs(packsJson(splitPack(dir)).c_str(), stdout);
        return 0;
    }
    PackReport report = checkPack(dir);
    for (const auto& line : report.missing)
        std::printf("%s\n", line.c_str());
    for (const auto& line : report.warnings)
        std::printf("warning: %s\n", line.c_str());
    std::printf(
        "%s: %d files, %d nodes, %d animations, %d touch targets checked; %zu missing, %zu warnings\n",
        dir.c_str(), report.files, report.nodes, report.animations, report.touchTargets,
        report.missing.size(), report.warnings.size());
    return report.missing.empty() ? 0 : 1;
}
