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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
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

// The names prefix + k + suffix for k from `first` to first + N - 1, made at compile time and held in the
// object, so that a manifest can name one node or file per row of a table whose length is a constant:
//   inline constexpr assets::NumberedNames<kSceneCount> kButtonNames{"bg/button_"};
//   inline constexpr auto kButtons = kButtonNames.names(); // std::array of N std::string_view
// (the views point into the object: make both constants of a namespace).
template <size_t N, size_t Room = 48> class NumberedNames {
public:
    constexpr explicit NumberedNames(std::string_view prefix, std::string_view suffix = {}, int first = 0) {
        for (size_t k = 0; k < N; ++k) {
            char digits[12] = {};
            int length = 0;
            for (int v = first + static_cast<int>(k); length == 0 || v > 0; v /= 10)
                digits[length++] = static_cast<char>('0' + v % 10);
            size_t at = 0;
            const auto put = [&](char c) {
                if (at + 1 >= Room) tooLongForItsRoom();
                chars_[k][at++] = c;
            };
            for (char c : prefix)
                put(c);
            while (length > 0)
                put(digits[--length]);
            for (char c : suffix)
                put(c);
            lengths_[k] = at;
        }
    }
    constexpr std::string_view operator[](size_t k) const { return {chars_[k].data(), lengths_[k]}; }
    constexpr std::array<std::string_view, N> names() const {
        std::array<std::string_view, N> out{};
        for (size_t k = 0; k < N; ++k)
            out[k] = (*this)[k];
        return out;
    }

private:
    // Not constexpr on purpose: a name longer than the room stops the build where it is made (and a list
    // made at run time, at once).
    static void tooLongForItsRoom() { std::abort(); }

    std::array<std::array<char, Room>, N> chars_{};
    std::array<size_t, N> lengths_{};
};

// Lists of names joined into one, at compile time.
template <size_t... Ns> constexpr auto join(const std::array<std::string_view, Ns>&... lists) {
    std::array<std::string_view, (Ns + ... + 0)> out{};
    size_t at = 0;
    ((std::copy(lists.begin(), lists.end(), out.begin() + at), at += lists.size()), ...);
    return out;
}

// Two animations of one timeline where the code may play `replacing` while `replaced` still runs (one
// timeline plays one animation at a time). Whatever `replaced` moves, `replacing` must key on its first
// frame, or the node stays where the cut left it.
struct Replacement {
    std::string_view replaced;
    std::string_view replacing;
};

// A picture the code places as a touch target among a scene file's nodes: in the space of the node at
// `parent` (a path; "" for the file's root), centred at `at` (a grid's thumbnail, a button of the code's).
struct PlacedPicture {
    std::string_view parent;
    std::string_view picture;
    float x = 0, y = 0;
};

// Touch targets of one scene file, node paths and placed pictures: those that take a child's touches at the
// same time (a popup's buttons, a grid's categories, arrows and cells), or, not `together`, the targets of
// stages that open one at a time. The asset checker wants each at least 44 points across its smaller side
// and, together, 8 points clear of each other, measured as the file lays them out at its first frame (a
// group that moves in together keeps its own spacing); `grownIn`: at their full size, for nodes that grow
// from nothing before they are touched. With `frameOf`, the scene file of an activity, they stand there as
// the file lays them out and keep clear of that activity frame's buttons too (home, next, capture, sound,
// where its row puts them).
struct TouchGroup {
    std::span<const std::string_view> nodes = {};
    std::span<const PlacedPicture> pictures = {};
    bool together = true;
    std::string_view frameOf = {};
    bool grownIn = false;
};

// What the code needs from one scene file: node paths inside it (as rt::SceneFile::find resolves them)
// and the names of timeline animations it plays, single or numbered ("ready_" 0..11 ""); which of them may
// replace another mid-way; and where the child touches.
struct SceneFileNeeds {
    std::string_view file;
    std::span<const std::string_view> nodes = {};
    std::span<const std::string_view> animations = {};
    std::span<const NumberedFiles> animationFamilies = {};
    std::span<const Replacement> replacements = {};
    std::span<const TouchGroup> touches = {};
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
