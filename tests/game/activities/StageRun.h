// A few more questions activity tests ask of the activity harness: the cues of a stretch of frames without
// the loops of an idle figure, the frames of a sound, an animation or a stop of all sounds from a frame
// on, where a node is for the script, and script pieces for counted touching moves.
#pragma once

#include "game/activities/ActivityRun.h"

#include <string>
#include <vector>

class StageRun : public ActivityRun {
public:
    using ActivityRun::ActivityRun;
    static constexpr const char* kStopAll = "stop all";

    // cues(from, to) without the animations of one timeline file (an idle figure's loop).
    std::vector<std::string> cuesWithout(int64_t from, int64_t to, const std::string& timeline) const {
        std::vector<std::string> out = cues(from, to);
        std::erase_if(out, [&](const std::string& c) {
            return c.find(" anim " + timeline + " ") != std::string::npos;
        });
        return out;
    }

    // Script coordinates of the centre of a node of the activity's scene file, where it is now.
    std::string centre(const std::string& path) {
        rt::Node* n = node(path);
        const rt::Vec2 p = n->getParent()->convertToWorldSpace(n->getBoundingBox().center());
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // `n` moves of the finger to `at`, one a frame.
    static std::string moves(int n, const std::string& at) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += "move " + at + "\nframes 1\n";
        return s;
    }
    static bool isSound(const std::string& name) { return name.find('.') != std::string::npos; }

    // The frames, from `from` on, of a sound (a name with a '.'), an animation, or a stop of all sounds.
    std::vector<int64_t> framesFrom(const std::string& name, int64_t from) const {
        std::vector<int64_t> all;
        if (name == kStopAll) {
            for (const auto& e : harness.trace.of("sound_stop"))
                all.push_back(e.frame);
        } else {
            all = isSound(name) ? soundFrames(name) : animFrames(name);
        }
        std::vector<int64_t> out;
        for (int64_t f : all)
            if (f >= from) out.push_back(f);
        return out;
    }
    int count(const std::string& name, int64_t from = 0) const {
        return static_cast<int>(framesFrom(name, from).size());
    }
};
