#include "scene/Scene.h"

#include "platform/Director.h"

namespace rt {

namespace {
void fillWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::instance().getWinSize());
}
} // namespace

Scene::Scene() {
    static uint64_t scenes = 0;
    serial_ = ++scenes;
    fillWindow(*this);
}

std::unique_ptr<Scene> Scene::createWithPhysics() {
    auto scene = create();
    scene->physics_ = std::make_unique<PhysicsWorld>();
    return scene;
}

Layer::Layer() {
    fillWindow(*this);
}

} // namespace rt
