// The one sink for every effect a person or a host could observe: sounds, host messages, log lines,
// scene changes, settings writes... Observers (the player's JSON-lines writer, test recorders) subscribe.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

using TraceValue = std::variant<std::string, int64_t, double, bool>;

struct TraceField {
    std::string key;
    TraceValue value;
};

struct TraceEvent {
    double time = 0; // game seconds since launch
    int64_t frame = 0;
    std::string ev;
    std::vector<TraceField> fields;

    // The field's value, or nullptr when the event has no such field.
    const TraceValue* find(std::string_view key) const;
    // The field as text: strings as they are, numbers and booleans as JSON writes them; "" when absent.
    std::string text(std::string_view key) const;
    // One JSON object, as the player writes it: {"t":..,"f":..,"ev":..,fields...}
    std::string toJson() const;
};

class TraceSink {
public:
    using Observer = std::function<void(const TraceEvent&)>;

    static TraceSink& instance();

    void emit(std::string ev, std::vector<TraceField> fields = {});
    // Returns an id for removeObserver. Observers may be added or removed from inside an observer.
    int addObserver(Observer observer);
    void removeObserver(int id);
    // The clock the events are stamped with; the director advances it.
    void setClock(double time, int64_t frame) { time_ = time, frame_ = frame; }
    double time() const { return time_; }
    int64_t frame() const { return frame_; }

private:
    struct Entry {
        int id;
        Observer observer;
    };
    std::vector<Entry> observers_;
    int nextId_ = 1;
    double time_ = 0;
    int64_t frame_ = 0;
};

inline TraceSink& trace() {
    return TraceSink::instance();
}

// Appends `text` to `out` as a JSON string literal (quotes included; UTF-8 kept, bytes that are not UTF-8
// become U+FFFD).
void appendJsonString(std::string& out, std::string_view text);

} // namespace rt
