/*
 * Supplies what is particular to make-up to the shared item grid activity. The constructor passes
 * in the picture folders, cells, sounds and category words, and lookUpParts collects the face
 * sprites. A chosen item then goes through applyItem to updateTexture, which flies its picture to
 * the face and puts it on the part. The sprites must be looked up before an item is applied, since
 * parts_ holds null until then.
 */
#include "activities/makeup/GamePlaySceneMakeUp.h"

#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace a = makeUpAssets;

GamePlaySceneMakeUp::GamePlaySceneMakeUp()
    : ItemGridActivity(
          activityRow(kClassName),
          {.folderPrefix = a::kFolders,
           .cells = {{{a::kCellX, a::kCellY[0]}, {a::kCellX, a::kCellY[1]}, {a::kCellX, a::kCellY[2]}}},
           .startVoice = a::kStart,
           .introSound = a::kLetsStart,
           .choiceSound = activityRow(kClassName).click,
           .categoryWords = {"eye lens", "lips", "eyelashes", "blush"}}) {}

void GamePlaySceneMakeUp::lookUpParts() {
    // kParts has the order of categoryWords: lens, lips, eyelashes, blush. The switch in
    // updateTexture relies on it too.
    for (int c = 0; c < kCategories; ++c)
        parts_[static_cast<size_t>(c)] = part(a::kParts[c]);
}

void GamePlaySceneMakeUp::applyItem(int category, int item, rt::Sprite* thumbnail) {
    updateTexture(category, itemGrid().itemPicture(category, item), thumbnail, facePart(category));
}

void GamePlaySceneMakeUp::updateTexture(int category, const std::string& picture, rt::Sprite* item,
                                        rt::Sprite* part) {
    ItemGrid::fly(this, picture, item, ItemGrid::positionIn(this, part), 0.52f, 0.75f,
                  [this, category, picture, part] {
                      // Runs after this method has returned, so the picture's name is captured as
                      // a copy.
                      playSuccess();
                      playDecoration();
                      playEffect(frameAssets::kTreatmentBoard, false);
                      burstEffect()->restart();
                      part->setTexture(picture);
                      part->setVisible(true);
                      // Where each kind of part sits on the face, and how large.
                      switch (category) {
                      // The lens keeps its position; the other parts are also moved.
                      case 0:
                          part->setScale(1.5f);
                          break;
                      case 1:
                          part->setPosition(71.26f, 5.2f);
                          part->setScale(1.5f);
                          break;
                      case 2:
                          part->setPosition(236.44f, 1.52f);
                          part->setScale(1.5f, 1.8f);
                          break;
                      case 3:
                          part->setPosition(110.63f, 4.86f);
                          part->setScale(1.5f);
                          break;
                      }
                  });
}
