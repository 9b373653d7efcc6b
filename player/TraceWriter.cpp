#include "TraceWriter.h"

#include "core/Trace.h"

namespace {

// One line a person can read, for the events that tell the story of a run; others are skipped.
std::string narrate(const rt::TraceEvent& e) {
    char head[32];
    std::snprintf(head, sizeof head, "%8.3f  ", e.time);
    std::string out = head;
    if (e.ev == "scene" && e.text("phase") == "enter") return out + "scene  " + e.text("name");
    if (e.ev == "sound") return out + "sound  " + e.text("file");
    if (e.ev == "music" && e.text("op") == "play") return out + "music  " + e.text("file");
    if (e.ev == "anim") return out + "anim   " + e.text("timeline") + " " + e.text("name");
    if (e.ev == "host_out") return out + "host < " + e.text("json");
    if (e.ev == "host_in") return out + "host > " + e.text("json");
    if (e.ev == "touch" && e.text("phase") == "down")
        return out + "touch  " + e.text("x") + ", " + e.text("y");
    if (e.ev == "key") return out + "key    " + e.text("name");
    if (e.ev == "url") return out + "url    " + e.text("url");
    if (e.ev == "capture") return out + "shot   " + e.text("file");
    if (e.ev == "exit") return out + "exit   " + e.text("status");
    return {};
}

} // namespace

TraceWriter::TraceWriter(const std::string& path, Style style) {
    if (path == "-")
        out_ = stdout;
    else {
        out_ = std::fopen(path.c_str(), "w");
        owned_ = true;
    }
    if (!out_) return;
    observer_ = rt::trace().addObserver([this, style](const rt::TraceEvent& e) {
        std::string line = style == Style::JsonLines ? e.toJson() : narrate(e);
        if (line.empty()) return;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out_);
    });
}

TraceWriter::~TraceWriter() {
    rt::trace().removeObserver(observer_);
    if (out_) std::fflush(out_);
    if (owned_ && out_) std::fclose(out_);
}
