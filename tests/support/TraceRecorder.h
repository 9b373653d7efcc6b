// Records the trace events (all, or those of one kind) while it lives, for assertions in tests.
#pragma once

#include "core/Trace.h"

#include <string>
#include <vector>

class TraceRecorder {
public:
    explicit TraceRecorder(std::string onlyKind = {}) : kind_(std::move(onlyKind)) {
        id_ = rt::trace().addObserver([this](const rt::TraceEvent& e) {
            if (kind_.empty() || e.ev == kind_) events.push_back(e);
        });
    }
    ~TraceRecorder() { rt::trace().removeObserver(id_); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Events of one kind, optionally only those whose field `key` equals `value`.
    std::vector<rt::TraceEvent> of(const std::string& ev, const std::string& key = {},
                                   const std::string& value = {}) const {
        std::vector<rt::TraceEvent> out;
        for (const auto& e : events)
            if (e.ev == ev && (key.empty() || e.text(key) == value)) out.push_back(e);
        return out;
    }
    // The first matching event's frame, or -1.
    int64_t frameOf(const std::string& ev, const std::string& key, const std::string& value) const {
        for (const auto& e : events)
            if (e.ev == ev && e.text(key) == value) return e.frame;
        return -1;
    }
    // The `field` of every recorded event of kind `ev`, in order.
    std::vector<std::string> texts(const std::string& ev, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.ev == ev) out.push_back(e.text(field));
        return out;
    }
    std::vector<std::string> logs() const { return texts("log", "text"); }
    std::vector<std::string> hostOut() const { return texts("host_out", "json"); }
    void clear() { events.clear(); }

    std::vector<rt::TraceEvent> events;

private:
    std::string kind_;
    int id_ = 0;
};
