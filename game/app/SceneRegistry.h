// Scene classes by name, so the platform can start in any of them (`--start NAME`) and the scenes can
// reach each other (catalog/SceneOrder.h declares the lookups the scenes use). The table of classes is in
// SceneRegistry.cpp; the activities are those of app/ActivityRegistry.cpp.
#pragma once

#include "catalog/SceneOrder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sceneRegistry {

// Every class: the built-in ones and the activities, then those added at run time.
std::vector<std::string> names();

// Adds a class at run time, in front of the built-in ones (a class of the same name is hidden until it is
// removed again). Tests use it to stand in for activities.
void add(std::string_view className, std::unique_ptr<rt::Scene> (*create)());
void remove(std::string_view className);

} // namespace sceneRegistry
