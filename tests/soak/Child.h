// One run of the player as a child process: its standard output read line by line with the wall-clock time of
// each, its standard error kept in a file, and a deadline after which it is killed.
#pragma once

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace soak {

using Clock = std::chrono::steady_clock;

struct ChildEnd {
    bool hung = false;         // still running at the deadline: killed
    int signal = 0;            // the signal that ended it, 0 when it exited
    int status = 0;            // its exit status when it exited
    double firstLineToEnd = 0; // seconds from its first line of output (or its start) to its end
    std::vector<std::string> lines;
    std::vector<double> lineSeconds; // when each line came, in seconds from the start
};

class Child {
public:
    // Starts `argv` with its standard error written to `stderrFile`. False, with a message on standard
    // error, when it cannot.
    bool start(const std::vector<std::string>& argv, const std::string& stderrFile);
    // Reads its output until it ends, or kills it at `deadline`.
    ChildEnd wait(Clock::time_point deadline);
    // Kills it now (for a kill at a chosen moment) and reaps it.
    ChildEnd kill(int signal = SIGKILL);
    Clock::time_point started() const { return started_; }

private:
    ChildEnd reap(bool hung, int signal);
    bool readAvailable(int timeoutMs);

    int pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::vector<double> lineSeconds_;
    Clock::time_point started_;
    Clock::time_point firstLine_;
};

// The contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);
// True when `text` holds a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
bool hasSanitizerReport(const std::string& text);

} // namespace soak
