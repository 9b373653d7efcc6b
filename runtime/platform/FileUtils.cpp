/*
 * Turns file names into full paths, reads whole files and replaces files in one step. Lookup tries
 * the resource root, then the search paths, each stored with a trailing slash so that paths are
 * built by plain joining. Writing goes through a temporary name made of a suffix, the process id
 * and a counter; removeStaleTemporaryFiles knows leftovers by that suffix and digits. The lookup
 * settings are members without a lock, which the static functions never touch.
 */
#include "platform/FileUtils.h"

#include "core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace rt {

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty, since a lone slash would make root_ + name start at the file
// system's root; "img" becomes "img/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = withSlash(dir);
}

void FileUtils::addSearchPath(const std::string& relativeDir) {
    searchPaths_.push_back(withSlash(relativeDir));
}

std::string FileUtils::fullPathForFilename(std::string_view view) const {
    const std::string name(view);
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string{};
    if (std::string p = root_ + name; isRegularFile(p)) return p;
    // The first hit wins, so a folder added earlier hides files of the same name in later ones.
    for (const std::string& dir : searchPaths_)
        if (std::string p = root_ + dir + name; isRegularFile(p)) return p;
    return {};
}

std::optional<std::string> FileUtils::readFile(const std::string& fullPath) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before fclose ends the stream.
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

namespace {

constexpr std::string_view kTemporarySuffix = ".part";

// "<name>.part<digits>", as temporaryPathFor makes them.
bool isTemporaryName(const std::string& name) {
    size_t at = name.rfind(kTemporarySuffix);
    // "a.png.part000012347" has its suffix at 5 and passes; ".part1" has it at 0, with no file
    // name before it, and is left alone.
    if (at == std::string::npos || at == 0) return false;
    std::string_view number = std::string_view(name).substr(at + kTemporarySuffix.size());
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string FileUtils::temporaryPathFor(const std::string& fullPath) {
    static std::atomic<uint64_t> sequence{0};
    // The process id in a fixed width, so that no two (process, sequence) pairs give the same digits.
    char process[16];
    // Process 12 with sequence 345 gives 00000012345, process 123 with 45 gives 0000012345;
    // unpadded, both would be 12345.
    std::snprintf(process, sizeof process, "%08ld", static_cast<long>(::getpid()));
    return fullPath + std::string(kTemporarySuffix) + process + std::to_string(++sequence);
}

int FileUtils::removeStaleTemporaryFiles(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened only sets ec, and the loop runs zero times.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !isTemporaryName(entry.path().filename().string())) continue;
        if (fs::remove(entry.path(), ec)) ++removed;
    }
    if (removed > 0) log("%s: removed %d unfinished file(s) of an earlier run", folder.c_str(), removed);
    return removed;
}

std::string FileUtils::writeFileAtomically(const std::string& fullPath, std::string_view bytes,
                                           const std::string& temporaryPath) {
    const std::string temp = temporaryPath.empty() ? temporaryPathFor(fullPath) : temporaryPath;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands before "&& ok" so that the descriptor is released after a failed write too.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), fullPath.c_str()) == 0;
    if (ok) return {};
    // Saved before unlink, which may overwrite errno.
    const int error = errno;
    ::unlink(temp.c_str());
    return std::strerror(error ? error : EIO);
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Absolute, so that files the game writes there (a photo) are found again by their full path.
    std::error_code ec;
    writable_ = withSlash(dir.empty() ? dir : fs::absolute(dir, ec).string());
    fs::create_directories(writable_, ec);
}

} // namespace rt
