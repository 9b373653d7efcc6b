// Every key the game keeps in the settings store, by its stored name.
#pragma once

namespace keys {

inline constexpr const char* kTouchState = "touchState";
inline constexpr const char* kSoundState = "soundState";
inline constexpr const char* kEffectState = "effectState";
inline constexpr const char* kScaleY = "scaleY";
inline constexpr const char* kAdData = "adData";
inline constexpr const char* kBannerAllowed = "bannerAllowed";
inline constexpr const char* kIsHandAppear = "isHandAppear";
inline constexpr const char* kIsAdLoaded = "isAdLoaded";
inline constexpr const char* kTotalCoins = "totalCoins";
inline constexpr const char* kCurrentLevel = "currentLevel";
inline constexpr const char* kUseCase = "useCase";
inline constexpr const char* kLoad = "load";
inline constexpr const char* kShow = "show";
inline constexpr const char* kIsOnMain = "isOnMain";
inline constexpr const char* kIsAdShowing = "isAdShowing";
inline constexpr const char* kIsOnLoading = "isOnLoading";
inline constexpr const char* kRulesMetaResponce = "rulesMetaResponce";
inline constexpr const char* kRulesExitMetaResponce = "rulesExitMetaResponce";
inline constexpr const char* kExitImagePath = "exitImagePath";
inline constexpr const char* kAdImagePath = "adImagePath";
inline constexpr const char* kNewImagePath = "newImagePath";
inline constexpr const char* kLaodingImages = "laodingImages";
inline constexpr const char* kDownloadAdImageComplete = "downloadAdImageComplete";
inline constexpr const char* kDownloadExitImageComplete = "downloadExitImageComplete";
inline constexpr const char* kDownloadThumbImageComplete = "downloadThumbImageComplete";
// "scene_0" ... "scene_9"
inline constexpr const char* kScenePrefix = "scene_";

} // namespace keys

// Writes the launch value of every key, in the launch order, whatever an earlier run stored.
void writeLaunchValues();
