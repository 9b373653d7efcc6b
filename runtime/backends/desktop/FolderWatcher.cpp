/*
 * Turns inotify events into a list of changed paths. watchTree() puts one watch on each folder,
 * because inotify does not descend by itself, and watches_ maps the descriptor in an event back to
 * the folder's relative path. changes() drains the queue, adds watches for folders that appear and
 * removes duplicates; wait() only sleeps until the queue has something to read.
 */
#include "desktop/FolderWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rt {

namespace {

constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO;

// Used for folders as well as files: a subfolder named ".cache" gets no watch, so nothing inside
// it is seen.
bool isWorkFile(const std::string& name) {
    return name.empty() || name[0] == '.' || name.ends_with(".part") || name.ends_with(".scratch") ||
           name.ends_with("~");
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

std::unique_ptr<FolderWatcher> FolderWatcher::create(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder + " is not a folder";
        return nullptr;
    }
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("inotify: ") + std::strerror(errno);
        return nullptr;
    }
    // The watcher owns the descriptor from here on, so the early return below closes it too.
    std::unique_ptr<FolderWatcher> watcher(new FolderWatcher(fd, folder));
    watcher->watchTree("");
    // watchTree() reports no failure itself, but it records the root before any subfolder, so an
    // empty map means the root was refused.
    if (watcher->watches_.empty()) {
        error = "cannot watch " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    return watcher;
}

FolderWatcher::FolderWatcher(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}

FolderWatcher::~FolderWatcher() {
    if (fd_ >= 0) close(fd_);
}

void FolderWatcher::watchTree(const std::string& relative) {
    const std::filesystem::path root = std::filesystem::path(folder_) / relative;
    // The watch is added before the folder is listed: a subfolder made in between is then listed,
    // reported as an event, or both, but not missed.
    const int wd = inotify_add_watch(fd_, root.c_str(), kFileEvents | kFolderEvents | IN_ONLYDIR);
    if (wd < 0) return;
    watches_[wd] = relative;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.is_directory(ec) && !isWorkFile(entry.path().filename().string()))
            watchTree(joined(relative, entry.path().filename().string()));
}

// False on a timeout and also when poll fails, for example when a signal interrupts it. Events
// stay queued until changes() reads them, so without that call the next wait returns at once.
bool FolderWatcher::wait(int milliseconds) {
    pollfd p{.fd = fd_, .events = POLLIN, .revents = 0};
    return poll(&p, 1, milliseconds) > 0;
}

std::vector<std::string> FolderWatcher::changes() {
    std::vector<std::string> out;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(fd_, buffer, sizeof buffer);
        if (got <= 0) break; // EAGAIN: nothing more now
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // An event is a fixed header followed by a padded name of len bytes, so the step
            // differs from one event to the next.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            auto folder = watches_.find(e->wd);
            if (folder == watches_.end() || e->len == 0) continue;
            const std::string name = e->name;
            if (isWorkFile(name)) continue;
            const std::string path = joined(folder->second, name);
            if (e->mask & IN_ISDIR) {
                // A new folder: its files from now on (and those already in it, which count as changed).
                const size_t before = watches_.size();
                watchTree(path);
                // A folder renamed within the tree keeps its descriptor: watchTree() only updates
                // its path, the map does not grow and its files are not listed as changed.
                if (watches_.size() > before) {
                    std::error_code ec;
                    for (const auto& f : std::filesystem::recursive_directory_iterator(
                             std::filesystem::path(folder_) / path, ec))
                        if (f.is_regular_file(ec))
                            out.push_back(std::filesystem::relative(f.path(), folder_).generic_string());
                }
                continue;
            }
            // IN_CREATE, asked for because of folders, also comes for files; it is passed over
            // here, as the file may still be being written.
            if (e->mask & kFileEvents) out.push_back(path);
        }
    }
    // Each file once, where it first changed.
    std::vector<std::string> once;
    for (const std::string& f : out)
        if (std::find(once.begin(), once.end(), f) == once.end()) once.push_back(f);
    return once;
}

} // namespace rt
