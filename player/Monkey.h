// The player playing by itself, as a restless child would: taps and drags aimed at the nodes of the running
// scene and anywhere, bursts of taps in one frame, touches that never go up, rubs, back keys, host messages
// valid and hostile, trips to the background. The same seed gives the same run. Each run starts in the next
// scene class of the game (found at run time, so scenes added later are played without changes); when the
// game ends itself, a new run starts. At the end it reports what it reached and any fault.
#pragma once

#include "Player.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace rt {
struct TraceEvent;
}

struct MonkeyReport {
    int64_t events = 0, frames = 0;
    double seconds = 0; // of game time, all runs together
    int runs = 0, endedByGame = 0;
    std::set<std::string> sceneClasses;                  // every class there is
    std::set<std::string> scenesReached;                 // classes that were entered
    std::map<std::string, std::set<std::string>> stages; // scene → hint animations started
    std::map<std::string, int> popups;                   // kind → times shown
    std::vector<std::string> faults;                     // each once, in the order met

    bool ok() const { return faults.empty(); }
    // The report as a person reads it, several lines.
    std::string text(uint64_t seed) const;
};

class Monkey {
public:
    // `base`: how each run's player is set up (assets, data folder, host); its start scene is replaced.
    Monkey(PlayerConfig base, uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays `events` inputs, spread evenly over runs that start in each scene class in turn.
    MonkeyReport play(int64_t events);

private:
    void startRun(const std::string& startClass);
    void oneEvent();
    void observe(const rt::TraceEvent& e);

    // Random helpers on the monkey's own generator (the game's lrand48 is left to the game).
    int pick(int n);
    bool chance(double p);
    rt::Vec2 anywhere();
    rt::Vec2 somewhere(); // mostly on a node of the running scene
    void settle(int frames);

    PlayerConfig base_;
    std::mt19937_64 random_;
    std::unique_ptr<Player> player_;
    MonkeyReport report_;
    std::string currentScene_;
    int observer_ = 0;
};
