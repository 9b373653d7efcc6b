/*
 * Finds resource files by name under a root and its search paths, reads them whole, and keeps the
 * writable folder's path. The setters store folders with a trailing slash, so lookups build paths
 * by plain joining. Failures come back as an empty path or no value.
 */
#include "platform/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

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
    // Earlier paths win. With root "res/" and search path "hd/", "a.png" is tried as "res/a.png",
    // then "res/hd/a.png".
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
    // fread returns 0 both at the end and on an error; only ferror tells them apart, so a partly
    // read file isn't returned as whole.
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

void FileUtils::setWritablePath(const std::string& dir) {
    // Absolute, so that files the game writes there (a photo) are found again by their full path.
    std::error_code ec;
    writable_ = withSlash(dir.empty() ? dir : fs::absolute(dir, ec).string());
    fs::create_directories(writable_, ec);
}

} // namespace rt
