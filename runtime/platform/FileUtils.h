// Resource lookup through search paths, the writable folder, and whole-file reads.
// Main thread only (the network worker writes files itself, through plain paths).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class FileUtils {
public:
    static FileUtils& instance();

    // The resource root; every search path is relative to it. Set by the platform before launch.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return root_; }
    // Appended after the root (which is always searched first).
    void addSearchPath(const std::string& relativeDir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths() { searchPaths_.clear(); }

    // The full path of `name`: `name` itself when absolute, else the first existing <root>/<path>/<name>;
    // empty when none exists.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }

    // The whole file found through the search paths, or nothing when it is absent or unreadable.
    std::optional<std::string> getStringFromFile(std::string_view name) const;
    static std::optional<std::string> readFile(const std::string& fullPath);
    // Writes `bytes` to `fullPath` so that a crash, a kill or a full disk at any moment leaves either the old
    // file or the whole new one, never a cut one: into a temporary file beside it (temporaryPathFor), flushed
    // to the disk, then renamed over it. Empty when done; otherwise why not (the temporary file is then
    // removed). `temporaryPath`: the temporary file's name, for a file with one writer whose next write
    // replaces a temporary file a kill left (empty: a fresh temporaryPathFor). Any thread.
    static std::string writeFileAtomically(const std::string& fullPath, std::string_view bytes,
                                           const std::string& temporaryPath = {});
    // A fresh name for a temporary file beside `fullPath`, "<fullPath>.part<digits>", unique among the
    // processes and threads that write there at the same time. Any thread.
    static std::string temporaryPathFor(const std::string& fullPath);
    // Removes the temporary files that writes cut off by the end of an earlier process left in `folder` (not
    // in its subfolders), and says so. Call it at start, before anything is written there. Returns how many.
    static int removeStaleTemporaryFiles(const std::string& folder);

    // The folder the game may write to, absolute, with a trailing separator. Created on first use.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable_; }

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

} // namespace rt
