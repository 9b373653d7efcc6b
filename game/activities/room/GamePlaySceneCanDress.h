// Room decorating, the last activity: two cans get a face in the dressing view (a hair, an eye and a mouth
// piece each, chosen from a paged picture grid), then the craft stages — a pencil drawing on paper, the
// scissors, the star garland, the picture frame and two balloons coloured with two pencils. From the
// first piece on the child can take photos of the room; there is no level-up popup, and home and next
// both lead back to the selection hub.
#pragma once

#include "activities/frame/ActivityScene.h"
#include "activities/frame/ItemGrid.h"
#include "activities/frame/PhotoFlow.h"
#include "activities/room/RoomAssets.h"

#include <memory>

class GamePlaySceneCanDress : public ActivityScene {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneCanDress";
    static constexpr const assets::Manifest& kManifest = roomAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneCanDress>(); }
    static std::unique_ptr<GamePlaySceneCanDress> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneCanDress>(world);
    }
    GamePlaySceneCanDress();
    ~GamePlaySceneCanDress() override;

    // --- For tests --------------------------------------------------------------------------------------
    // The can being dressed (0 or 1), or -1 while neither dressing view is open.
    int dressing() const;
    const ItemGrid& grid() const { return *grid_; }
    const PhotoFlow& photo() const { return *photo_; }

protected:
    void introduction() override;
    void buildStages() override;
    bool touchStages(const rt::Touch& touch, rt::Vec2 point) override;

private:
    void findNodes();
    void addCanStages();
    void addCraftStages();
    // The grid and the done button while can `can` is being dressed; false refuses the touch.
    bool dressingTouch(int can, rt::Vec2 point);
    // Flies the chosen piece onto the large can; on arrival it is on the view and on the can in the room.
    void putOn(int category, const std::string& picture, rt::Node* thumbnail);
    void finishDressing(int can);
    void setPartsVisible(rt::Node* const (&parts)[3], bool visible);
    // The counting of a pencil over the drawing or a balloon: it brings the target out one step a move.
    Progress colouring(rt::Node* target);

    std::unique_ptr<ItemGrid> grid_;
    std::unique_ptr<PhotoFlow> photo_;
    std::unique_ptr<rt::Timeline> dressTimeline_, craftTimeline_;
    rt::Node* viewParts_[3] = {};
    rt::Node* canParts_[2][3] = {};
    rt::Node* viewCan_ = nullptr;
    rt::Node* done_ = nullptr;
    rt::Node* categoryButtons_[3] = {};
    rt::Node* garland_ = nullptr;
    rt::Node* picture_ = nullptr;
    rt::Node* ok_ = nullptr;
    rt::ParticleSystem* itemSparkle_ = nullptr;

    StageId cans_[2] = {-1, -1};
    StageId paper_ = -1;
    StageId picturesStage_ = -1;
    StageId okStage_ = -1;
    StageId balloonPens_[2] = {-1, -1};
    bool dressing_[2] = {};
    bool chosen_[3] = {};
    int pictureIndex_ = 0;
};
