// What activity tests ask after a touch, on top of the activity harness: the frames of what followed it
// (sounds, animations, stops of all sounds), checked against a row of cues written from the activity's
// stage table, and script pieces for counted touching moves.
#pragma once

#include "game/activities/ActivityRun.h"

#include <map>
#include <string>
#include <vector>

// Something the game does some time after a touch.
struct Cue {
    double seconds;
    const char* name; // a sound file (it has a '.'), an animation name, or Cue::kStopAll
    static constexpr const char* kStopAll = "stop all";
};

class StageRun : public ActivityRun {
public:
    using ActivityRun::ActivityRun;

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

    // The frames, from `from` on, of a sound, an animation, or a stop of all sounds.
    std::vector<int64_t> framesFrom(const std::string& name, int64_t from) const {
        std::vector<int64_t> all;
        if (name == Cue::kStopAll) {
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

    // Each cue on its frame (within one), counted from the touch on frame `touch`. What the touch itself
    // played is left to the caller; a reaction's steps start on the next frame, animations started by the
    // touch itself on its own frame. Cues of the same name match its frames in turn.
    void expectCues(int64_t touch, const std::vector<Cue>& cues) const {
        std::map<std::string, size_t> seen;
        for (const Cue& cue : cues) {
            const bool atTouch =
                cue.seconds == 0 && !isSound(cue.name) && std::string(cue.name) != Cue::kStopAll;
            const auto frames = framesFrom(cue.name, atTouch ? touch : touch + 1);
            const size_t k = seen[cue.name]++;
            ASSERT_LT(k, frames.size()) << cue.name << " missing";
            EXPECT_NEAR(frames[k], touch + this->frames(cue.seconds), 1)
                << cue.name << " at " << cue.seconds << " s";
        }
    }
};
