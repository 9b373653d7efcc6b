// Small helpers shared by the tests: a temporary folder, a trace recorder, a stage with a running scene.
#pragma once

#include "support/TempDir.h"
#include "support/TraceRecorder.h"

#include "Player.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "scene/Scene.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A player (runtime singletons reset, resources in `resources`) with a plain running scene to add to.
class Stage {
public:
    explicit Stage(const std::string& resources);
    rt::Scene* scene() const { return scene_; }
    void frames(int n);

private:
    TempDir data_;
    Player player_;
    rt::Scene* scene_ = nullptr;
};

// The generated asset pack (LUMORA_ASSETS), or empty when the tests run without one.
std::string packDir();

// The playthrough scripts (tests/playthroughs), and the whole-game playthrough the build composes from them.
// Their places are compiled into one file only, so that the rest of the tests build the same in any copy
// of the tree.
std::string playthroughsDir();
std::string fullGameScript();

// The whole text of a file ("" when it cannot be read).
std::string readText(const std::filesystem::path& file);

} // namespace testing_support
