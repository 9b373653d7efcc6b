// Planting: the stage popup, then the field dug twice, two plough lines, the seeds and the watering, the
// basket brought in and the crops cut, the two bad crops dragged into the basket, the rain that grows new
// crops in their place, a second cut, and the five fresh crops dragged into the basket one by one — then
// the level-up popup.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/planting/PlantingAssets.h"

#include <memory>

class GamePlayScenePlanting : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlayScenePlanting";
    static constexpr const assets::Manifest& kManifest = plantingAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlayScenePlanting>(); }
    static std::unique_ptr<GamePlayScenePlanting> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlayScenePlanting>(world);
    }
    GamePlayScenePlanting();
    ~GamePlayScenePlanting() override;

protected:
    void introduction() override;
    void buildStages() override;

private:
    // A tap stage on tool button `b`, opened with `hint`: it clicks and runs `steps` on the button.
    void tapButton(int b, std::string_view hint, std::function<ActionPtr()> steps);
    void addFieldStages();
    void addCutStage();
    // Bad crop `b` dragged into the basket.
    void addBadCropStage(int b);
    void addRainStages();
    // Fresh crop `k` dragged into the basket; the fifth ends the activity.
    void addCropStage(int k);

    rt::Node* basket_ = nullptr;
    rt::Node* falling_[2] = {};
    rt::Node* crops_[5] = {};
    std::unique_ptr<rt::Timeline> wavesTimeline_;
    StageId first_ = -1;
};
