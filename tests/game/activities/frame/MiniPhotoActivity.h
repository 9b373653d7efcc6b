// A minimal photo activity for the tests of the item grid and the photo flow: the scene root at the
// origin, two category buttons "btn_0" and "btn_1", a "grid" with its arrows, a red band along the top
// edge and a blue one along the bottom (60 points each, wider than the frame's border), and thumbnails that
// are flat pictures written for the test (one colour per category). The grid and the photo flow are built on
// entry; the test drives them directly.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/frame/ItemGrid.h"
#include "activities/frame/PhotoFlow.h"
#include "director/Director.h"
#include "game/activities/ActivityRun.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"
#include "support/RenderFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace mini_photo {

inline ActivityTraits gTraits{.standsInFor = 5,
                              .className = "MiniPhotoActivity",
                              .girlFile = "girl1_makup.csb",
                              .eyes = false,
                              .home = {60, 550},
                              .next = {140, 550},
                              .capture = true,
                              .capturePosition = {300, 580},
                              .soundButton = {780, 60},
                              .buttonsZ = 2,
                              .rootAtOrigin = true};

// The pictures and the scene file, written once for the whole test program.
struct Files {
    TempDir dir;
    std::string sceneFile;
    std::string top, bottom;
    Files() {
        namespace fs = std::filesystem;
        top = test::writeSolidPicture(dir.str(), "top.png", 960, 60, {255, 0, 0, 255});
        bottom = test::writeSolidPicture(dir.str(), "bottom.png", 960, 60, {0, 0, 255, 255});
        const rt::Color4B colours[] = {{0, 200, 0, 255}, {200, 0, 200, 255}};
        for (int c = 0; c < 2; ++c) {
            fs::create_directories(dir.path() / ("cat_" + std::to_string(c)) / "small");
            for (int k = 0; k < 9; ++k) {
                test::writeSolidPicture(dir.str(),
                                        "cat_" + std::to_string(c) + "/small/" + std::to_string(k) + ".png",
                                        100, 100, colours[c]);
                test::writeSolidPicture(dir.str(),
                                        "cat_" + std::to_string(c) + "/" + std::to_string(k) + ".png", 200,
                                        200, colours[c]);
            }
        }
        dir.write("miniPhoto.csb", R"({
  "format": "lumora-scene/1", "fps": 60,
  "root": {"name": "miniPhoto", "size": [960, 640], "children": [
    {"name": "girl", "kind": "file", "file": "girl1_makup.csb", "position": [480, 120]},
    {"name": "top", "kind": "sprite", "picture": ")" +
                                       top + R"(", "position": [480, 610]},
    {"name": "bottom", "kind": "sprite", "picture": ")" +
                                       bottom + R"(", "position": [480, 30]},
    {"name": "btn_0", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [850, 400]},
    {"name": "btn_1", "kind": "sprite", "picture": "home.png", "size": [80, 80], "position": [850, 300]},
    {"name": "grid", "size": [180, 480], "position": [200, 80], "children": [
      {"name": "up", "kind": "sprite", "picture": "next_btn.png", "size": [70, 70], "position": [90, 455]},
      {"name": "down", "kind": "sprite", "picture": "next_btn.png", "size": [70, 70], "position": [90, 25]}
    ]}
  ]},
  "animations": []
})");
        sceneFile = dir.file("miniPhoto.csb");
    }
    std::string folder(int c) const { return dir.str() + "cat_" + std::to_string(c) + "/"; }
};
inline const Files& files() {
    static Files f;
    return f;
}

// The grid's shape for a test; pages and the up arrow's step vary between the activities that use it.
inline int gPages = 2;
inline int gUpStep = 1;

class MiniPhotoActivity : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "MiniPhotoActivity";
    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<MiniPhotoActivity>(); }
    static std::unique_ptr<MiniPhotoActivity> create(rt::PhysicsWorld* world) {
        return createLayerOf<MiniPhotoActivity>(world);
    }
    MiniPhotoActivity() : ActivityScene(gTraits) {}

    rt::Node* node(const std::string& path) const { return rt::SceneFile::node(sceneRoot(), path); }

    std::unique_ptr<ItemGrid> grid;
    std::unique_ptr<PhotoFlow> photo;

protected:
    void introduction() override {}
    void buildStages() override {
        grid =
            std::make_unique<ItemGrid>(*this, ItemGridSetup{.grid = node("grid"),
                                                            .buttons = {node("btn_0"), node("btn_1")},
                                                            .categories = 2,
                                                            .pages = gPages,
                                                            .slots = 3,
                                                            .cells = {{89, 376}, {89, 239}, {89, 103}},
                                                            .folders = {files().folder(0), files().folder(1)},
                                                            .upStep = gUpStep});
        grid->build();
        photo = std::make_unique<PhotoFlow>(
            PhotoSetup{.layer = this,
                       .frame = frameSprite(),
                       .shown = {homeButton(), nextButton(), captureButton(), node("btn_0"), node("btn_1")},
                       .closed = {node("grid")}});
    }
};

class PhotoRun : public ActivityRun {
public:
    PhotoRun() : ActivityRun("AssetDemo") {
        gTraits.sceneFile = files().sceneFile;
        rt::Director::instance().replaceScene(MiniPhotoActivity::createScene());
        script("until scene MiniPhotoActivity 2");
        // The ad break covers the scene at first; the photos are taken after it.
        for (int i = 0; i < 600 && layer()->loadingScreen(); ++i)
            harness.player->frame();
    }
    MiniPhotoActivity* layer() const {
        for (const auto& c : rt::Director::instance().getRunningScene()->getChildren())
            if (auto* l = dynamic_cast<MiniPhotoActivity*>(c.get())) return l;
        return nullptr;
    }
    ItemGrid& grid() const { return *layer()->grid; }
    PhotoFlow& photo() const { return *layer()->photo; }
    // The centre of a node's bounding box, in world (here also layer) space.
    static rt::Vec2 centre(rt::Node* n) {
        rt::Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            harness.player->frame();
    }
};

} // namespace mini_photo
