// Dress-up: the child dresses the girl freely — dresses, shoes, necklaces and caps, six of each on the
// item grid — and takes photos of her; the next button leads to sand house making.
#pragma once

#include "activities/dressup/DressUpAssets.h"
#include "activities/frame/ItemGridActivity.h"

#include <memory>
#include <string>

class GamePlaySceneDressUp : public ItemGridActivity {
public:
    static constexpr std::string_view kClassName = "GamePlaySceneDressUp";
    static constexpr const assets::Manifest& kManifest = dressUpAssets::kManifest;

    static std::unique_ptr<rt::Scene> createScene() { return createSceneOf<GamePlaySceneDressUp>(); }
    static std::unique_ptr<GamePlaySceneDressUp> create(rt::PhysicsWorld* world) {
        return createLayerOf<GamePlaySceneDressUp>(world);
    }
    GamePlaySceneDressUp();

    // Flies `picture` from the thumbnail `item` to the middle of the screen, then dresses the girl in
    // item k of category c (`part` is the first part the category dresses).
    void updateTexture(int category, const std::string& picture, rt::Sprite* item, rt::Sprite* part, int k);

protected:
    void lookUpParts() override;
    void applyItem(int category, int item, rt::Sprite* thumbnail) override;

private:
    rt::Sprite* top_ = nullptr;
    rt::Sprite* bottom_ = nullptr;
    rt::Sprite* rightShoe_ = nullptr;
    rt::Sprite* leftShoe_ = nullptr;
    rt::Sprite* necklace_ = nullptr;
    rt::Sprite* cap_ = nullptr;
};
