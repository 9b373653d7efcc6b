// The files written in a folder and its subfolders, as Linux's inotify reports them: a file closed after
// writing or moved into place (the way editors and the pack generator save) is a change. Subfolders made
// later are watched as they appear. Names ending in ".part", ".scratch" or "~" and names starting with "."
// are work files of their writers, never changes. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {

class FolderWatcher {
public:
    // Watches `folder` (which must exist), or null with the reason in `error`.
    static std::unique_ptr<FolderWatcher> create(const std::string& folder, std::string& error);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    const std::string& folder() const { return folder_; }
    // The files changed since the last call, relative to the folder ("cake/flour.png"), each once, in the
    // order they changed; never blocks.
    std::vector<std::string> changes();
    // Blocks until something happens in the folder or `milliseconds` pass; true when something did.
    bool wait(int milliseconds);

private:
    FolderWatcher(int fd, std::string folder);
    void watchTree(const std::string& relative);

    int fd_ = -1;
    std::string folder_;
    std::unordered_map<int, std::string> watches_; // watch descriptor → folder relative to folder_
};

} // namespace rt
