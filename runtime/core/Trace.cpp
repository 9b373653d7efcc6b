#include "core/Trace.h"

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
        std::snprintf(buf, sizeof buf, "%.6g", *d);
        out += buf;
    } else {
        out += std::get<bool>(value) ? "true" : "false";
    }
}

} // namespace

namespace {

// The length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are not one.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                    : lead >= 0xE0                 ? 3
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                                                   : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    if (lead == 0xED && byte(i + 1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    if (lead == 0xF4 && byte(i + 1) > 0x8F) return 0;
    return length;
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
            } else if (ch < 0x80) {
                out += static_cast<char>(ch);
            } else if (size_t n = utf8SequenceLength(text, i)) {
                out.append(text.substr(i, n));
                i += n - 1;
            } else {
                out += "\\ufffd"; // a byte that is not UTF-8 (text from outside): the line stays valid JSON
            }
        }
    }
    out += '"';
}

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
    for (const Entry& e : observers)
        e.observer(event);
}

int TraceSink::addObserver(Observer observer) {
    observers_.push_back({nextId_, std::move(observer)});
    return nextId_++;
}

void TraceSink::removeObserver(int id) {
    std::erase_if(observers_, [id](const Entry& e) { return e.id == id; });
}

} // namespace rt
