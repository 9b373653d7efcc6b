// The persistent key/value settings store: typed values (bool, int, string) read with a default and written
// by key. Kept in one JSON file in the writable folder, replaced atomically (temporary file, flush, rename)
// so a crash or a kill never leaves a damaged file. Changes are flushed at the end of the frame that made
// them, on background and on exit. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace rt {

class Settings {
public:
    using Value = std::variant<bool, int32_t, std::string>;

    static Settings& instance();

    // Reads the store from `filePath`. A damaged or unreadable file is logged, moved aside to
    // `<file>.damaged`, and the store starts empty.
    void open(const std::string& filePath);
    const std::string& path() const { return path_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    // Text is stored as UTF-8: bytes of `value` that are not (text received from outside) are replaced by
    // U+FFFD, with a log line.
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

    // Writes the file now if anything changed since the last write. Returns false on failure; the values
    // stay in memory and the next flush tries again. A failure is logged when it starts and again only
    // after a write has succeeded in between.
    bool flush();

    // The file's text for `values` and back; serialize gives nothing when a key or value cannot be stored,
    // parse gives nothing for text that is not a valid store.
    static std::optional<std::string> serialize(const std::map<std::string, Value>& values);
    static std::optional<std::map<std::string, Value>> parse(const std::string& text);

    // Every value as it is now, and all of them put back at once (written out at the next flush, with no
    // `setting` trace): the player's pack reload builds a scene again on the values it was built on.
    const std::map<std::string, Value>& values() const { return values_; }
    void restore(std::map<std::string, Value> values);

    // Empties the store without touching any file (tests).
    void clear();

private:
    void set(const std::string& key, Value value);
    bool writeFailed(const char* why);

    std::map<std::string, Value> values_;
    std::string path_;
    bool dirty_ = false;
    bool writeFailing_ = false;
};

} // namespace rt
