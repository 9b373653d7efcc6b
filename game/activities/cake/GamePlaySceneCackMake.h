// Cake making: sixteen tap stages with the girl — four ingredients (each tapped to pour, then to put
// back), two eggs, the spoon, two oven buttons, cream, the knife and the topping — then the level-up popup.
#pragma once

#include "activities/cake/CakeAssets.h"
#include "activities/frame/ActivityScene.h"

#include <memory>

class GamePlaySceneCackMake : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneCackMake";
    static constexpr const assets::Manifest& kManifest = cakeAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneCackMake>(); }
    static std::unique_ptr<GamePlaySceneCackMake> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneCackMake>(world);
    }
    GamePlaySceneCackMake();
    ~GamePlaySceneCackMake() override;

protected:
    void introduction() override;
    void buildStages() override;

private:
    // The two stages of one ingredient container.
    void addContainerStages(int c);
    // The stage of one egg: it goes over the bowl, breaks and is emptied into it.
    void addEggStage(int e);
    void addKitchenStages();

    StageId first_ = -1;
    rt::Node* clock_ = nullptr;
    std::unique_ptr<rt::Timeline> clockTimeline_;
    std::unique_ptr<rt::Timeline> eggTimelines_[2];
};
