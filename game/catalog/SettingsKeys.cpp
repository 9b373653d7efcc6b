/*
 * Overwrites a set of stored settings with fixed starting values, including one flag for each row
 * of the activity table.
 */
#include "catalog/SettingsKeys.h"

#include "catalog/SceneOrder.h"
#include "platform/Settings.h"

#include <string>

void writeLaunchValues() {
    rt::Settings& s = rt::Settings::instance();
    s.setBoolForKey(keys::kScaleY, false);
    s.setIntegerForKey(keys::kAdData, 0);
    s.setIntegerForKey(keys::kTotalCoins, 20);
    s.setIntegerForKey(keys::kCurrentLevel, 0);
    s.setBoolForKey(keys::kSoundState, true);
    s.setBoolForKey(keys::kEffectState, true);
    s.setBoolForKey(keys::kTouchState, true);
    s.setBoolForKey(keys::kBannerAllowed, false);
    // Only the first flag is true: with three rows, scene_0 is true, scene_1 and scene_2 are
    // false.
    for (int n = 0; n < sceneCount(); ++n)
        s.setBoolForKey(keys::kScenePrefix + std::to_string(n), n == 0);
    s.setIntegerForKey(keys::kUseCase, 2);
    s.setIntegerForKey(keys::kLoad, 5);
    s.setIntegerForKey(keys::kShow, 1);
}
