/*
 * Turns a chosen category and item into new pictures on the girl. applyItem builds the path of the
 * picture that flies and picks the first part it will dress; updateTexture starts the flight and
 * hands over a callback that plays the sounds, restarts the burst and swaps the textures. The part
 * pointers are used unchecked, so lookUpParts has to fill them before an item is applied.
 */
#include "activities/dressup/GamePlaySceneDressUp.h"

#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace a = dressUpAssets;

GamePlaySceneDressUp::GamePlaySceneDressUp()
    : ItemGridActivity(
          activityRow(kClassName),
          {.folderPrefix = a::kFolders,
           .cells = {{{a::kCellX, a::kCellY[0]}, {a::kCellX, a::kCellY[1]}, {a::kCellX, a::kCellY[2]}}},
           .startVoice = a::kStart,
           .choiceSound = a::kChoice,
           .pulseCategory = true,
           .categoryWords = {"dresses", "shoes", "necklaces", "caps"}}) {}

void GamePlaySceneDressUp::lookUpParts() {
    top_ = part(a::kDressTop);
    bottom_ = part(a::kDressBottom);
    rightShoe_ = part(a::kRightShoe);
    leftShoe_ = part(a::kLeftShoe);
    necklace_ = part(a::kNecklace);
    cap_ = part(a::kCap);
}

void GamePlaySceneDressUp::applyItem(int category, int item, rt::Sprite* thumbnail) {
    // A dress flies as its skirt and shoes as a shoe; a necklace or a cap as itself.
    const std::string& folder = itemGrid().folder(category);
    // Item 3 of category 0 ends in "item_3/1.png", while item 3 of category 2 ends in "3.png".
    const std::string picture = category < 2 ? folder + "item_" + std::to_string(item) + "/1.png"
                                             : folder + std::to_string(item) + ".png";
    // Indexed by category, so the order has to match the cases in updateTexture, and a category
    // outside 0 to 3 would read past the array.
    rt::Sprite* firstPart[] = {top_, rightShoe_, necklace_, cap_};
    updateTexture(category, picture, thumbnail, firstPart[category], item);
}

void GamePlaySceneDressUp::updateTexture(int category, const std::string& picture, rt::Sprite* item,
                                         rt::Sprite* part, int k) {
    const bool cap = category == 3;
    ItemGrid::fly(this, picture, item, {480, 320}, cap ? 0.53f : 0.2f, cap ? 0.75f : 0.35f,
                  [this, category, part, k] {
                      playSuccess();
                      playDecoration();
                      burstEffect()->restart();
                      auto dress = [](rt::Sprite* s, const std::string& file) {
                          s->setTexture(file);
                          s->setVisible(true);
                      };
                      // `part` is the first part only; the second one of a dress or a pair of
                      // shoes is taken from its member. Both shoes share one picture.
                      switch (category) {
                      case 0:
                          dress(part, a::kTops.name(k));
                          dress(bottom_, a::kSkirts.name(k));
                          break;
                      case 1:
                          dress(part, a::kShoes.name(k));
                          dress(leftShoe_, a::kShoes.name(k));
                          break;
                      case 2:
                          dress(part, a::kNecklaces.name(k));
                          break;
                      case 3:
                          dress(part, a::kCaps.name(k));
                          break;
                      }
                  });
}
