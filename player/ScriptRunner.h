// Runs player scripts: one command a line, `#` starts a comment; coordinates in design points or
// @PATH (the centre of a node's world bounding box). See the README for the commands.
#pragma once

#include "core/Geometry.h"
#include "core/Trace.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

class Player;
namespace rt {
class Node;
}

class ScriptRunner {
public:
    explicit ScriptRunner(Player& player);
    ~ScriptRunner();

    // Runs every line; false on the first error, whose message (naming the line) is in error().
    bool run(std::istream& in);
    // One command; false with error() set.
    bool runLine(const std::string& line, int lineNumber = 0);
    const std::string& error() const { return error_; }
    bool quitRequested() const { return quit_; }

    // The node at PATH (without the '@'): names joined by '/', each searched breadth-first below the
    // previous match from the running scene; a segment may name a scene file, matching its root node.
    static rt::Node* findNode(const std::string& path);
    // Where @PATH touches a node: the centre of its world bounding box.
    static rt::Vec2 centreOf(const rt::Node& node);
    // The part of the design space on the screen; a finger touches only there.
    static rt::Rect visibleArea();

private:
    bool fail(const std::string& message);
    std::optional<rt::Vec2> point(const std::vector<std::string>& args, size_t& at);
    bool until(const std::string& kind, const std::string& text, double timeout);
    // Traces one `node` event: the node as the child sees it now.
    void inspect(const std::string& path, const rt::Node& node);

    Player& player_;
    std::string error_;
    int line_ = 0;
    bool quit_ = false;
    int observer_ = 0;
    std::vector<rt::TraceEvent> recent_; // events since the current command started
};
