// Garden playing: the child puts the door in place, screws four nuts in, showers the playground, wipes
// the drops off the door with the sponge, paints over the old paint, plants a plant, takes three rides
// and feeds the hen and the duck twice each; then the level-up popup offers room decorating.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/playground/PlaygroundAssets.h"

#include <array>
#include <memory>

class GamePlaySceneModeling : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneModeling";
    static constexpr const assets::Manifest& kManifest = playgroundAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneModeling>(); }
    static std::unique_ptr<GamePlaySceneModeling> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneModeling>(world);
    }

    GamePlaySceneModeling();
    ~GamePlaySceneModeling() override;

    void onEnter() override;

protected:
    void introduction() override;
    void buildStages() override;

private:
    // What a timeline file plays on a node of the scene, kept for the life of the scene.
    rt::Timeline* attach(rt::Node* node, std::string_view file);
    void findNodes();
    void declareRepairStages();
    void declareToolStages();
    void declarePlayStages();

    // "sounds/competion.mp3" with the big burst.
    ActionPtr reward();
    // The node bobs up and down: a hint to touch it.
    void bobHint(rt::Node* node);
    ActionPtr bob(rt::Node* node);
    ActionPtr stopEffects();
    // The pointing hand of the feeding corner shown again over the bag.
    ActionPtr pointAtBag();

    std::vector<std::unique_ptr<rt::Timeline>> timelines_;
    rt::Node* bg_ = nullptr;
    rt::Node* pointingHand_ = nullptr;
    rt::Node* door_ = nullptr;
    rt::Node* nutButton_ = nullptr;
    rt::Node* showerButton_ = nullptr;
    rt::Node* brush_ = nullptr;
    rt::Node* plantTool_ = nullptr;
    rt::Node* plant_ = nullptr;
    rt::Node* hintHand_ = nullptr;
    rt::Node* drops_ = nullptr;
    rt::Node* oldPaint_ = nullptr;
    rt::Node* paintParticle_ = nullptr;
    rt::Node* sponge_ = nullptr;
    rt::Node* playButton_ = nullptr;
    rt::Node* feeding_ = nullptr;
    rt::Node* bag_ = nullptr;
    rt::Node* feedingHand_ = nullptr;
    rt::Timeline* feedingTimeline_ = nullptr;
    rt::Timeline* feedingGirl_ = nullptr;
    rt::Timeline* hen_ = nullptr;
    rt::Timeline* duck_ = nullptr;
    StageId first_ = -1;
};
