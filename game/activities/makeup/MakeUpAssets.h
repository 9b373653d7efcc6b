// Assets of make-up: its scene file with the category buttons and the item grid, the girl with her face
// parts, the thumbnails and item pictures of the four categories, and its voices.
#pragma once

#include "activities/frame/ItemGridActivityAssets.h"
#include "base/AssetManifest.h"

namespace makeUpAssets {

inline constexpr std::string_view kFile = "makeUp.csb";
inline constexpr std::string_view kGirlFile = "girl1_makup.csb";

// --- The face parts, below the girl, by category ----------------------------------------------------------
inline constexpr std::string_view kParts[] = {"centerB/bodyB/faceB/lensB/lens", "centerB/bodyB/faceB/lip1",
                                              "centerB/bodyB/faceB/eyelash", "centerB/bodyB/faceB/blush"};

// --- Pictures: category c's folder is kFolders + c + "/" --------------------------------------------------
inline constexpr std::string_view kFolders = "makeup/item_";
inline constexpr assets::NumberedFiles kThumbnails[] = {{"makeup/item_0/small/", 0, 5, ".png"},
                                                        {"makeup/item_1/small/", 0, 5, ".png"},
                                                        {"makeup/item_2/small/", 0, 5, ".png"},
                                                        {"makeup/item_3/small/", 0, 5, ".png"}};
inline constexpr assets::NumberedFiles kItems[] = {{"makeup/item_0/", 0, 5, ".png"},
                                                   {"makeup/item_1/", 0, 5, ".png"},
                                                   {"makeup/item_2/", 0, 5, ".png"},
                                                   {"makeup/item_3/", 0, 5, ".png"}};

// --- The grid's cells, in its space, top to bottom ------------------------------------------------------
inline constexpr float kCellX = 89;
inline constexpr float kCellY[] = {376, 239, 103};

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kStart = "sounds/TKLN/makeup/speaking/start.mp3";
inline constexpr std::string_view kLetsStart = "dressup/s-start.mp3";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kGirlNodes[] = {kParts[1], kParts[2], kParts[3]};
// Where the child touches: the category buttons, the grid's arrows and a page of thumbnails, all at once.
inline constexpr assets::PlacedPicture kPage[] = {
    {itemGridActivityAssets::kGrid, "makeup/item_0/small/0.png", kCellX, kCellY[0]},
    {itemGridActivityAssets::kGrid, "makeup/item_0/small/1.png", kCellX, kCellY[1]},
    {itemGridActivityAssets::kGrid, "makeup/item_0/small/2.png", kCellX, kCellY[2]}};
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = itemGridActivityAssets::kTouchNodes, .pictures = kPage, .frameOf = kFile}};
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, itemGridActivityAssets::kNodes, itemGridActivityAssets::kAnimations, {}, {}, kTouches},
    {kGirlFile, kGirlNodes}};
inline constexpr std::string_view kFiles[] = {kStart, kLetsStart};
inline constexpr assets::NumberedFiles kFamilies[] = {kThumbnails[0], kThumbnails[1], kThumbnails[2],
                                                      kThumbnails[3], kItems[0],      kItems[1],
                                                      kItems[2],      kItems[3]};
inline constexpr assets::Manifest kManifest{"make-up", kFiles, kFamilies, kScenes};

} // namespace makeUpAssets
