/*
 * Turns lines of text into touches, keys, host messages and frames on a Player, stopping at the
 * first line that fails. Each line is cut into words, and runLine() picks the action by the first
 * word; points come from two numbers or from a node looked up in the running scene. An observer on
 * the trace, registered for the runner's whole life, collects events into recent_, which `until`
 * searches while it runs frames. Failures go through fail(), which stores the message and returns
 * false for the caller to pass on.
 */
#include "ScriptRunner.h"

#include "Player.h"
#include "core/Log.h"
#include "director/Director.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <cctype>
#include <cmath>
#include <deque>
#include <sstream>

namespace {

// Words split at blanks; "a quoted text" is one word.
std::vector<std::string> words(const std::string& line) {
    // A quote opens a quoted text only at the start of a word, so a path with blanks is written
    // "@my node", not @"my node", which would split in two. An empty "" gives an empty word, so
    // callers cannot assume that a word has characters.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // isspace must not be given.
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            // Without a closing quote the text runs to the end of the line; i then lands past the
            // end and the loop stops.
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// The whole text must be one finite number: "2.5" and "1e3" pass; "12px", "nan" and "inf" do not.
// The empty text needs its own check, because strtod then stops at the terminating null just as it
// does after a good number.
std::optional<double> number(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Serves only the warning in `until`. A new kind of event can be awaited without being listed
// here, but the script log will then warn about it.
bool isTraceKind(const std::string& kind) {
    static const char* const kKinds[] = {"scene",   "sound",   "sound_stop", "music",    "anim",  "host_out",
                                         "host_in", "url",     "log",        "setting",  "touch", "key",
                                         "picture", "capture", "http",       "download", "exit",  "node"};
    for (const char* k : kKinds)
        if (kind == k) return true;
    return false;
}

// The main field of an event, the one `until` compares.
std::string mainField(const rt::TraceEvent& e) {
    // The first key present wins, so the order counts: a `node` event has both "path" and "name",
    // and its name is compared. An event with none of these keys gives an empty text, which `*`
    // still matches.
    for (const char* key : {"name", "file", "text", "json", "url", "key"})
        if (e.find(key)) return e.text(key);
    return {};
}

bool matches(const rt::Node& node, const std::string& segment) {
    return node.getName() == segment || (!node.getSourceFile().empty() && node.getSourceFile() == segment);
}

// Children are tested as their parent is taken from the queue, so the shallowest match wins, and
// among equals the first in child order. `from` itself is never tested.
rt::Node* findBelow(rt::Node* from, const std::string& segment) {
    std::deque<rt::Node*> pending{from};
    while (!pending.empty()) {
        rt::Node* n = pending.front();
        pending.pop_front();
        for (const auto& c : n->getChildren()) {
            if (matches(*c, segment)) return c.get();
            pending.push_back(c.get());
        }
    }
    return nullptr;
}

// The picture a node shows: a sprite's own, or a menu item's normal image's.
std::string pictureOf(const rt::Node& node) {
    if (auto* sprite = dynamic_cast<const rt::Sprite*>(&node)) return sprite->getPictureFile();
    if (auto* item = dynamic_cast<const rt::MenuItemSprite*>(&node))
        if (auto* image = dynamic_cast<const rt::Sprite*>(item->getNormalImage()))
            return image->getPictureFile();
    return {};
}

} // namespace

ScriptRunner::ScriptRunner(Player& player) : player_(player) {
    observer_ = rt::trace().addObserver([this](const rt::TraceEvent& e) { recent_.push_back(e); });
}

ScriptRunner::~ScriptRunner() {
    // The observer's lambda holds `this`; left registered, it would push events into a destroyed
    // runner.
    rt::trace().removeObserver(observer_);
}

bool ScriptRunner::fail(const std::string& message) {
    error_ = "script line " + std::to_string(line_) + ": " + message;
    return false;
}

rt::Vec2 ScriptRunner::centreOf(const rt::Node& node) {
    rt::Size s = node.getContentSize();
    return node.nodeToWorldTransform().apply(rt::Rect{0, 0, s.width, s.height}).center();
}

rt::Rect ScriptRunner::visibleArea() {
    rt::Director& director = rt::Director::instance();
    return {director.getVisibleOrigin(), director.getVisibleSize()};
}

// Empty segments are skipped, so "/a//b" means "a/b" and an empty path gives the running scene
// itself. There is no going back: once "a" has matched a node, "b" is searched only below that
// one, even if another "a" holds a "b". The result is null when there is no scene or a segment is
// not found.
rt::Node* ScriptRunner::findNode(const std::string& path) {
    rt::Node* node = rt::Director::instance().getRunningScene();
    std::string segment;
    std::istringstream in(path);
    while (node && std::getline(in, segment, '/'))
        if (!segment.empty()) node = findBelow(node, segment);
    return node;
}

// Reads the point at args[at] and moves `at` past it, by one word for @PATH and two for X Y, so
// that `drag` can read two points in a row and callers can detect leftover words. On failure
// error_ is already set.
std::optional<rt::Vec2> ScriptRunner::point(const std::vector<std::string>& args, size_t& at) {
    if (at >= args.size()) return fail("a point (X Y or @PATH) is missing"), std::nullopt;
    // An empty word is harmless here: index 0 of an empty string reads its terminating null, and
    // number() then rejects it.
    if (args[at][0] == '@') {
        std::string path = args[at++].substr(1);
        rt::Node* node = findNode(path);
        if (!node) return fail("node '" + path + "' not found"), std::nullopt;
        // A finger cannot touch what lies off the screen, even when the node is there (a closed dialog
        // parked above the top). Hidden or transparent nodes on the screen stay valid targets.
        rt::Vec2 centre = centreOf(*node);
        if (rt::Rect visible = visibleArea(); !visible.containsPoint(centre)) {
            std::ostringstream msg;
            msg << "node '" << path << "' has its centre at (" << centre.x << ", " << centre.y
                << "), outside the visible " << visible.size.width << " x " << visible.size.height
                << " area: a finger cannot touch there";
            return fail(msg.str()), std::nullopt;
        }
        return centre;
    }
    if (at + 1 >= args.size()) return fail("a point needs X and Y"), std::nullopt;
    auto x = number(args[at]), y = number(args[at + 1]);
    if (!x || !y) return fail("'" + args[at] + " " + args[at + 1] + "' is not a point"), std::nullopt;
    at += 2;
    return rt::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Waits by running frames, not by the wall clock. Events are searched before the limit and ended()
// are tested, so an event from the last allowed frame, or from the frame that ended the game,
// still counts. A timeout of 0 runs no frame.
bool ScriptRunner::until(const std::string& kind, const std::string& text, double timeout) {
    double interval = rt::Director::instance().getAnimationInterval();
    // With 60 frames a second, 2 s gives 120 frames. Rounding is needed since the quotient may
    // come out just under 120, and a plain cast would lose a frame.
    auto limit = static_cast<int64_t>(std::llround(timeout / interval));
    for (int64_t i = 0;; ++i) {
        for (const rt::TraceEvent& e : recent_)
            if (e.ev == kind && (text == "*" || mainField(e) == text)) return true;
        recent_.clear();
        if (i >= limit || player_.ended()) break;
        player_.frame();
    }
    std::ostringstream msg;
    msg << "timeout: no '" << kind << "' event '" << text << "' within " << timeout << " s";
    return fail(msg.str());
}

// Reports the node's position, not the centre of its box that a @PATH touch uses, so world_x and
// world_y may differ from where a tap on the same path lands.
void ScriptRunner::inspect(const std::string& path, const rt::Node& node) {
    // Where its position lies on the screen.
    rt::Vec2 world =
        node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    auto number = [](float v) { return static_cast<double>(v); };
    rt::trace().emit("node", {{"path", path},
                              {"name", node.getName()},
                              {"visible", node.isVisible()},
                              {"opacity", static_cast<int64_t>(node.getOpacity())},
                              {"picture", pictureOf(node)},
                              {"x", number(node.getPositionX())},
                              {"y", number(node.getPositionY())},
                              {"world_x", number(world.x)},
                              {"world_y", number(world.y)},
                              {"scale_x", number(node.getScaleX())},
                              {"scale_y", number(node.getScaleY())},
                              {"rotation", number(node.getRotation())},
                              {"z", static_cast<int64_t>(node.getLocalZOrder())}});
}

// Blank and comment lines are numbered too, so error messages match the script's own lines. A
// `quit` or an ended game leaves the remaining lines unread and still counts as success.
bool ScriptRunner::run(std::istream& in) {
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (!runLine(line, ++n)) return false;
        if (quit_ || player_.ended()) break;
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& raw, int lineNumber) {
    line_ = lineNumber;
    // Events fired during one command are gone when the next starts: after a `tap`, an `until` on
    // the following line sees only events from its own frames on.
    recent_.clear();
    // A `#` starts a comment, except in the JSON text of `host`, which runs to the end of the line.
    size_t first = raw.find_first_not_of(" \t");
    bool hostLine = first != std::string::npos && raw.compare(first, 5, "host ") == 0;
    // The cut ignores quotes, so a `#` inside a quoted word also ends the line. Without a `#`,
    // find gives npos and the whole line stays.
    std::string line = hostLine ? raw : raw.substr(0, raw.find('#'));
    std::vector<std::string> args = words(line);
    if (args.empty()) return true;
    const std::string& cmd = args[0];
    using Phase = Player::TouchPhase;

    // A missing word gives the fallback, while a word that is not a number gives nullopt, so
    // callers can report the second as an error.
    auto count = [&](size_t i, double fallback) -> std::optional<double> {
        if (i >= args.size()) return fallback;
        return number(args[i]);
    };

    if (cmd == "wait" || cmd == "frames") {
        // A wrong number of words becomes nullopt, so one message covers that case and a bad
        // number. A fraction is cut for `frames`: 2.9 runs 2.
        auto v = args.size() == 2 ? number(args[1]) : std::nullopt;
        if (!v || *v < 0) return fail(cmd + " needs one non-negative number");
        if (cmd == "wait")
            player_.advance(*v);
        else
            player_.frames(static_cast<int64_t>(*v));
        return true;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel" || cmd == "tap") {
        size_t at = 1;
        auto p = point(args, at);
        if (!p) return false;
        if (at != args.size()) return fail("unexpected words after the point");
        if (cmd == "tap") {
            player_.touch(Phase::Down, *p);
            // This frame lets the game run once with the finger down. None follows the release;
            // its effects wait for the frames of a later command.
            player_.frame();
            player_.touch(Phase::Up, *p);
            return true;
        }
        Phase phase = cmd == "down"   ? Phase::Down
                      : cmd == "move" ? Phase::Move
                      : cmd == "up"   ? Phase::Up
                                      : Phase::Cancel;
        player_.touch(phase, *p);
        return true;
    }
    if (cmd == "drag" || cmd == "rub") {
        size_t at = 1;
        auto from = point(args, at);
        if (!from) return false;
        auto to = point(args, at);
        if (!to) return false;
        // `drag` makes 10 moves by default. `rub` has no default: the -1 fails the range check
        // below, so its count must be given.
        auto steps = count(at, cmd == "drag" ? 10 : -1);
        if (!steps || *steps < 0 || at + 1 < args.size()) return fail(cmd + ": bad count of moves");
        auto n = static_cast<int>(*steps);
        player_.touch(Phase::Down, *from);
        player_.frame();
        if (cmd == "drag") {
            for (int i = 1; i <= n; ++i) {
                // From (0, 0) to (100, 0) with 4 moves the finger visits x = 25, 50, 75 and 100.
                // With a count of 0 the loop is skipped, so n never divides by zero.
                float f = static_cast<float>(i) / static_cast<float>(n);
                player_.touch(Phase::Move, *from + (*to - *from) * f);
                player_.frame();
            }
        } else {
            player_.touch(Phase::Move, *to);
            player_.frame();
            // Small circles around the target, as a rubbing finger makes.
            for (int i = 0; i < n; ++i) {
                // Steps of 0.9 radian make a circle in about seven moves, at 6 points from the
                // target.
                float a = static_cast<float>(i) * 0.9f;
                player_.touch(Phase::Move, *to + rt::Vec2{6 * std::cos(a), 6 * std::sin(a)});
                player_.frame();
            }
        }
        player_.touch(Phase::Up, *to);
        return true;
    }
    if (cmd == "key") {
        if (args.size() != 2 || args[1] != "back") return fail("key knows only 'back'");
        player_.backKey();
        return true;
    }
    if (cmd == "host") {
        // The JSON is taken from the raw line, since words() would strip quotes and split at
        // blanks. Trimming "\r" allows for scripts with Windows line ends. If only blanks follow,
        // both erases leave an empty text, reported below.
        size_t start = line.find("host") + 4;
        std::string json = line.substr(start);
        json.erase(0, json.find_first_not_of(" \t"));
        json.erase(json.find_last_not_of(" \t\r") + 1);
        if (json.empty()) return fail("host needs the JSON text of a message");
        player_.hostMessage(json);
        return true;
    }
    if (cmd == "background" || cmd == "foreground") {
        if (args.size() != 1) return fail(cmd + " takes no arguments");
        cmd == "background" ? player_.background() : player_.foreground();
        return true;
    }
    if (cmd == "shot") {
        if (args.size() != 2) return fail("shot needs one file name");
        std::string why;
        // fail() runs only when the shot did not succeed, and its false becomes the result.
        return player_.shot(args[1], why) || fail(why);
    }
    if (cmd == "inspect") {
        if (args.size() != 2 || args[1].empty() || args[1][0] != '@') return fail("inspect needs one @PATH");
        std::string path = args[1].substr(1);
        // Unlike point(), this accepts a node that lies off the screen. A lone `@` inspects the
        // running scene.
        rt::Node* node = findNode(path);
        if (!node) return fail("node '" + path + "' not found");
        inspect(path, *node);
        return true;
    }
    if (cmd == "until") {
        if (args.size() < 3 || args.size() > 4) return fail("until needs KIND TEXT [TIMEOUT]");
        auto timeout = count(3, 60);
        if (!timeout || *timeout < 0) return fail("until: bad timeout");
        // Only a warning: the wait still runs and normally ends in the timeout error.
        if (!isTraceKind(args[1]))
            rt::log("script line %d: warning: no trace event is of kind '%s'; this waits for nothing", line_,
                    args[1].c_str());
        return until(args[1], args[2], *timeout);
    }
    if (cmd == "quit") {
        quit_ = true;
        return true;
    }
    return fail("unknown command '" + cmd + "'");
}
