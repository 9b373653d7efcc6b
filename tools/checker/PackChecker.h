// Checks an asset pack against what the game's code addresses (every module's manifest): each file, each
// node (by its path inside its scene file) and each timeline animation; also the pictures, particle files
// and nested scene files that the pack's own scene and particle files name. Every picture is decoded: a
// damaged or empty PNG counts as missing, and so does one larger than the player takes (4096 a side).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PackReport {
    std::vector<std::string> missing; // one line per missing item, saying what, where and who needs it
    // Content that is there but plays wrong: an animation cut short leaves a node half-moved, a touch target
    // is too small or too near another for a child's finger (TouchTargets.h).
    std::vector<std::string> warnings;
    int files = 0, nodes = 0, animations = 0, touchTargets = 0; // how many were checked
};

// One part of a pack, to be fetched on its own: its name, the parts it needs besides itself, and its files
// (paths below the pack's folder).
struct PackPart {
    std::string name;
    std::vector<std::string> needs;
    std::vector<std::string> files;
};
inline constexpr std::string_view kFirstPart = "boot";
inline constexpr std::string_view kSharedPart = "shared";

// A pack split for a player that starts before all of it has arrived: first what the menus, the activity
// frame and the ad break name, with every file that no activity names; then the files that several
// activities name; then one part per activity (named after its class, in play order) with the files only
// it names. Each part holds every file its modules' scene and particle files name in turn.
std::vector<PackPart> splitPack(const std::string& dir);

// Uses the runtime's file lookup with `dir` as the resource root and the game's search paths.
PackReport checkPack(const std::string& dir);
