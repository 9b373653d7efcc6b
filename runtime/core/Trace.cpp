/*
 * Stamps each event with the clock last set and hands it to the observers in order of
 * subscription, all before emit returns. An event becomes a line of JSON only when toJson is
 * called. That method and text() share appendValue, so a number reads the same in both.
 */
#include "core/Trace.h"

#include "core/Utf8.h"

#include <cmath>
#include <cstdio>

namespace rt {

namespace {

void appendValue(std::string& out, const TraceValue& value) {
    char buf[64];
    if (const auto* s = std::get_if<std::string>(&value)) {
        appendJsonString(out, *s);
    } else if (const auto* i = std::get_if<int64_t>(&value)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*i));
        out += buf;
    } else if (const auto* d = std::get_if<double>(&value)) {
        // JSON has no NaN or infinity.
        if (!std::isfinite(*d)) {
            out += "null";
            return;
        }
        // Six significant digits: 0.25 stays 0.25, but 1234567.0 becomes 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        out += buf;
    } else {
        out += std::get<bool>(value) ? "true" : "false";
    }
}

} // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else if (size_t n = utf8SequenceLength(text, i)) {
                out.append(text.substr(i, n));
                // The loop adds the last step itself: for a two-byte character n is 2, so i moves
                // on by 1 here and by 1 in the loop header.
                i += n - 1;
            } else {
                out += "\\ufffd"; // a byte that is not UTF-8 (text from outside): the line stays valid JSON
            }
        }
    }
    out += '"';
}

// With duplicate keys the first field wins, though toJson writes them all.
const TraceValue* TraceEvent::find(std::string_view key) const {
    for (const TraceField& f : fields)
        if (f.key == key) return &f.value;
    return nullptr;
}

std::string TraceEvent::text(std::string_view key) const {
    const TraceValue* v = find(key);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    std::string out;
    appendValue(out, *v);
    return out;
}

std::string TraceEvent::toJson() const {
    char head[96];
    // At time 1.5 and frame 90, a `key` event with name `back` gives
    // {"t":1.500,"f":90,"ev":"key","name":"back"}.
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"f\":%lld,\"ev\":", time, static_cast<long long>(frame));
    std::string out = head;
    appendJsonString(out, ev);
    for (const TraceField& f : fields) {
        out += ',';
        appendJsonString(out, f.key);
        out += ':';
        appendValue(out, f.value);
    }
    out += '}';
    return out;
}

TraceSink& TraceSink::instance() {
    static TraceSink sink;
    return sink;
}

void TraceSink::emit(std::string ev, std::vector<TraceField> fields) {
    TraceEvent event{time_, frame_, std::move(ev), std::move(fields)};
    // Copy the list so observers can subscribe or unsubscribe while being told.
    std::vector<Entry> observers = observers_;
    // An observer removed during this loop still gets the current event from the copy; one added
    // hears from the next event on.
    for (const Entry& e : observers)
        e.observer(event);
}

int TraceSink::addObserver(Observer observer) {
    // Ids count up from 1, so subscribing the same function twice gives two ids, each removed
    // separately.
    observers_.push_back({nextId_, std::move(observer)});
    return nextId_++;
}

void TraceSink::removeObserver(int id) {
    std::erase_if(observers_, [id](const Entry& e) { return e.id == id; });
}

} // namespace rt
