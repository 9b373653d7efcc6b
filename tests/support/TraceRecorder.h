// Collects the trace events of one kind while it lives.
#pragma once

#include "core/Trace.h"

#include <string>
#include <vector>

namespace testsupport {

class TraceRecorder {
public:
    explicit TraceRecorder(std::string ev = {}) : ev_(std::move(ev)) {
        id_ = rt::trace().addObserver([this](const rt::TraceEvent& e) {
            if (ev_.empty() || e.ev == ev_) events.push_back(e);
        });
    }
    ~TraceRecorder() { rt::trace().removeObserver(id_); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    std::vector<rt::TraceEvent> events;

private:
    std::string ev_;
    int id_ = 0;
};

} // namespace testsupport
