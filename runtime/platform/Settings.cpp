/*
 * Holds typed values in a map and mirrors them to one JSON file. open() loads the map and
 * remembers the path, the setters change memory only and mark the store dirty, and flush() turns
 * the whole map into text and replaces the file. The dirty flag drops only after a successful
 * write, so a failed one is retried by the next flush. A second flag remembers that writing is
 * failing, which keeps the log to one line per streak of failures.
 */
#include "platform/Settings.h"

#include "core/Log.h"
#include "core/Trace.h"
#include "core/Utf8.h"
#include "platform/FileUtils.h"

#include <jansson.h>

#include <cstdio>
#include <filesystem>

namespace rt {

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

std::optional<std::string> Settings::serialize(const std::map<std::string, Value>& values) {
    json_t* root = json_object();
    for (const auto& [key, value] : values) {
        // jansson takes the key as a C string, so a key with a zero byte inside would be stored
        // cut short.
        if (key.find('\0') != std::string::npos || !isValidUtf8(key)) {
            json_decref(root);
            return std::nullopt;
        }
        json_t* v = nullptr;
        if (const bool* b = std::get_if<bool>(&value))
            v = json_boolean(*b);
        else if (const int32_t* i = std::get_if<int32_t>(&value))
            v = json_integer(*i);
        else
            v = json_stringn(std::get<std::string>(value).data(), std::get<std::string>(value).size());
        // A value jansson refuses would be left out of the file: the whole write fails instead.
        if (!v || json_object_set_new(root, key.c_str(), v) != 0) {
            json_decref(root);
            return std::nullopt;
        }
    }
    char* text = json_dumps(root, JSON_INDENT(1) | JSON_SORT_KEYS);
    json_decref(root);
    if (!text) return std::nullopt;
    std::string out = std::string(text) + "\n";
    free(text);
    return out;
}

// All or nothing: the root must be an object, and a single null, real number, array, nested object
// or integer outside 32 bits, such as 2147483648, rejects the whole text. Repeated keys are
// rejected as well.
std::optional<std::map<std::string, Settings::Value>> Settings::parse(const std::string& text) {
    json_error_t error;
    json_t* root = json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES, &error);
    if (!root) return std::nullopt;
    std::optional<std::map<std::string, Value>> result;
    if (json_is_object(root)) {
        result.emplace();
        const char* key;
        json_t* v;
        json_object_foreach(root, key, v) {
            if (json_is_boolean(v))
                (*result)[key] = json_is_true(v);
            else if (json_is_integer(v) && json_integer_value(v) >= INT32_MIN &&
                     json_integer_value(v) <= INT32_MAX)
                (*result)[key] = static_cast<int32_t>(json_integer_value(v));
            else if (json_is_string(v))
                (*result)[key] = std::string(json_string_value(v), json_string_length(v));
            else {
                // Leaving the loop at once matters: another pass would write through the optional
                // just emptied.
                result.reset();
                break;
            }
        }
    }
    json_decref(root);
    return result;
}

void Settings::open(const std::string& filePath) {
    // Set before the file is looked at, so a store that starts empty still knows where its first
    // flush must write.
    path_ = filePath;
    values_.clear();
    dirty_ = false;
    writeFailing_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec)) return; // a fresh machine: no store yet
    std::optional<std::string> text = FileUtils::readFile(filePath);
    // A file that exists but cannot be read takes the same path as one that does not parse.
    auto parsed = text ? parse(*text) : std::nullopt;
    if (parsed) {
        values_ = std::move(*parsed);
        return;
    }
    std::string aside = filePath + ".damaged";
    std::rename(filePath.c_str(), aside.c_str());
    log("%s: settings file is damaged; kept as %s, starting with an empty store", filePath.c_str(),
        aside.c_str());
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    // A stored integer reads as a bool, 0 being false and 5 true; a stored string gives the
    // default.
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i != 0;
    return defaultValue;
}

int32_t Settings::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The reverse conversion: a stored true reads as 1 and false as 0, while text is not parsed as
    // a number.
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void Settings::set(const std::string& key, Value value) {
    // The copy for the trace is taken before value is moved into the map. Integers are widened to
    // 64 bits for it; bools and strings pass unchanged.
    TraceValue traced = std::visit(
        [](const auto& v) -> TraceValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>)
                return static_cast<int64_t>(v);
            else
                return v;
        },
        value);
    values_[key] = std::move(value);
    // Set even when the new value equals the old one, so the next flush still writes.
    dirty_ = true;
    trace().emit("setting", {{"key", key}, {"value", std::move(traced)}});
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}
void Settings::setIntegerForKey(const std::string& key, int32_t value) {
    set(key, value);
}
void Settings::setStringForKey(const std::string& key, const std::string& value) {
    if (isValidUtf8(value)) {
        set(key, value);
        return;
    }
    log("settings: '%s' is not valid UTF-8 (%zu bytes); its invalid bytes are stored as U+FFFD", key.c_str(),
        value.size());
    set(key, toValidUtf8(value));
}

bool Settings::flush() {
    // With no path, before open() or after clear(), changes stay in memory and this still reports
    // success.
    if (!dirty_ || path_.empty()) return true;
    std::optional<std::string> serialized = serialize(values_);
    // One key or value that cannot be stored holds back the whole file, and dirty_ stays set.
    if (!serialized) return writeFailed("a key or value cannot be stored");
    // The store is its file's one writer: its temporary file keeps one name, which the next flush writes
    // over.
    if (std::string error = FileUtils::writeFileAtomically(path_, *serialized, path_ + ".tmp");
        !error.empty())
        return writeFailed(error.c_str());
    dirty_ = false;
    if (writeFailing_) log("%s: settings written again", path_.c_str());
    writeFailing_ = false;
    return true;
}

// Returns false in every case, so flush can report and return in one statement.
bool Settings::writeFailed(const char* why) {
    // Flushes run every frame: the failure is told once, not once a frame.
    if (!writeFailing_) log("%s: settings could not be written (%s); will try again", path_.c_str(), why);
    writeFailing_ = true;
    return false;
}

void Settings::clear() {
    values_.clear();
    // Forgetting the path keeps later flushes from writing to the old file until open() is called
    // again.
    path_.clear();
    dirty_ = false;
    writeFailing_ = false;
}

void Settings::restore(std::map<std::string, Value> values) {
    // Equal values leave dirty_ as it was, so a restore that changes nothing causes no write.
    if (values == values_) return;
    values_ = std::move(values);
    dirty_ = true;
}

} // namespace rt
