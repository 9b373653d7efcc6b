// Writes the trace as JSON lines (to a file or standard output), or as a short narration for people.
#pragma once

#include <cstdio>
#include <set>
#include <string>

class TraceWriter {
public:
    enum class Style { JsonLines, Narration };
    // `path` "-" is standard output. Check ok() after construction.
    TraceWriter(const std::string& path, Style style);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    bool ok() const { return out_ != nullptr; }
    // Hands what was written to the file, so that `tail -f` follows a running game (once a frame).
    void flush();

private:
    FILE* out_ = nullptr;
    bool owned_ = false;
    int observer_ = 0;
    std::set<std::string> said_; // problems already narrated: each is said once
};
