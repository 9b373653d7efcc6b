// The spa: two girls get the same seven-stage treatment one after the other — shampoo (tap), soap rubbed
// into her hair with the hand, the shower (tap), a face mask rubbed on with the sponge, the rinse (tap),
// two snips of the scissors — then the level-up popup. The first girl's set of tools sits on the scene
// root; the second girl's, under "spa2", slides in with the scene's own animation when the first is done
// and plays on its own timeline. Both sets share the scene's coordinates, so touch points are compared
// with their boxes as they are.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/spa/SpaAssets.h"

#include <memory>

class GamePlaySceneSpa : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneSpa";
    static constexpr const assets::Manifest& kManifest = spaAssets::kManifest;
    // Where the soap hand and the sponge go back to, in their set's coordinates (both sets alike).
    static constexpr rt::Vec2 kHandRest{630.24f, 545.96f};
    static constexpr rt::Vec2 kSpongeRest{127.59f, 268.2f};

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneSpa>(); }
    static std::unique_ptr<GamePlaySceneSpa> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneSpa>(world);
    }
    GamePlaySceneSpa();
    ~GamePlaySceneSpa() override;

    // The scale the foam of treatment 0 or 1 has grown to.
    float foamScale(int treatment) const { return treatments_[treatment].foamScale; }

protected:
    void introduction() override;
    void buildStages() override;

private:
    // One girl's set: her tools, targets and foam, the timeline her stages play on.
    struct Treatment {
        rt::Timeline* timeline = nullptr;
        rt::Timeline* girlTimeline = nullptr;
        rt::Node* hand = nullptr;
        rt::Node* head = nullptr;
        rt::Node* face = nullptr;
        rt::Node* shampoo = nullptr;
        rt::Node* sponge = nullptr;
        rt::Node* shower = nullptr;
        rt::Node* cutter = nullptr;
        rt::Node* foam[6] = {};
        rt::Node* mask = nullptr;
        float foamScale = 0.0001f;
        StageId first = -1;
    };

    void findTreatment(Treatment& t, rt::Node* set, rt::Timeline* timeline, rt::Node* girl,
                       rt::Timeline* girlTimeline);
    // The seven stages of one treatment; the last one's reaction ends with `then`.
    void addTreatmentStages(Treatment& t, std::function<ActionPtr()> then);
    void addSoapStage(Treatment& t);
    void addMaskStage(Treatment& t);
    // The girl breathes, her tools are shown one by one, and her first stage opens.
    ActionPtr presentTreatment(Treatment& t, std::string_view voice);
    // The shower's water sound four times, a second apart, from 1.66 s after it starts.
    ActionPtr showerSounds();
    // The trees and the ball of a set, each swaying or bouncing in turn.
    void startScenery(rt::Node* set, int first);
    // The second girl's set slides in over the first and her treatment is introduced.
    ActionPtr bringSecondGirl();

    Treatment treatments_[2];
    std::unique_ptr<rt::Timeline> secondSetTimeline_;
    std::unique_ptr<rt::Timeline> scenery_[8]; // per set: ball, then the three trees
};
