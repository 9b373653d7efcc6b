/*
 * Runs a program with its standard output on a pipe and turns that output into lines with arrival
 * times. After start succeeds, wait polls the pipe until it closes and then polls for the exit; a
 * deadline passed in either stage leads to reap, which kill uses directly. Both ways collect the
 * child with waitpid and reset pid_, so each successful start is followed by one wait or one kill.
 */
#include "soak/Child.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace soak {

bool Child::start(const std::vector<std::string>& argv, const std::string& stderrFile) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its
    // descriptor 1 does not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("soak: pipe");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    // The pointers borrow from argv, which must hold at least the program, given as a path because
    // posix_spawn does not search PATH.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    started_ = firstLine_ = Clock::now();
    int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read would never report the end of the output.
    close(pipeFds[1]);
    if (error != 0) {
        std::fprintf(stderr, "soak: cannot start %s: %s\n", args[0], std::strerror(error));
        close(pipeFds[0]);
        pid_ = -1;
        return false;
    }
    out_ = pipeFds[0];
    return true;
}

// False once the output has closed.
bool Child::readAvailable(int timeoutMs) {
    pollfd p{.fd = out_, .events = POLLIN, .revents = 0};
    // A timeout or an interrupted poll says nothing about the output having closed, so the caller
    // goes on.
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return n < 0 && errno == EINTR;
    partial_.append(buffer, static_cast<size_t>(n));
    // One read may bring several lines or part of one: "ab\ncd" adds "ab" and leaves "cd" in
    // partial_ until its newline comes.
    for (size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
        if (lines_.empty()) firstLine_ = Clock::now();
        lines_.push_back(partial_.substr(0, end));
        lineSeconds_.push_back(std::chrono::duration<double>(Clock::now() - started_).count());
        partial_.erase(0, end + 1);
    }
    return true;
}

ChildEnd Child::wait(Clock::time_point deadline) {
    while (out_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return reap(true, SIGKILL);
        // Waits at most 100 ms at a time, or less near the deadline: with 30 ms left, 30.
        if (!readAvailable(static_cast<int>(std::min<long>(left, 100)))) {
            close(out_);
            out_ = -1;
        }
    }
    // The output is closed; the process is ending. It still has until the deadline to do so.
    while (true) {
        int status = 0;
        // WNOHANG keeps this from blocking, so the deadline below still counts for a child that
        // closed its output but runs on.
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            ChildEnd end;
            end.firstLineToEnd = std::chrono::duration<double>(Clock::now() - firstLine_).count();
            end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
            end.lines = std::move(lines_);
            end.lineSeconds = std::move(lineSeconds_);
            pid_ = -1;
            return end;
        }
        if (Clock::now() >= deadline) return reap(true, SIGKILL);
        usleep(1000);
    }
}

ChildEnd Child::kill(int signal) {
    return reap(false, signal);
}

// Needs a started child not yet collected. The waitpid blocks until the child ends, which a signal
// other than SIGKILL may not bring about at once. A child that had already exited keeps its own
// exit status, so signal can be 0 even here.
ChildEnd Child::reap(bool hung, int signal) {
    ::kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    if (out_ >= 0) close(out_);
    out_ = -1;
    pid_ = -1;
    ChildEnd end;
    end.hung = hung;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    end.lines = std::move(lines_);
    return end;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool hasSanitizerReport(const std::string& text) {
    // UndefinedBehaviorSanitizer's messages may carry only "runtime error:", without the word
    // "Sanitizer".
    return text.find("Sanitizer") != std::string::npos || text.find("runtime error:") != std::string::npos;
}

} // namespace soak
