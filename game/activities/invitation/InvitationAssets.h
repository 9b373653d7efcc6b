// Assets of invitation making: its scene file with the item, pencil and basket nodes, the book, lock,
// page and phone groups with their own files, the pictures the code gives its sprites, and its sounds.
#pragma once

#include "base/AssetManifest.h"

namespace invitationAssets {

// The scene itself; the touch targets that stand in place are given with this file as their frame.
// The files below have no node list in kScenes: the nodes the code needs are named by a
// slash-separated path from this scene, and the other files add only their animation names.
inline constexpr std::string_view kFile = "drawingScene.csb";
inline constexpr std::string_view kGirlFile = "girl3_ani.csb";
inline constexpr std::string_view kPictureFile = "picture.csb";
inline constexpr std::string_view kBookFile = "bookOpen.csb";
inline constexpr std::string_view kLockFile = "bookLock.csb";
inline constexpr std::string_view kFillFile = "bookFill.csb";
inline constexpr std::string_view kMailFile = "mail.csb";

// --- Nodes of "drawingScene.csb" ---------------------------------------------------------------------------
inline constexpr std::string_view kPicture = "picture";
inline constexpr std::string_view kBookLayer = "bookLayer";
inline constexpr std::string_view kBookGirl = "bookLayer/girl";
// A second node called "picture", told apart from kPicture by its path. The scene class keeps a
// timeline for each, while kPictureFile and its loop kMove are declared only once.
inline constexpr std::string_view kBookPicture = "bookLayer/picture";
inline constexpr std::string_view kLockLayer = "bookLock";
inline constexpr std::string_view kFillLayer = "bookFill";
inline constexpr std::string_view kMailLayer = "mail";
inline constexpr std::string_view kItemSparkle = "itemp";
// Index i means the same craft item in kOutlines, kShades, kItems, kItemReady and kItemWorking, so
// reordering one list means reordering the others. The spelling is the scene file's node name and
// has to stay as it is there.
inline constexpr std::string_view kOutlines[] = {"dumy_0", "dumy_1", "dumy_2", "dumy_3", "dumy_4", "dumy_5"};
inline constexpr std::string_view kShades[] = {"shade_0", "shade_1", "shade_2",
                                               "shade_3", "shade_4", "shade_5"};
inline constexpr std::string_view kItems[] = {"item_0", "item_1", "item_2", "item_3", "item_4", "item_5"};
// Three pencils serve six items: penIndex() takes the item index modulo 3, so item 4 uses "pen_1"
// and item 5 uses "pen_2".
inline constexpr std::string_view kPens[] = {"pen_0", "pen_1", "pen_2"};
inline constexpr std::string_view kBasket = "basket";
// Stands at the top of the scene; kPhone is also called "dummy" but lies below "mail", so only the
// path separates the two.
inline constexpr std::string_view kBasketDummy = "dummy";
inline constexpr std::string_view kBook = "bookLayer/book";
inline constexpr std::string_view kKey = "bookLock/key_button";
// Entry 2 is the pen and the other three are stickers, in the order of kDecorationWords and
// kDecorationRest.
inline constexpr std::string_view kDecorations[] = {"bookFill/button_0", "bookFill/button_1",
                                                    "bookFill/button_2", "bookFill/button_3"};
// Six places share four decorations through kSlotDecoration: places 0 and 1 take button 0, places
// 2 and 3 take button 1, place 4 is written by button 2 and place 5 takes button 3.
inline constexpr std::string_view kSlots[] = {"bookFill/item_0", "bookFill/item_1", "bookFill/item_2",
                                              "bookFill/item_3", "bookFill/item_4", "bookFill/item_5"};
inline constexpr std::string_view kPhone = "mail/dummy";
inline constexpr std::string_view kMail = "mail/mail";

// --- Animations -----------------------------------------------------------------------------------------
// Scene timeline.
inline constexpr std::string_view kPenReady[] = {"pen0_ready", "pen1_ready", "pen2_ready"};
// A prefix with its first and last number, here standing for animation names instead of files:
// "working_0" to "working_2", one for each pencil.
inline constexpr assets::NumberedFiles kPenWorking{"working_", 0, 2, ""};
// Spelled differently from the pencils' "working_" names, which play on the same scene timeline.
// With equal prefixes, items 0 to 2 would ask for the pencils' animations.
inline constexpr assets::NumberedFiles kItemWorking{"wrking_", 0, 5, ""};
inline constexpr std::string_view kItemReady[] = {"item_0_ready", "item_1_ready", "item_2_ready",
                                                  "item_3_ready", "item_4_ready", "item_5_ready"};
// The phone's kPhoneHand has the same name but belongs to kMailFile, so which animation plays
// depends on the timeline it is asked of.
inline constexpr std::string_view kHand = "hand";
inline constexpr std::string_view kBasketAni = "basket_ani";
inline constexpr std::string_view kBookIn = "book_in";
// The lock, the page and the phone each have an animation for coming in and one for going out; the
// book has only "book_in".
inline constexpr std::string_view kBookLockIn = "bookLock_in";
inline constexpr std::string_view kBookLockOut = "bookLock_out";
inline constexpr std::string_view kBookFillIn = "bookFill_in";
inline constexpr std::string_view kMobileIn = "mobile_in";
inline constexpr std::string_view kMobileOut = "mobile_out";
inline constexpr std::string_view kBookFillOut = "bookFill_out";
// The girl's and the picture's idle loops.
inline constexpr std::string_view kDhool = "dhool";
inline constexpr std::string_view kMove = "move";
// Book, lock, pages and phone.
inline constexpr std::string_view kBookReady = "book_ready";
inline constexpr std::string_view kKeyReady = "key_ready";
inline constexpr std::string_view kLock = "lock";
inline constexpr assets::NumberedFiles kSlotReady{"ready_", 0, 5, ""};
// These repeat the names in kPenWorking without a clash, because they are looked for in kFillFile
// and the pencils' in kFile.
inline constexpr assets::NumberedFiles kSlotWorking{"working_", 0, 5, ""};
inline constexpr std::string_view kWrite = "write";
inline constexpr std::string_view kPhoneHand = "hand";
inline constexpr std::string_view kFlash = "flash";
inline constexpr std::string_view kMailReady = "mail_ready";
// An animation of kMailFile, although the same word also names the node group kMailLayer. Node
// paths and animation names are declared in separate lists, so the two must not be swapped.
inline constexpr std::string_view kSend = "mail";

// --- Pictures the code gives its sprites -------------------------------------------------------------------
inline constexpr assets::NumberedFiles kItemPictures{"mainDress/item_", 0, 5, ".png"};
inline constexpr assets::NumberedFiles kDrawingPictures{"mainDress/drawing_", 0, 5, ".png"};
inline constexpr assets::NumberedFiles kFillPictures{"mainDress/fill_", 0, 5, ".png"};
// Numbered 0 to 3, one for each of the four decorations, while the three families above run from 0
// to 5 for the six items and the six places.
inline constexpr assets::NumberedFiles kButtonPictures{"mainDress/button_", 0, 3, ".png"};

// --- Sounds -----------------------------------------------------------------------------------------------
inline constexpr std::string_view kClick = "button_1.mp3";
inline constexpr std::string_view kStart = "sounds/TKLN/invitation-making/speaking/start.mp3";
inline constexpr std::string_view kRub = "sounds/TKLN/invitation-making/pencil-rub.mp3";
inline constexpr std::string_view kFirstItemDone =
    "sounds/TKLN/invitation-making/speaking/when-start-making-items.mp3";
inline constexpr std::string_view kThirdItemDone =
    "sounds/TKLN/invitation-making/speaking/when-3rd-item-making.mp3";
inline constexpr std::string_view kApply = "sounds/TKLN/invitation-making/decoration-apply.mp3";
inline constexpr std::string_view kDrag = "sounds/TKLN/invitation-making/drag items to basket.mp3";
inline constexpr std::string_view kKeyLock = "sounds/TKLN/invitation-making/key-lock-sound.mp3";
inline constexpr std::string_view kBookOpens = "sounds/TKLN/invitation-making/speaking/when-book-open.mp3";
inline constexpr std::string_view kWritingDone =
    "sounds/TKLN/invitation-making/speaking/when-writing-done.mp3";
inline constexpr std::string_view kCamera = "sounds/camera.mp3";
// The page decorations draw their decoration sound from four, one more than the frame's family.
inline constexpr assets::NumberedFiles kPageDecoration{"sounds/dec_", 0, 3, ".mp3"};

// --- Manifest ----------------------------------------------------------------------------------------------
inline constexpr std::string_view kNodes[] = {
    kPicture,        kBookLayer,   kBookGirl,    kBookPicture,    kLockLayer,      kFillLayer,
    kMailLayer,      kItemSparkle, kOutlines[0], kOutlines[1],    kOutlines[2],    kOutlines[3],
    kOutlines[4],    kOutlines[5], kShades[0],   kShades[1],      kShades[2],      kShades[3],
    kShades[4],      kShades[5],   kItems[0],    kItems[1],       kItems[2],       kItems[3],
    kItems[4],       kItems[5],    kPens[0],     kPens[1],        kPens[2],        kBasket,
    kBasketDummy,    kBook,        kKey,         kDecorations[0], kDecorations[1], kDecorations[2],
    kDecorations[3], kSlots[0],    kSlots[1],    kSlots[2],       kSlots[3],       kSlots[4],
    kSlots[5],       kPhone,       kMail};
// The ranges kPenWorking and kItemWorking are written out name by name here, so a change to either
// range has to be repeated in this list.
inline constexpr std::string_view kAnimations[] = {
    kPenReady[0],  kPenReady[1],  kPenReady[2],  "working_0",   "working_1", "working_2",   "wrking_0",
    "wrking_1",    "wrking_2",    "wrking_3",    "wrking_4",    "wrking_5",  kItemReady[0], kItemReady[1],
    kItemReady[2], kItemReady[3], kItemReady[4], kItemReady[5], kHand,       kBasketAni,    kBookIn,
    kBookLockIn,   kBookLockOut,  kBookFillIn,   kMobileIn,     kMobileOut,  kBookFillOut};
inline constexpr std::string_view kGirlAnimations[] = {kDhool};
inline constexpr std::string_view kPictureAnimations[] = {kMove};
inline constexpr std::string_view kBookAnimations[] = {kBookReady};
inline constexpr std::string_view kLockAnimations[] = {kKeyReady, kLock};
// Holds kSlotReady and kSlotWorking written out for all six places, plus the pen's animation; keep
// it in step with those two ranges.
inline constexpr std::string_view kFillAnimations[] = {
    "ready_0",   "ready_1",   "ready_2",   "ready_3",   "ready_4",   "ready_5", "working_0",
    "working_1", "working_2", "working_3", "working_4", "working_5", kWrite};
inline constexpr std::string_view kMailAnimations[] = {kPhoneHand, kFlash, kMailReady, kSend};
// The next pencil's hint starts "basket_ani" 0.5 s into "hand"; a tap on the sliding book starts
// "bookLock_in" before "book_in" ends.
inline constexpr assets::Replacement kReplacements[] = {{kHand, kBasketAni}, {kBookIn, kBookLockIn}};
// Where the child touches, one stage at a time: the pencils and the drawn items where they stand, and the
// book, its key, its stickers and pen, the phone and the mail, which come into view before they are touched.
inline constexpr std::string_view kStandingTargets[] = {kPens[0],  kPens[1],  kPens[2],  kItems[0], kItems[1],
                                                        kItems[2], kItems[3], kItems[4], kItems[5]};
// The basket and the page's places are in neither list, because the child drops things on them and
// does not pick them up.
inline constexpr std::string_view kComingTargets[] = {
    kBook, kKey, kDecorations[0], kDecorations[1], kDecorations[2], kDecorations[3], kPhone, kMail};
// Only the first group names a frame: its targets already stand in the scene, while those of the
// second come into view later.
inline constexpr assets::TouchGroup kTouches[] = {
    {.nodes = kStandingTargets, .together = false, .frameOf = kFile},
    {.nodes = kComingTargets, .together = false}};
// An animation has to be listed with the file whose timeline plays it, since "hand" and
// "working_0" each occur under two files. Only the first entry has nodes, replacements and
// touches.
inline constexpr assets::SceneFileNeeds kScenes[] = {
    {kFile, kNodes, kAnimations, {}, kReplacements, kTouches},
    {kGirlFile, {}, kGirlAnimations},
    {kPictureFile, {}, kPictureAnimations},
    {kBookFile, {}, kBookAnimations},
    {kLockFile, {}, kLockAnimations},
    {kFillFile, {}, kFillAnimations},
    {kMailFile, {}, kMailAnimations}};
// Holds the sounds that have a fixed name. A new one must be added here as well as declared above;
// the numbered decoration sounds go into kFamilies instead.
inline constexpr std::string_view kFiles[] = {kClick,         kStart,       kRub,   kFirstItemDone,
                                              kThirdItemDone, kApply,       kDrag,  kKeyLock,
                                              kBookOpens,     kWritingDone, kCamera};
// Only ranges that stand for real files belong here. kPenWorking, kItemWorking, kSlotReady and
// kSlotWorking have the same type but name animations, so they are covered by the animation lists.
inline constexpr assets::NumberedFiles kFamilies[] = {kItemPictures, kDrawingPictures, kFillPictures,
                                                      kButtonPictures, kPageDecoration};
// GamePlaySceneDrawing refers to this object as its kManifest, so what is left out of the lists
// above is missing from the activity's declared needs too.
inline constexpr assets::Manifest kManifest{"invitation making", kFiles, kFamilies, kScenes};

} // namespace invitationAssets
