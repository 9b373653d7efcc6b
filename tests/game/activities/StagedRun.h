// An activity played stage by stage on the activity harness: stage i opens with hints[i], and play(i) is
// what the child does in it. playTo(i) plays every stage not yet played before i and waits for i to
// open; waitFor(i) waits for a stage's hint unless it has been seen already. Stage numbers are the
// activity table's (the first may be 1).
#pragma once

#include "game/activities/ActivityRun.h"

#include <algorithm>
#include <string>
#include <vector>

class StagedRun : public ActivityRun {
public:
    // `ambient`: the timelines of the idle loops beside the stages, left out of a row's cues.
    StagedRun(const std::string& activity, std::vector<std::string> hints, int first,
              std::vector<std::string> ambient = {})
        : ActivityRun(activity), hints_(std::move(hints)), ambient_(std::move(ambient)), played_(first),
          waited_(first - 1) {}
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

    // Everything seen and heard from frame `from` until the row's last cue matches the row (a stage's
    // row of cues, its last cue the latest).
    void expectRow(int64_t from, const std::vector<Cue>& row) {
        const int64_t end = from + frameOfCue(row.back().at);
        runUntilFrame(end);
        EXPECT_EQ(cues(from, end, ambient_), expected(row));
    }

private:
    std::vector<std::string> hints_;
    std::vector<std::string> ambient_;
    int played_, waited_;
};

// The stage hints of `timeline` in the order they were first played, a hint played again at once (after a
// miss) counted once.
inline std::vector<std::string> hintsSeen(const ActivityRun& run, const std::string& timeline,
                                          const std::vector<std::string>& hints) {
    std::vector<std::string> seen;
    for (const std::string& a : run.animsOf(timeline))
        if (std::find(hints.begin(), hints.end(), a) != hints.end() && (seen.empty() || seen.back() != a))
            seen.push_back(a);
    return seen;
}

// The frame on which leaving for `target` happened: its scene built.
inline int64_t leaveFrame(const ActivityRun& run, const std::string& target) {
    return run.harness.trace.frameOf("scene", "name", target);
}
