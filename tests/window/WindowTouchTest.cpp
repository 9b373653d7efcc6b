// The player in a real window: of several fingers and mice at once, the game follows the first pointer
// pressed until it lifts; the others' presses, moves and releases meanwhile never reach it.
#include "window/WindowRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x; // shares of the window, from its top left
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = 0;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// The touches the game was given, as "phase x y" in design points.
std::vector<std::string> touches(const TraceRecorder& trace) {
    std::vector<std::string> out;
    for (const auto& e : trace.of("touch"))
        out.push_back(e.text("phase") + " " + e.text("x") + " " + e.text("y"));
    return out;
}

TEST(Window, ASecondFingerOrAMouseNeverMovesTheTouchTheGameFollows) {
    WindowRun run("GamePlaySceneSelection", "silent");
    ASSERT_TRUE(run.player->hasWindow());
    int w = 0, h = 0;
    SDL_GetWindowSize(run.window(), &w, &h);
    ASSERT_GT(w, 0);
    run.seconds(1.0);
    run.trace.clear();

    pushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 2, 0.8f, 0.25f);
    pushMouse(SDL_MOUSEBUTTONDOWN, w / 10, h / 10);
    pushMouse(SDL_MOUSEMOTION, w / 5, h / 10);
    pushFinger(SDL_FINGERMOTION, 1, 0.3f, 0.5f);
    pushFinger(SDL_FINGERUP, 2, 0.8f, 0.25f);
    pushMouse(SDL_MOUSEBUTTONUP, w / 5, h / 10);
    pushFinger(SDL_FINGERUP, 1, 0.3f, 0.5f);
    run.player->frame();
    EXPECT_EQ(touches(run.trace), (std::vector<std::string>{"down 240 320", "move 288 320", "up 288 320"}));

    // Once the first is lifted, the next pointer pressed is followed: the mouse, then a finger after it.
    run.trace.clear();
    pushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 4);
    pushFinger(SDL_FINGERDOWN, 3, 0.1f, 0.1f);
    pushFinger(SDL_FINGERUP, 3, 0.1f, 0.1f);
    pushMouse(SDL_MOUSEBUTTONUP, w / 2, h / 4);
    pushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.75f);
    pushFinger(SDL_FINGERUP, 3, 0.5f, 0.75f);
    run.player->frame();
    EXPECT_EQ(touches(run.trace),
              (std::vector<std::string>{"down 480 480", "up 480 480", "down 480 160", "up 480 160"}));
}

} // namespace
