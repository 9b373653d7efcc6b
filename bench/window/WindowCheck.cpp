// Shows a small fixed scene in the player's window (or offscreen with --headless) so a screenshot of the
// window can be compared with the frame the player writes: `lumora_window_check OUT_DIR [--headless]`.
// Writes OUT_DIR/shot.png after one second, keeps the scene up for three more, then checks that a mouse
// press arrives as a touch in design space and that the frame follows a resized window.
#include "Player.h"
#include "core/Trace.h"
#include "director/Director.h"
#include "render/Image.h"
#include "scene/DrawNode.h"
#include "scene/ProgressBar.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string picture(const std::string& dir, const std::string& name, int w, int h, rt::Color4B c) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = c.r, rgba[i + 1] = c.g, rgba[i + 2] = c.b, rgba[i + 3] = c.a;
    std::string path = dir + "/" + name;
    rt::writePng(path, w, h, rgba.data(), false);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora_window_check OUT_DIR [--headless]\n");
        return 2;
    }
    std::string out = argv[1];
    bool headless = argc > 2 && std::strcmp(argv[2], "--headless") == 0;
    std::filesystem::create_directories(out);

    PlayerConfig config;
    config.headless = headless;
    config.dataDir = out + "/data";
    Player player(config);
    if (!Player::hasRenderer()) {
        std::fprintf(stderr, "no GL renderer\n");
        return 1;
    }
    if (!headless && !player.hasWindow()) {
        std::fprintf(stderr, "the window did not open\n");
        return 1;
    }

    auto scene = rt::Scene::create();
    auto background = rt::Sprite::create(picture(out, "bg.png", 960, 640, {30, 40, 90, 255}));
    background->setAnchorPoint({0, 0});
    scene->addChild(std::move(background));
    auto square = rt::Sprite::create(picture(out, "square.png", 200, 200, {230, 40, 40, 255}));
    square->setPosition(250, 400);
    square->setRotation(15);
    scene->addChild(std::move(square));
    auto shapes = rt::DrawNode::create();
    shapes->drawPolygon({{500, 100}, {900, 100}, {700, 450}}, {0.2f, 0.9f, 0.3f, 1});
    scene->addChild(std::move(shapes));
    auto bar = rt::ProgressBar::create(picture(out, "bar.png", 400, 30, {250, 220, 60, 255}));
    bar->setAnchorPoint({0, 0});
    bar->setPosition(60, 60);
    bar->setPercentage(60);
    scene->addChild(std::move(bar));
    rt::Director::instance().runWithScene(std::move(scene));

    player.advance(1.0);
    std::string error;
    if (!player.shot(out + "/shot.png", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("shot written\n");
    std::fflush(stdout);
    if (headless) return 0;
    player.advance(3.0);

    // A mouse press in the middle of the window is a touch at the middle of the design space.
    std::vector<std::string> touches;
    int observer = rt::trace().addObserver([&](const rt::TraceEvent& e) {
        if (e.ev == "touch") touches.push_back(e.text("phase") + " " + e.text("x") + " " + e.text("y"));
    });
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.windowID = SDL_GetWindowID(window);
    press.button.x = 480;
    press.button.y = 160;
    SDL_PushEvent(&press);
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&release);
    player.frame();
    rt::trace().removeObserver(observer);
    for (const std::string& t : touches)
        std::printf("touch %s\n", t.c_str());

    SDL_SetWindowSize(window, 1200, 500);
    player.advance(0.5);
    rt::Size frame = rt::Director::instance().getFrameSize();
    std::printf("frame after resize: %.0f x %.0f\n", frame.width, frame.height);
    if (!player.shot(out + "/resized.png", error)) std::fprintf(stderr, "%s\n", error.c_str());

    // Escape and Backspace are the back key; closing the window ends the run.
    int keys = 0;
    observer = rt::trace().addObserver([&](const rt::TraceEvent& e) { keys += e.ev == "key"; });
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = SDL_GetWindowID(window);
        key.key.keysym.sym = code;
        SDL_PushEvent(&key);
    }
    player.frame();
    rt::trace().removeObserver(observer);
    std::printf("back keys delivered: %d\n", keys);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    player.frame();
    std::printf("ended by closing: %s\n", player.ended() ? "yes" : "no");
    return 0;
}
