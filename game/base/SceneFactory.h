// The two static factories every scene class has, written once:
//   create():      allocate, construct, init(); null when init() fails.
//   createScene(): a scene (optionally with a physics world) holding one new layer; traced as `built`.
#pragma once

#include "core/Trace.h"
#include "scene/Scene.h"

#include <memory>

enum class Physics { None, EdgeBox };

template <class LayerClass> std::unique_ptr<LayerClass> createLayer() {
    auto layer = std::make_unique<LayerClass>();
    if (!layer->init()) return nullptr;
    return layer;
}

template <class LayerClass> std::unique_ptr<rt::Scene> createSceneWithLayer(Physics physics = Physics::None) {
    auto scene = physics == Physics::EdgeBox ? rt::Scene::createWithPhysics() : rt::Scene::create();
    scene->setClassName(LayerClass::kClassName);
    if (auto layer = LayerClass::create()) scene->addChild(std::move(layer));
    rt::trace().emit("scene",
                     {{"name", std::string(LayerClass::kClassName)}, {"phase", std::string("built")}});
    return scene;
}
