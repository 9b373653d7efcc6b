/*
 * Joins a folder watcher and an optional generator process to the pack reload. The generator
 * writes into the watched pack, so its results arrive as ordinary file changes, while its output
 * comes back through a pipe and is logged. Each poll drains that pipe without waiting, then hands
 * over the changed files.
 */
#include "PackWatch.h"

#include "core/Log.h"
#include "desktop/FolderWatcher.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

std::unique_ptr<PackWatch> PackWatch::start(Player& player, const PackWatchSetup& setup, std::string& error) {
    auto pack = rt::FolderWatcher::create(setup.pack, error);
    if (!pack) return nullptr;
    std::unique_ptr<PackWatch> watch(new PackWatch(player, std::move(pack)));
    if (!setup.sources.empty()) watch->startGenerator(setup);
    rt::log("watch: %s%s%s", setup.pack.c_str(), setup.sources.empty() ? "" : ", made from ",
            setup.sources.c_str());
    return watch;
}

PackWatch::PackWatch(Player& player, std::unique_ptr<rt::FolderWatcher> pack)
    : reload_(player), pack_(std::move(pack)) {}

PackWatch::~PackWatch() {
    // The test matters: kill with -1 would signal every process this user may signal. The wait
    // blocks until the generator has gone and leaves no zombie.
    if (generator_ > 0) {
        kill(generator_, SIGTERM);
        waitpid(generator_, nullptr, 0);
    }
    if (generatorOutput_ >= 0) close(generatorOutput_);
}

void PackWatch::startGenerator(const PackWatchSetup& setup) {
    int pipeEnds[2];
    // Close-on-exec shuts both original ends in the generator; the copies made by dup2 lack the
    // flag and stay open as its output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // The generator is named by the build and given its folders as arguments: nothing goes through a shell.
    std::vector<std::string> args = {setup.generator, setup.sources, setup.pack, setup.cache, "--watch"};
    // These pointers go into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int failed =
        posix_spawn(&generator_, setup.generator.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed, the pipe reaches its end once the generator's side is closed.
    close(pipeEnds[1]);
    if (failed) {
        // The pid is unspecified after a failed spawn, and the destructor must not signal it.
        generator_ = -1;
        close(pipeEnds[0]);
        rt::log("watch: the pack generator %s cannot be started; the pack's sources are not remade",
                setup.generator.c_str());
        return;
    }
    generatorOutput_ = pipeEnds[0];
    // Reading happens in the frame loop, so an empty pipe must return at once.
    fcntl(generatorOutput_, F_SETFL, O_NONBLOCK);
}

void PackWatch::readGenerator() {
    if (generatorOutput_ < 0) return;
    char buffer[4096];
    for (ssize_t got; (got = read(generatorOutput_, buffer, sizeof buffer)) > 0;)
        pendingLine_.append(buffer, static_cast<size_t>(got));
    // Only whole lines are handled: after "made x\nbad", the first is skipped and "bad" waits for
    // its newline.
    for (size_t end; (end = pendingLine_.find('\n')) != std::string::npos;) {
        std::string line = pendingLine_.substr(0, end);
        pendingLine_.erase(0, end + 1);
        // Its summary and the files it made are routine; anything else is a problem with the sources.
        if (line.find(" files in the pack, ") != std::string::npos || line.starts_with("made ")) continue;
        if (said_.insert(line).second) rt::log("watch: %s; the last good one stays", line.c_str());
    }
}

void PackWatch::poll() {
    readGenerator();
    if (std::vector<std::string> files = pack_->changes(); !files.empty()) reload_.changed(files);
}
