// Make-up: the child makes the girl up freely — eye lenses, lips, eyelashes and blush, six of each on the
// item grid — and takes photos of her; the next button leads to dress-up.
#pragma once

#include "activities/frame/ItemGridActivity.h"
#include "activities/makeup/MakeUpAssets.h"

#include <array>
#include <memory>
#include <string>

class GamePlaySceneMakeUp : public ItemGridActivity {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneMakeUp";
    static constexpr const assets::Manifest& kManifest = makeUpAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneMakeUp>(); }
    static std::unique_ptr<GamePlaySceneMakeUp> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneMakeUp>(world);
    }
    GamePlaySceneMakeUp();

    // Flies `picture` from the thumbnail `item` to the face part of category c, where it becomes the
    // part's picture, placed and scaled for its category.
    void updateTexture(int category, const std::string& picture, rt::Sprite* item, rt::Sprite* part);

    rt::Sprite* facePart(int category) const { return parts_.at(static_cast<size_t>(category)); }

protected:
    void lookUpParts() override;
    void applyItem(int category, int item, rt::Sprite* thumbnail) override;

private:
    std::array<rt::Sprite*, kCategories> parts_{};
};
