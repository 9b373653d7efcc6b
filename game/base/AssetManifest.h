// What each scene module needs from the asset pack, declared once as constants. The code addresses its
// files, nodes and animations through these constants, and the asset checker (tools/) reads the same
// declarations, so the names the code uses and the names a pack is checked for cannot drift apart.
//
// A module declares, in its own header:
//   namespace levelUpAssets {
//   inline constexpr std::string_view kFile = "levelUpMenu.csb";
//   inline constexpr std::string_view kNext = "bg/next";           // a node path inside kFile
//   inline constexpr std::string_view kNodes[] = {kNext, ...};
//   inline constexpr assets::SceneFileNeeds kScenes[] = {{kFile, kNodes, kAnimations}};
//   inline constexpr assets::Manifest kManifest{"LevelUp", kFiles, kFamilies, kScenes};
//   }
// and adds &kManifest to the list in app/AssetRegistry.cpp.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace assets {

// Files named prefix + k + suffix for k from `first` to `last` ("sounds/ex_" 0..3 ".mp3"), or only for the
// numbers in `only` when it is not empty.
struct NumberedFiles {
    std::string_view prefix;
    int first = 0;
    int last = -1;
    std::string_view suffix;
    std::span<const int> only = {};

    std::string name(int k) const { return std::string(prefix) + std::to_string(k) + std::string(suffix); }
};

// Every name of a family, in order.
template <class Fn> void forEachName(const NumberedFiles& family, Fn&& fn) {
    if (!family.only.empty()) {
        for (int k : family.only)
            fn(family.name(k));
    } else {
        for (int k = family.first; k <= family.last; ++k)
            fn(family.name(k));
    }
}

// Two animations of one timeline where the code may play `replacing` while `replaced` still runs (one
// timeline plays one animation at a time). Whatever `replaced` moves, `replacing` must key on its first
// frame, or the node stays where the cut left it.
struct Replacement {
    std::string_view replaced;
    std::string_view replacing;
};

// What the code needs from one scene file: node paths inside it (as rt::SceneFile::find resolves them)
// and the names of timeline animations it plays, single or numbered ("ready_" 0..11 ""); and which of
// them may replace another mid-way.
struct SceneFileNeeds {
    std::string_view file;
    std::span<const std::string_view> nodes = {};
    std::span<const std::string_view> animations = {};
    std::span<const NumberedFiles> animationFamilies = {};
    std::span<const Replacement> replacements = {};
};

template <class Fn> void forEachAnimation(const SceneFileNeeds& s, Fn&& fn) {
    for (std::string_view a : s.animations)
        fn(std::string(a));
    for (const NumberedFiles& family : s.animationFamilies)
        forEachName(family, fn);
}

struct Manifest {
    std::string_view module;
    std::span<const std::string_view> files = {};
    std::span<const NumberedFiles> families = {};
    std::span<const SceneFileNeeds> scenes = {};
};

// Every file a manifest names, families expanded, scene files included.
template <class Fn> void forEachFile(const Manifest& m, Fn&& fn) {
    for (std::string_view f : m.files)
        fn(std::string(f));
    for (const NumberedFiles& family : m.families)
        forEachName(family, fn);
    for (const SceneFileNeeds& s : m.scenes)
        fn(std::string(s.file));
}

} // namespace assets
