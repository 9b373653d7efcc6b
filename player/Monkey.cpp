/*
 * Plays the game at random: it launches one scene after another, feeds each run weighted random
 * touches, back keys, host messages and app switches, and returns a tally of what happened. play
 * shares the events out over the registered scenes, oneEvent chooses and performs each one, and
 * settle advances the frames in between. Results arrive by a second path: a trace observer,
 * registered for the whole life of the object, turns the game's trace events into scenes, stages,
 * popups and faults in report_. Every random choice draws from one seeded generator, so adding or
 * removing a draw changes all that follow.
 */
#include "Monkey.h"

#include "ScriptRunner.h"

#include "app/SceneRegistry.h"
#include "core/Trace.h"
#include "demos/DemoScenes.h"
#include "director/Director.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

using Phase = Player::TouchPhase;

// Host messages a real host sends, and messages no host should send but one might.
const char* const kHostMessages[] = {
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"100"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"0"}})",
    R"({"calling_method_name":"returnFromAD"})",
    R"({"calling_method_name":"onCloseReturn"})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"-99999999999"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"1e309"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":64}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":[]})",
    R"({"calling_method_name":"returnFromBanner"})",
    R"({"calling_method_name":42})",
    R"({"calling_method_name":"noSuchMethod","calling_method_params":{"a":[1,2,{"b":null}]}})",
    R"({"calling_method_name":"onCloseReturn\u0000tail"})",
    R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
    R"({"calling_method_name":)",
    "null",
    "",
    "\xff\xfe garbage",
};

// Log lines that mean the game addressed something the pack lacks, or content it could not use.
bool isContentFault(const std::string& text) {
    // Matches by wording, so a change to one of these log phrases in the game silently stops that
    // fault from being reported.
    auto has = [&](const char* part) { return text.find(part) != std::string::npos; };
    return has("stands in") || has("nothing is played") || has("nothing is heard") ||
           has("nothing is drawn") || has("which is not in the tree");
}

// The popups, told apart by the timeline animation that brings each in.
struct PopupEntry {
    // Compared as a prefix, so "exitMenu" covers both exitMenu.csb and exitMenuLand.csb, whereas
    // the animation name must match exactly.
    const char* timeline; // the start of its scene file's name
    const char* animation;
    const char* kind;
};
constexpr PopupEntry kPopups[] = {
    {"levelUpMenu", "enter", "level-up popup"},
    {"popUp", "ani", "stage popup"},
    {"exitMenu", "exitIn", "exit dialog"},
    {"mainAd", "adIncoming", "promotion panel"},
};

// Returns an empty string for an animation that brings in no popup; observe relies on that to skip
// counting.
std::string popupKind(const rt::TraceEvent& e) {
    for (const PopupEntry& p : kPopups)
        if (e.text("timeline").starts_with(p.timeline) && e.text("name") == p.animation) return p.kind;
    return {};
}

// A node's own flag is not enough: a hidden ancestor hides everything under it, so the whole chain
// up to the root is checked.
bool shown(const rt::Node& node) {
    for (const rt::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Centres of the nodes a child could see and touch in the running scene.
std::vector<rt::Vec2> targets() {
    // Walks the tree with an explicit stack. With no running scene the list is empty, and
    // somewhere then falls back to a random point.
    std::vector<rt::Vec2> out;
    rt::Node* scene = rt::Director::instance().getRunningScene();
    if (!scene) return out;
    std::vector<rt::Node*> pending{scene};
    while (!pending.empty()) {
        rt::Node* n = pending.back();
        pending.pop_back();
        rt::Size s = n->getContentSize();
        // The scene itself is left out, as are nodes without an area, which have nothing to touch.
        // Their children are still visited below, since a plain container often has no size.
        if (n != scene && s.width > 0 && s.height > 0 && shown(*n)) {
            rt::Vec2 c = ScriptRunner::centreOf(*n);
            // Only the centre decides: a node that is partly on screen but centred outside is not
            // a target.
            if (ScriptRunner::visibleArea().containsPoint(c)) out.push_back(c);
        }
        for (const auto& child : n->getChildren())
            pending.push_back(child.get());
    }
    return out;
}

} // namespace

// Lists each registered scene, reached or not, so gaps in coverage show up. The seed is passed in
// because the report does not hold it.
std::string MonkeyReport::text(uint64_t seed) const {
    std::ostringstream out;
    out << "monkey: seed " << seed << ", " << events << " events over " << frames << " frames ("
        << std::lround(seconds) << " s of game time), " << runs << " runs, " << endedByGame
        << " ended by the game\n";
    out << "scenes reached: " << scenesReached.size() << " of " << sceneClasses.size() << "\n";
    for (const std::string& name : sceneClasses) {
        out << "  " << name << ": ";
        if (!scenesReached.count(name))
            out << "never reached";
        else if (auto it = stages.find(name); it != stages.end())
            out << "reached, " << it->second.size() << " stages opened";
        else
            out << "reached";
        out << "\n";
    }
    // Stages can be recorded under a scene name that is not registered; they are listed here so
    // that they are not lost from the report.
    for (const auto& [name, set] : stages)
        if (!sceneClasses.count(name)) out << "  " << name << ": " << set.size() << " stages opened\n";
    out << "popups:";
    if (popups.empty()) out << " none";
    for (const auto& [kind, times] : popups)
        out << " " << kind << " " << times << "x;";
    out << "\nfaults: " << (faults.empty() ? "none" : std::to_string(faults.size())) << "\n";
    for (const std::string& f : faults)
        out << "  " << f << "\n";
    return out.str();
}

Monkey::Monkey(PlayerConfig base, uint64_t seed) : base_(std::move(base)), random_(seed) {
    // The observer captures this, so the object must stay at the same address until the destructor
    // removes it.
    observer_ = rt::trace().addObserver([this](const rt::TraceEvent& e) { observe(e); });
}

Monkey::~Monkey() {
    // The player goes first, so trace events sent while it shuts down still reach observe. The
    // observer is removed before the members it writes to are destroyed.
    player_.reset();
    rt::trace().removeObserver(observer_);
}

// Everything is credited to the scene entered last. currentScene_ is not cleared between runs, so
// an event that comes before a new run's first scene entry is booked under the previous scene.
void Monkey::observe(const rt::TraceEvent& e) {
    if (e.ev == "scene" && e.text("phase") == "enter") {
        currentScene_ = e.text("name");
        report_.scenesReached.insert(currentScene_);
    } else if (e.ev == "anim") {
        const std::string name = e.text("name");
        // A stage opens when its hint starts looping.
        if (e.text("loop") == "true" && name.find("ready") != std::string::npos)
            report_.stages[currentScene_].insert(name);
        if (std::string kind = popupKind(e); !kind.empty()) ++report_.popups[kind];
    } else if (e.ev == "host_out") {
        const std::string json = e.text("json");
        if (json.find("\"loadAdMobInterstitial\"") != std::string::npos) ++report_.popups["interstitial ad"];
    } else if (e.ev == "log" && isContentFault(e.text("text"))) {
        std::string fault = "in " + currentScene_ + ": " + e.text("text");
        // A content fault is kept once per scene and text, since the same log line can recur many
        // times; abnormal exits below are added each time.
        if (std::find(report_.faults.begin(), report_.faults.end(), fault) == report_.faults.end())
            report_.faults.push_back(fault);
    } else if (e.ev == "exit" && e.text("status") != "0") {
        report_.faults.push_back("in " + currentScene_ + ": the game ended with status " + e.text("status"));
    }
}

// Gives 0 to n - 1, and n must be at least 1. The standard does not fix the distribution's
// algorithm, so a seed repeats a session only with the same standard library.
int Monkey::pick(int n) {
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random_));
}

bool Monkey::chance(double p) {
    return std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

// The ranges include both edges: x runs from 0 to 960 and y from 0 to 640. Braces evaluate left to
// right, so x is always drawn first.
rt::Vec2 Monkey::anywhere() {
    return {static_cast<float>(pick(961)), static_cast<float>(pick(641))};
}

// A quarter of the points ignore the targets, so empty areas get touched too. The rest are a
// target's centre shifted by -4 to 4 on each axis.
rt::Vec2 Monkey::somewhere() {
    if (chance(0.25)) return anywhere();
    std::vector<rt::Vec2> on = targets();
    if (on.empty()) return anywhere();
    rt::Vec2 p = on[static_cast<size_t>(pick(static_cast<int>(on.size())))];
    return p + rt::Vec2{static_cast<float>(pick(9) - 4), static_cast<float>(pick(9) - 4)};
}

// Stops early once the game has ended. The seconds added are the director's frame interval, so the
// total is game time and not the time the session really took.
void Monkey::settle(int frames) {
    for (int i = 0; i < frames && !player_->ended(); ++i) {
        player_->frame();
        ++report_.frames;
        report_.seconds += rt::Director::instance().getAnimationInterval();
    }
}

// Starts from a copy of the base settings and overrides the start scene, headless mode and drawing
// for this run only. The single frame at the end runs before the first event is sent.
void Monkey::startRun(const std::string& startClass) {
    player_.reset(); // the old run goes first: the runtime's singletons belong to one run at a time
    PlayerConfig config = base_;
    config.startScene = startClass;
    config.headless = true;
    config.drawOnDemand = true; // nobody looks: nothing needs drawing
    player_ = std::make_unique<Player>(config);
    // Each run is a new launch: the game's unseeded lrand48 starts where a new process's would.
    srand48(0x1234ABCD);
    ++report_.runs;
    player_->launch();
    settle(1);
}

void Monkey::oneEvent() {
    // What a restless child does, and how often (out of the sum of the weights). The back key is rare:
    // it opens the exit dialog, whose "yes" ends the run.
    enum Kind { Tap, Burst, Drag, Rub, Stray, Back, Host, Away, Wait };
    static constexpr std::pair<Kind, int> kWeights[] = {{Tap, 30}, {Burst, 5},  {Drag, 15},
                                                        {Rub, 5},  {Stray, 10}, {Back, 1},
                                                        {Host, 5}, {Away, 2},   {Wait, 27}};
    // The weights add up to 100, matching this range. A roll of 52 becomes 22 after Tap, 17 after
    // Burst and 2 after Drag, which is below 5 and so means Rub. If a weight changes, the sum must
    // stay 100: any shortfall goes to Wait, and any excess cuts off the last entries.
    int roll = pick(100);
    Kind kind = Wait;
    for (const auto& [k, weight] : kWeights) {
        if (roll < weight) {
            kind = k;
            break;
        }
        roll -= weight;
    }
    Player& p = *player_;
    switch (kind) {
    case Tap: { // mostly on something
        rt::Vec2 at = somewhere();
        p.touch(Phase::Down, at);
        settle(1 + pick(3));
        p.touch(Phase::Up, at);
        break;
    }
    case Burst: // several taps in one frame
        // Sends 2 to 7 taps with no frame between them, so the game gets them all before its next
        // update.
        for (int i = 0, n = 2 + pick(6); i < n; ++i) {
            rt::Vec2 at = somewhere();
            p.touch(Phase::Down, at);
            p.touch(Phase::Up, at);
        }
        break;
    case Drag: { // from something to something
        rt::Vec2 from = somewhere(), to = somewhere();
        p.touch(Phase::Down, from);
        settle(1);
        // Takes 2 to 16 steps, one per frame. Counting from 1 to n makes the last move land
        // exactly on the target: with n = 4 the fractions are 0.25, 0.5, 0.75 and 1.
        for (int i = 1, n = 2 + pick(15); i <= n; ++i) {
            p.touch(Phase::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
            settle(1);
        }
        p.touch(chance(0.9) ? Phase::Up : Phase::Cancel, to);
        break;
    }
    case Rub: { // picks something up and rubs it over something else, sometimes for a long while
        rt::Vec2 from = somewhere();
        p.touch(Phase::Down, from);
        settle(1);
        rt::Vec2 at = somewhere(); // picking up may have shown where to rub
        p.touch(Phase::Move, at);
        settle(1);
        // Three times in ten the rub lasts 100 to 349 moves, otherwise 5 to 34. Each step turns
        // 0.9 radians on a circle of radius 8, so about seven moves make one round.
        for (int i = 0, n = chance(0.3) ? 100 + pick(250) : 5 + pick(30); i < n; ++i) {
            float a = static_cast<float>(i) * 0.9f;
            p.touch(Phase::Move, at + rt::Vec2{8 * std::cos(a), 8 * std::sin(a)});
            settle(1);
        }
        p.touch(Phase::Up, at);
        break;
    }
    case Stray: { // one touch event out of order: a down never lifted, a move or an up from nowhere
        static constexpr Phase kPhases[] = {Phase::Down, Phase::Move, Phase::Up, Phase::Cancel};
        p.touch(kPhases[pick(4)], somewhere());
        break;
    }
    case Back:
        p.backKey();
        break;
    case Host:
        p.hostMessage(kHostMessages[pick(static_cast<int>(std::size(kHostMessages)))]);
        break;
    case Away: // off to another app and back
        p.background();
        // May be zero frames, so the return can follow directly on the leaving.
        settle(pick(3));
        if (chance(0.5)) p.touch(Phase::Down, anywhere()); // reaches nothing while away
        p.foreground();
        break;
    case Wait: // watching
        // One wait in five lasts 30 to 179 frames, the others 1 to 10. It returns at once because
        // the shared pause below is only needed after an action.
        settle(chance(0.2) ? 30 + pick(150) : 1 + pick(10));
        return;
    }
    // Gives the game 1 to 4 frames to react before the next event.
    settle(1 + pick(4));
}

// The report is not reset, and the loop compares its running total with the argument: play(100)
// followed by play(150) on the same object adds only 50 events.
MonkeyReport Monkey::play(int64_t events) {
    registerDemoScenes();
    std::vector<std::string> classes = sceneRegistry::names();
    report_.sceneClasses = {classes.begin(), classes.end()};
    // With 1000 events and 12 scenes each run gets 83; twelve full runs use 996, and the last 4 go
    // to a thirteenth run on the first scene again. The inner maximum avoids dividing by zero when
    // no scene is registered, the outer one keeps a run from getting no events.
    int64_t perRun = std::max<int64_t>(1, events / static_cast<int64_t>(std::max<size_t>(1, classes.size())));
    size_t next = 0;
    startRun(classes.empty() ? std::string() : classes[next++ % classes.size()]);
    int64_t inRun = 0;
    for (; report_.events < events; ++report_.events) {
        // A run that the game ends early gives up its remaining share, and the next scene in the
        // cycle starts. The ending is counted here, before startRun discards the player.
        if (player_->ended() || inRun >= perRun) {
            if (player_->ended()) ++report_.endedByGame;
            startRun(classes.empty() ? std::string() : classes[next++ % classes.size()]);
            inRun = 0;
        }
        oneEvent();
        ++inRun;
    }
    // The check in the loop comes before each event, so a run ended by the very last event is
    // counted only here.
    if (player_->ended()) ++report_.endedByGame;
    // Done before the report is copied out, so anything traced during shutdown is still included
    // in the result.
    player_.reset();
    return report_;
}
