// Feeds arbitrary bytes to the scene-file parser, and builds the tree and timeline of whatever parses.
#include "scene/Node.h"
#include "scene/SceneFile.h"
#include "scene/Timeline.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto description = rt::parseSceneFile(text, error);
    if (!description) return 0;
    // The returned paths are dropped; the call is made so that the tree walk runs on whatever
    // parsed.
    rt::nodePaths(description->root);
    auto root = rt::SceneFile::instantiate(*description, "fuzz.csb");
    // The move empties the description, so nodePaths and instantiate, which read it, have to come
    // first.
    rt::Timeline timeline("fuzz.csb", std::make_shared<const rt::SceneDescription>(std::move(*description)));
    timeline.startOn(root.get());
    for (const std::string& name : timeline.animationNames()) {
        // Looping is on, so the half-second step may pass the end of a short animation.
        timeline.play(name, true);
        timeline.step(0.5);
        timeline.gotoFrameAndPause(timeline.lengthInFrames(name) / 2);
    }
    return 0;
}
