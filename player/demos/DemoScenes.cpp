/*
 * Registers each demo's createScene under its class name, so it can be started by name, unless
 * that name is taken.
 */
#include "demos/DemoScenes.h"

#include "app/SceneRegistry.h"
#include "demos/AssetDemo.h"
#include "demos/OverlayDemo.h"

void registerDemoScenes() {
    if (!sceneRegistry::has(AssetDemo::kClassName))
        sceneRegistry::add(AssetDemo::kClassName, &AssetDemo::createScene);
    if (!sceneRegistry::has(OverlayDemo::kClassName))
        sceneRegistry::add(OverlayDemo::kClassName, &OverlayDemo::createScene);
}
