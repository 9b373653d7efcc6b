// A stage's reaction written as cues: what is heard and seen how long after the touch that started it.
// The activities' stage tables list their cues as literals; expectCues() finds them in the trace.
//
//   {0.5, "anim", "water_out"}, {0.5, "sound", "sounds/TKLN/garden-cleaning/water-sinking.mp3"},
//   {4.83, "anim", "ready_2"}, {6.86, "sound", "sounds/dec_*"}  // a trailing * matches a random family
#pragma once

#include "game/activities/ActivityRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct Cue {
    double at;                 // seconds after the touch
    const char* ev;            // "anim" or "sound"
    const char* name;          // the animation's name or the sound's file; "prefix*" for a random family
    const char* timeline = ""; // an animation's timeline (its scene file); "" for any
};

// Every cue happens `at` seconds after frame `from` (within one frame), each as often as it is listed,
// among the events of frames `from` to `until`; the expression loop is left out.
inline void expectCues(const ActivityRun& run, int64_t from, int64_t until, const std::vector<Cue>& cues) {
    auto matches = [](const std::string& pattern, const std::string& text) {
        if (!pattern.empty() && pattern.back() == '*')
            return text.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
        return text == pattern;
    };
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<double>> expected;
    for (const Cue& c : cues)
        expected[{c.ev, c.name, c.timeline}].push_back(c.at);
    for (auto& [key, times] : expected) {
        const auto& [ev, name, timeline] = key;
        std::sort(times.begin(), times.end());
        std::vector<int64_t> seen;
        for (const auto& e : run.harness.trace.of(ev))
            if (e.frame >= from && e.frame <= until &&
                matches(name, e.text(ev == "anim" ? "name" : "file")) &&
                (timeline.empty() || e.text("timeline") == timeline))
                seen.push_back(e.frame);
        ASSERT_EQ(seen.size(), times.size()) << ev << " " << name << " " << timeline;
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(static_cast<double>(seen[i] - from), static_cast<double>(run.frames(times[i])), 1.0)
                << ev << " " << name << " #" << i + 1 << " expected " << times[i] << " s after the touch";
    }
}

// An activity played stage by stage: stage i opens with hints[i]; play(i) is what the child does in it.
// playTo(i) plays every stage not yet played before i and waits for i to open; waitFor(i) waits for a
// stage's hint unless it has been seen already. Stage numbers are the table's (the first may be 1).
class StagedRun : public ActivityRun {
public:
    StagedRun(const std::string& activity, std::vector<std::string> hints, int first)
        : ActivityRun(activity), hints_(std::move(hints)), played_(first), waited_(first - 1) {}
    virtual ~StagedRun() = default;

    virtual void play(int stage) = 0;
    void waitFor(int stage) {
        if (waited_ >= stage) return;
        script("until anim " + hints_.at(static_cast<size_t>(stage)) + " 20\nframes 1");
        waited_ = stage;
    }
    void playTo(int stage) {
        while (played_ < stage) {
            const int next = played_;
            waitFor(next);
            play(next);
            markPlayed(next);
        }
        waitFor(stage);
    }
    // A stage played by the test itself counts as played.
    void markPlayed(int stage) { played_ = std::max(played_, stage + 1); }

    // The frame of the last touch of `phase` ("down", "move", "up").
    int64_t lastTouchFrame(const std::string& phase) const {
        int64_t f = -1;
        for (const auto& e : harness.trace.of("touch", "phase", phase))
            f = e.frame;
        return f;
    }
    // Runs frames until the level-up popup is there, at most `limit` seconds; its frame, or -1.
    int64_t runUntilPopup(double limit) {
        const int64_t end = frame() + frames(limit);
        while (!popup() && frame() < end)
            harness.player->frame();
        return popup() ? frame() : -1;
    }

private:
    std::vector<std::string> hints_;
    int played_, waited_;
};
