// The application delegate the platform calls: at launch, and when the app goes to the background and
// comes back. The game provides one; the platform (the player, or the Android glue) drives it.
#pragma once

namespace rt {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    // The delegate made by the start-up hook; null before it ran.
    static Application* instance();

    virtual GLContextAttrs glContextAttrs() { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace rt
