/*
 * Sets up full-window scenes and layers, gives each scene a serial, and finds the dispatcher of
 * the scene a node hangs under by climbing to its root.
 */
#include "scene/Scene.h"

#include "scene/View.h"

namespace rt {

namespace {
void fillWindow(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(View::current().design);
}
} // namespace

namespace {
std::function<void()>& constructionHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Scene::setConstructionHook(std::function<void()> hook) {
    constructionHook() = std::move(hook);
}

Scene::Scene() {
    static uint64_t scenes = 0;
    // Counts up before the hook runs, so the first scene gets 1.
    serial_ = ++scenes;
    if (constructionHook()) constructionHook()();
    fillWindow(*this);
}

std::unique_ptr<Scene> Scene::createWithPhysics() {
    auto scene = create();
    scene->physics_ = std::make_unique<PhysicsWorld>();
    return scene;
}

EventDispatcher* eventDispatcherOf(Node* node) {
    // A root that is not a Scene, as in a detached subtree, gives null.
    auto* scene = dynamic_cast<Scene*>(node->root());
    return scene ? scene->getEventDispatcher() : nullptr;
}

Layer::Layer() {
    fillWindow(*this);
}

} // namespace rt
