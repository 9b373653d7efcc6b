// The pack changing under a running game (--watch): pictures, sounds and scene files written again are
// taken in while the game runs. A picture shows its new pixels from the next frame on, a sound is new
// from its next start; a scene file (a timeline, a particle file, or a picture whose size changed) builds
// the current scene again and plays the input it has had since its entry once more, as fast as frames
// go and without a sound, so the studio sees the change at the same stage: the player is deterministic,
// and the scene is built again on the random state and the settings of its first build. A damaged file
// keeps the last good one and is said once, with what is wrong (a log line "watch: ... the last good one
// stays", which the narration shows). Main thread only.
#pragma once

#include "Player.h"
#include "platform/Settings.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class PackReload {
public:
    explicit PackReload(Player& player);
    ~PackReload();
    PackReload(const PackReload&) = delete;
    PackReload& operator=(const PackReload&) = delete;

    // `files` (relative to the pack: "cake/flour.png", "cackMake.csb") were written again.
    void changed(const std::vector<std::string>& files);

private:
    struct Build {
        std::array<unsigned short, 3> random{};
        std::map<std::string, rt::Settings::Value> settings;
    };
    struct Entry {
        std::string name; // the scene's class
        Build build;
        int64_t frame = 0; // the frame it was entered in
        double fade = 0;   // the fade it came in through (0: as a first scene)
    };
    struct Recorded {
        int64_t offset; // frames after the entry
        Player::Input input;
    };

    // Reloads one file in place; false when the current scene must be built again for it.
    bool reload(const std::string& file, std::string& why);
    void rebuild(const std::string& because);
    // Says a problem with `file` once, until the file loads well again.
    void problem(const std::string& file, const std::string& what);

    Player& player_;
    int observer_ = 0;
    Build lastBuild_;                         // taken as the last scene began to be built
    std::map<std::string, Build> builds_;     // by class, as each scene was built
    std::optional<Entry> entry_;              // the running scene
    std::vector<Recorded> inputs_;            // its input since its entry
    std::map<std::string, std::string> said_; // file → the problem said
};
