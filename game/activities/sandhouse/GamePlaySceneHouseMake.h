// Sand house making: the child opens a choice of three house shapes and picks one, digs four times with
// the spade, sifts, tips the bucket, scoops four sand heaps away, drops the house walls into place, paints
// them by rubbing and plants two plants; then the start button is offered again for the next house.
// There is no level-up popup.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/sandhouse/SandHouseAssets.h"

#include <array>
#include <memory>
#include <vector>

class GamePlaySceneHouseMake : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneHouseMake";
    static constexpr const assets::Manifest& kManifest = sandHouseAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneHouseMake>(); }
    static std::unique_ptr<GamePlaySceneHouseMake> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneHouseMake>(world);
    }

    GamePlaySceneHouseMake();
    ~GamePlaySceneHouseMake() override;

    bool init(rt::PhysicsWorld* world) override;

    // --- For tests --------------------------------------------------------------------------------------
    // The shape chosen (0 to 2; -1 before the choice), the next sand heap to scoop (then one more for the
    // walls, the paint and the first plant), and whether the walls are painted.
    int houseShape() const { return shape_; }
    int sandIndex() const { return sandIndex_; }
    bool paintingDone() const { return paintingDone_; }

protected:
    void introduction() override;
    void buildStages() override;
    // The hint hand of the scoop or the paint goes at the first move of the held tool, touching or not.
    void moveStages(const rt::Touch& touch, rt::Vec2 point) override;

private:
    // The parts of one house shape, as they come in: shown after the bucket, the walls dropped onto,
    // the parts painted (the last of them decides when the painting is done).
    struct Shape {
        std::vector<rt::Node*> built;
        rt::Node* walls = nullptr;
        std::vector<rt::Node*> painted;
    };

    void findNodes();
    void declareTapStages();
    void declareScoopStages();
    void declareToolStages();

    void chooseShape(int button);
    void clearHeap(int heap);
    void startOver();
    ActionPtr shake(rt::Node* node, float dx, float dy, float t);

    rt::Node* n(std::string_view name) const;

    std::unique_ptr<rt::Timeline> sunTimeline_;
    rt::Node* dust_ = nullptr;
    rt::Node* start_ = nullptr;
    rt::Node* spade_ = nullptr;
    rt::Node* scoop_ = nullptr;
    rt::Node* wallsTool_ = nullptr;
    rt::Node* paintTool_ = nullptr;
    rt::Node* plantTool_ = nullptr;
    std::array<rt::Node*, 3> shapeButtons_{};
    std::array<rt::Node*, 4> heaps_{};
    std::array<rt::Node*, 3> lines_{};
    std::array<rt::Node*, 4> hands_{};
    std::array<rt::Node*, 2> plants_{};
    rt::Node* paintTarget_ = nullptr;
    std::array<Shape, 3> shapes_;
    std::vector<rt::Node*> parts_;

    StageId startStage_ = -1;
    std::array<StageId, 3> shapeStages_{};
    StageId spadeStage_ = -1; // the first of the four digs
    std::array<StageId, 4> scoopStages_{};
    StageId wallsStage_ = -1, paintStage_ = -1;

    int shape_ = -1;
    int sandIndex_ = 0;
    bool paintingDone_ = false;
};
