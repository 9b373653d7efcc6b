// One activity played in-process on the generated pack: the harness started in the activity, stage nodes
// tapped through the script language, and the trace read back.
#pragma once

#include "support/GameHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ActivityRun {
public:
    explicit ActivityRun(const std::string& startScene) : harness(config(startScene)) { harness.launch(); }

    // Runs script lines; a script error fails the test.
    void script(const std::string& lines) {
        std::string error = harness.script(lines);
        ASSERT_EQ(error, "") << lines;
    }
    void tap(const std::string& node) { script("tap @" + node); }
    // The frame of the last touch down.
    int64_t lastDownFrame() const {
        int64_t f = -1;
        for (const auto& e : harness.trace.events)
            if (e.ev == "touch" && e.text("phase") == "down") f = e.frame;
        return f;
    }
    // Sounds played in one frame, the ambient expression loop left out.
    std::vector<std::string> soundsAt(int64_t frame) const {
        std::vector<std::string> out;
        for (const auto& e : harness.trace.of("sound"))
            if (e.frame == frame && e.text("file").find("/expressions/") == std::string::npos)
                out.push_back(e.text("file"));
        return out;
    }
    bool logged(const std::string& text) const { return !harness.trace.of("log", "text", text).empty(); }
    bool sceneBuilt(const std::string& name) const {
        for (const auto& e : harness.trace.of("scene", "name", name))
            if (e.text("phase") == "built") return true;
        return false;
    }
    double secondsPerFrame() const { return rt::Director::instance().getAnimationInterval(); }

    GameHarness harness;

private:
    static PlayerConfig config(const std::string& startScene) {
        PlayerConfig c;
        c.assetsDir = testing_support::packDir();
        c.startScene = startScene;
        c.drawOnDemand = true;
        return c;
    }
};
