// Assets of dress-up: its scene file with the category buttons and the item grid, the girl with the
// parts the items dress, the thumbnails and pictures of the four categories, and its sounds.
#pragma once

#include "activities/frame/ItemGridActivityAssets.h"
#include "base/AssetManifest.h"

namespace dressUpAssets {

inline constexpr std::string_view kFile = "dressUp.csb";
inline constexpr std::string_view kGirlFile = "girl1_dressup.csb";

// --- The parts, below the girl, and the categories that dress them ----------------------------------------
inline constexpr std::string_view kDressTop = "centerB/bodyB/dress_up";                     // 0
inline constexpr std::string_view kDressBottom = "centerB/frokB/dress_down";                // 0
inline constexpr std::string_view kRightShoe = "centerB/leg_rightB/foot_rightB/shoe_right"; // 1
inline constexpr std::string_view kLeftShoe = "centerB/leg_leftB/foot_leftB/shoe_left";     // 1
inline constexpr std::string_view kNecklace = "centerB/bodyB/neckB/neckless";               // 2
inline constexpr std::string_view kCap = "centerB/bodyB/faceB/cap";                         // 3

// --- Pictures: category c's folder is kFolders + c + "/" --------------------------------------------------
inline constexpr std::string_view kFolders = "dressup/item_";
inline constexpr assets::NumberedFiles kThumbnails[] = {{"dressup/item_0/small/", 0, 5, ".png"},
                                                        {"dressup/item_1/small/", 0, 5, ".png"},
                                                        {"dressup/item_2/small/", 0, 5, ".png"},
                                                        {"dressup/item_3/small/", 0, 5, ".png"}};
// Dresses and shoes: "item_" + k + "/" + 0 (top) or 1 (skirt, shoe) + ".png" in the category folder;
// necklaces and caps: k + ".png".
inline constexpr assets::NumberedFiles kTops{"dressup/item_0/item_", 0, 5, "/0.png"};
inline constexpr assets::NumberedFiles kSkirts{"dressup/item_0/item_", 0, 5, "/1.png"};
inline constexpr assets::NumberedFiles kShoes{"dressup/item_1/item_", 0, 5, "/1.png"};
inline constexpr assets::NumberedFiles kNecklaces{"dressup/item_2/", 0, 5, ".png"};
inline constexpr assets::NumberedFiles kCaps{"dressup/item_3/", 0, 5, ".png"};

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kStart = "sounds/TKLN/dress-up/speaking/start.mp3";
inline constexpr std::string_view kChoice = "button_0.mp3";

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kGirlNodes[] = {kDressTop, kDressBottom, kRightShoe,
                                                  kLeftShoe, kNecklace,    kCap};
// The grid's cells, in its space, top to bottom.
inline constexpr float kCellX = 90;
inline constexpr float kCellY[] = {376, 239, 103};
// Where the child touches: the category buttons, the grid's arrows and a page of thumbnails, all at once.
inline constexpr assets::PlacedPicture kPage[] = {
    {itemGridActivityAssets::kGrid, "dressup/item_0/small/0.png", kCellX, kCellY[0]},
    {itemGridActivityAssets::kGrid, "dressup/item_0/small/1.png", kCellX, kCellY[1]},
    {itemGridActivityAssets::kGrid, "dressup/item_0/small/2.png", kCellX, kCellY[2]}};
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = itemGridActivityAssets::kTouchNodes, .pictures = kPage, .frameOf = kFile}};
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, itemGridActivityAssets::kNodes, itemGridActivityAssets::kAnimations, {}, {}, kTouches},
    {kGirlFile, kGirlNodes}};
inline constexpr std::string_view kFiles[] = {kStart, kChoice};
inline constexpr assets::NumberedFiles kFamilies[] = {kThumbnails[0], kThumbnails[1], kThumbnails[2],
                                                      kThumbnails[3], kTops,          kSkirts,
                                                      kShoes,         kNecklaces,     kCaps};
inline constexpr assets::Manifest kManifest{"dress-up", kFiles, kFamilies, kScenes};

} // namespace dressUpAssets
