// Scene classes by name, so the platform can start in any of them (`--start NAME`) and the scene order can
// reach the activities. The table of classes is in SceneRegistry.cpp; the activities are those of
// app/ActivityRegistry.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Scene;
}

namespace sceneRegistry {

// The scene built by the named class's createScene(), or null when there is no such class.
std::unique_ptr<rt::Scene> create(std::string_view className);
bool has(std::string_view className);
// Every class: the built-in ones and the activities, then those added at run time.
std::vector<std::string> names();

// Adds a class at run time, in front of the built-in ones (a class of the same name is hidden until it is
// removed again). Tests use it to stand in for activities.
void add(std::string_view className, std::unique_ptr<rt::Scene> (*create)());
void remove(std::string_view className);

} // namespace sceneRegistry
