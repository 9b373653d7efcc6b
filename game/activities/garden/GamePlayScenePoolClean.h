// Garden cleaning: the net over the pool twice, the dirty water out and new water in, two spoiled foods
// into the dustbin and two fresh ones back in their place, the kitty huts one by one, and the last hut
// painted with the brush — then the level-up popup.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/garden/GardenAssets.h"

#include <memory>
#include <vector>

class GamePlayScenePoolClean : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlayScenePoolClean";
    static constexpr const assets::Manifest& kManifest = gardenAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlayScenePoolClean>(); }
    static std::unique_ptr<GamePlayScenePoolClean> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlayScenePoolClean>(world);
    }
    GamePlayScenePoolClean();
    ~GamePlayScenePoolClean() override;

protected:
    void introduction() override;
    void buildStages() override;

private:
    // The net over the leaves: stage 1 onto the first drop target, stage 2 onto the second.
    void addNetStage(int pass);
    void addPoolStages();
    void addFoodStages();
    void addHutStages();
    void addPaintingStage();
    // Deer, sheep and trees, for the whole life of the scene.
    void startHerds();
    // A tap stage on `node`, opened with `hint`: it clicks and runs `steps` on the node.
    void tapOn(std::string_view what, rt::Node* node, std::string_view hint,
               std::function<ActionPtr()> steps);

    rt::Node* ball_ = nullptr;
    rt::Node* huts_[5] = {};
    std::unique_ptr<rt::Timeline> ballTimeline_;
    std::vector<std::unique_ptr<rt::Timeline>> deer_, sheep_, trees_;
    StageId first_ = -1;
};
