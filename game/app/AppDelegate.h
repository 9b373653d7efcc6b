// The game's application delegate: the launch sequence, background and foreground.
#pragma once

#include "platform/Application.h"

#include <string>

// The folders searched for resources after the pack's root, in order.
inline constexpr const char* kResourceSearchPaths[] = {"Armatures", "misc", "scenes", "sounds", "starsPop"};

class AppDelegate : public rt::Application {
public:
    rt::GLContextAttrs glContextAttrs() override { return {8, 8, 8, 8, 24, 8}; }
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Start in this scene class instead of the launch scene, once the launch values are written (the
    // player's --start); empty for the normal launch.
    static void setStartScene(const std::string& className);
};

// The native start-up hook: logs with tag "main" and builds the application delegate (once).
void lumoraStartupHook();
