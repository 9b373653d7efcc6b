/*
 * Takes numbered screenshots of a run and lists them with captions. The trace observer collects
 * the names of looped animations containing "ready", and the frame-end hook turns those of one
 * frame into a single shot. finish() adds the closing shot and then writes the list, so it belongs
 * after the last frame.
 */
#include "Storyboard.h"

#include "Player.h"
#include "core/Log.h"
#include "core/Trace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
std::string seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}
} // namespace

Storyboard::Storyboard(Player& player, std::string dir) : player_(player), dir_(std::move(dir)) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    ok_ = std::filesystem::is_directory(dir_, ec);
    observer_ = rt::trace().addObserver([this](const rt::TraceEvent& e) {
        if (e.ev != "anim" || e.text("loop") != "true") return;
        if (std::string name = e.text("name"); name.find("ready") != std::string::npos)
            pending_.push_back(name);
    });
    // The hint's first frame has been stepped by the end of the frame that started it: shoot then.
    player_.addFrameEndHook([this] {
        if (pending_.empty()) return;
        std::string names;
        for (const std::string& n : pending_)
            names += (names.empty() ? "" : ", ") + n;
        pending_.clear();
        // Two hints in one frame share a stage, as in "stage 3: ready1_0, ready2_0 at 12.30 s".
        // The stage number rises even if the shot fails.
        take("stage " + std::to_string(++stages_) + ": " + names + " at " + seconds(player_.time()));
    });
}

Storyboard::~Storyboard() {
    rt::trace().removeObserver(observer_);
}

void Storyboard::take(const std::string& caption) {
    char name[32];
    // Numbered by shots that succeeded, so a failed one leaves no gap: its number goes to the
    // next.
    std::snprintf(name, sizeof name, "%03zu.png", shots_.size() + 1);
    std::string error;
    if (!player_.shot(dir_ + "/" + name, error)) {
        rt::log("storyboard: %s", error.c_str());
        return;
    }
    shots_.push_back({name, caption});
}

void Storyboard::finish() {
    take("end at " + seconds(player_.time()));
    std::ofstream out(dir_ + "/captions.tsv");
    for (const auto& [file, caption] : shots_)
        out << file << '\t' << caption << '\n';
}
