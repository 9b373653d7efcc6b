#include "TraceWriter.h"

#include "core/Trace.h"

namespace {

// The bridge's line for a host message that is not JSON.
bool isHostMessageError(const std::string& text) {
    return text.starts_with("error: on line ");
}

// Whether a log line tells of a problem a person playing should hear of even without the trace: content
// the pack lacks or cannot be read, no sound, no promotion server, a doubtful script, a host message that
// could not be read, a photo that could not be written or copied into the gallery (a full disk).
bool isProblem(const std::string& text) {
    auto has = [&](const char* part) { return text.find(part) != std::string::npos; };
    if (has(": picture ") && has("nothing is drawn")) return true;
    if (has(".csb: ") && text.ends_with("stands in") && !has(": node '")) return true;
    return has("no audio device") || has("promotion server") || has("promotion: no server") ||
           has(": warning: ") || (text.starts_with("watch: ") && text.ends_with("the last good one stays")) ||
           isHostMessageError(text) || text.starts_with("capture ") || text.starts_with("gallery: cannot ");
}

// What makes two problems the same one, said once: the text, except that every host message the host
// gets wrong is one problem (a host that sends one bad message tends to send many, each worded apart).
std::string problemKey(const std::string& text) {
    return isHostMessageError(text) ? "host message" : text;
}

// One line a person can read, for the events that tell the story of a run; others are skipped.
std::string stamp(const rt::TraceEvent& e) {
    char head[32];
    std::snprintf(head, sizeof head, "%8.3f s  ", e.time);
    return head;
}

std::string narrate(const rt::TraceEvent& e) {
    std::string out = stamp(e);
    if (e.ev == "scene" && e.text("phase") == "enter") return out + "scene  " + e.text("name");
    if (e.ev == "sound") return out + "sound  " + e.text("file");
    if (e.ev == "music" && e.text("op") == "play") return out + "music  " + e.text("file");
    if (e.ev == "anim") return out + "anim   " + e.text("timeline") + " " + e.text("name");
    if (e.ev == "host_out") return out + "to host   " + e.text("json");
    if (e.ev == "host_in") return out + "from host " + e.text("json");
    if (e.ev == "touch" && e.text("phase") == "down")
        return out + "touch  " + e.text("x") + ", " + e.text("y");
    if (e.ev == "key") return out + "key    " + e.text("name");
    if (e.ev == "url") return out + "url    " + e.text("url");
    if (e.ev == "capture")
        return out + "shot   " + e.text("file") + (e.text("ok") == "false" ? " not written" : "");
    if (e.ev == "exit") return out + "exit   " + e.text("status");
    if (e.ev == "log" && e.text("text").starts_with("watch: ")) return out + e.text("text");
    return {};
}

std::string narratedProblem(const rt::TraceEvent& e) {
    const std::string text = e.text("text");
    if (isHostMessageError(text))
        return stamp(e) + "problem a host message that is not JSON was dropped (" + text +
               "); any later ones are dropped unsaid";
    return stamp(e) + "problem " + text;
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
        std::string line;
        if (style == Style::JsonLines)
            line = e.toJson();
        else if (e.ev == "log" && isProblem(e.text("text")) &&
                 said_.insert(problemKey(e.text("text"))).second)
            line = narratedProblem(e);
        else
            line = narrate(e);
        if (line.empty()) return;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out_);
    });
}

void TraceWriter::flush() {
    if (out_) std::fflush(out_);
}

TraceWriter::~TraceWriter() {
    rt::trace().removeObserver(observer_);
    if (out_) std::fflush(out_);
    if (owned_ && out_) std::fclose(out_);
}
