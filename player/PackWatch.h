// The desktop side of --watch: the pack's folder watched with inotify, each file written there handed to
// the pack reload at the end of the frame; and, for the pack the build generates, the generator kept
// running on the pack's sources (assets/), remaking what changed as it is saved, so an edit of a scene
// description or of pack.json reaches the running game the same way. What the generator says is wrong
// is said once. Main thread only.
#pragma once

#include "PackReload.h"

#include <memory>
#include <set>
#include <string>
#include <sys/types.h>

namespace rt {
class FolderWatcher;
}

struct PackWatchSetup {
    std::string pack;      // the folder the game reads
    std::string sources;   // the pack's sources; empty: a pack of its own, watched as it is
    std::string generator; // lumora-assets-gen, with `cache` its recipe folder
    std::string cache;
};

class PackWatch {
public:
    // Null with the reason when the pack cannot be watched.
    static std::unique_ptr<PackWatch> start(Player& player, const PackWatchSetup& setup, std::string& error);
    ~PackWatch();
    PackWatch(const PackWatch&) = delete;
    PackWatch& operator=(const PackWatch&) = delete;

    // Takes in what was written since the last call (the player calls it at the end of each frame).
    void poll();

private:
    PackWatch(Player& player, std::unique_ptr<rt::FolderWatcher> pack);
    void startGenerator(const PackWatchSetup& setup);
    void readGenerator();

    PackReload reload_;
    std::unique_ptr<rt::FolderWatcher> pack_;
    pid_t generator_ = -1;
    int generatorOutput_ = -1;
    std::string pendingLine_;
    std::set<std::string> said_;
};
