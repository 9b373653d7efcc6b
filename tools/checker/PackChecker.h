// Checks an asset pack against what the game's code addresses (every module's manifest): each file, each
// node (by its path inside its scene file) and each timeline animation; also the pictures, particle files
// and nested scene files that the pack's own scene and particle files name. Every picture is decoded: a
// damaged or empty PNG counts as missing.
#pragma once

#include <string>
#include <vector>

struct PackReport {
    std::vector<std::string> missing; // one line per missing item, saying what, where and who needs it
    // Content that is there but plays wrong: an animation cut short leaves a node half-moved.
    std::vector<std::string> warnings;
    int files = 0, nodes = 0, animations = 0; // how many were checked
};

// Uses the runtime's file lookup with `dir` as the resource root and the game's search paths.
PackReport checkPack(const std::string& dir);
