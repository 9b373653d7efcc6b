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
// Every class: the built-in ones, then those added at run time.
std::vector<std::string> names();

// Adds a class at run time, in front of the built-in ones (a class of the same name is hidden until it is
// removed again). Tests use it to stand in for activities.
void add(const std::string& className, std::unique_ptr<rt::Scene> (*create)());
void remove(const std::string& className);

} // namespace sceneRegistry
