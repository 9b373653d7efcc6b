// Scene classes by name, so the platform can start in any of them (`--start NAME`) and the scene order can
// reach the activities. The table of classes is in SceneRegistry.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Scene;
}

namespace sceneRegistry {

// The scene built by the named class's createScene(), or null when there is no such class.
std::unique_ptr<rt::Scene> create(const std::string& className);
bool has(const std::string& className);
std::vector<std::string> names();

} // namespace sceneRegistry
