/*
 * Checks a pack's folder against the manifests built into the game, and divides its files into
 * parts. Both entry points start with checkAll, which points the shared FileUtils at the folder
 * and sends the files and scenes of the manifests through one Checker. Checker::file follows scene
 * and particle files to the files they name and notes these links in fileNames. checkPack returns
 * the report that comes of this; splitPack drops the report and uses the links, through reach, to
 * see what each activity pulls in, so reach must come after checkAll.
 */
#include "PackChecker.h"

#include "TouchTargets.h"

#include "app/ActivityRegistry.h"
#include "app/AppDelegate.h"
#include "app/AssetRegistry.h"
#include "platform/FileUtils.h"
#include "platform/PngCheck.h"
#include "scene/Node.h"
#include "scene/ParticleFile.h"
#include "scene/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace {

const char* propertyName(rt::TrackProperty p) {
    switch (p) {
    case rt::TrackProperty::Position:
        return "position";
    case rt::TrackProperty::Scale:
        return "scale";
    case rt::TrackProperty::Rotation:
        return "rotation";
    case rt::TrackProperty::Opacity:
        return "opacity";
    case rt::TrackProperty::Visible:
        return "visible";
    case rt::TrackProperty::Picture:
        return "picture";
    }
    return "?";
}

// The pointer is into `d` and lives no longer than it; null when no animation has the name.
const rt::AnimationDescription* animation(const rt::SceneDescription& d, std::string_view name) {
    for (const auto& a : d.animations)
        if (a.name == name) return &a;
    return nullptr;
}

// The tracks of `replaced` whose value changes along the way and that `replacing` does not key on its
// first frame: cut mid-way, those properties keep the value of the moment of the cut.
std::vector<std::string> leftHalfMoved(const rt::AnimationDescription& replaced,
                                       const rt::AnimationDescription& replacing) {
    std::vector<std::string> out;
    for (const rt::Track& t : replaced.tracks) {
        // Each key is compared with the first, not with its neighbour or the last: opacity 255, 0,
        // 255 counts as moving although it ends where it began. A track with one key or none does
        // not move.
        bool moves = false;
        for (const auto& k : t.keys)
            moves = moves || k.value != t.keys.front().value;
        if (!moves) continue;
        // Only a key at frame 0 sets the property at the moment of the cut. If the replacing
        // animation first keys the same node and property at frame 5, the old value shows until
        // then, so the track is listed.
        bool keyed = false;
        for (const rt::Track& r : replacing.tracks)
            keyed = keyed || (r.node == t.node && r.property == t.property && !r.keys.empty() &&
                              r.keys.front().frame == 0);
        if (!keyed)
            out.push_back("'" + (t.node.empty() ? std::string("(root)") : t.node) + "' " +
                          propertyName(t.property));
    }
    return out;
}

// The state of one pass over a pack. The methods call each other in a circle: file reads a scene
// or particle file's contents, these pass each name they find to named, and named goes back to
// file. checkedFiles is what ends that circle.
struct Checker {
    PackReport report;
    std::map<std::string, bool> checkedFiles;                  // name → usable
    std::map<std::string, std::vector<std::string>> fileNames; // scene or particle file → files it names

    rt::FileUtils& files() { return rt::FileUtils::instance(); }

    void missing(std::string line) { report.missing.push_back(std::move(line)); }

    // A file the pack must hold; scene and particle files are also read for what they name in turn.
    bool file(const std::string& name, const std::string& neededBy) {
        // Each name is counted and checked once. A missing file that several modules need is
        // therefore reported once, under the first that asked, and the later ones just get the
        // stored answer.
        if (auto it = checkedFiles.find(name); it != checkedFiles.end()) return it->second;
        bool& usable = checkedFiles[name];
        ++report.files;
        if (!files().isFileExist(name)) {
            missing("missing file: " + name + " (needed by " + neededBy + ")");
            return false;
        }
        if (name.ends_with(".png") && !picture(name, neededBy)) return false;
        // Set before the contents are read, so that scene files naming each other find an answer
        // here and the recursion ends. It also means that a scene file which exists but does not
        // parse still counts as usable; sceneContents reports it.
        usable = true;
        if (name.ends_with(".csb")) sceneContents(name);
        if (name.ends_with(".plist")) particleContents(name);
        return true;
    }

    // A picture the player can show, as its texture cache takes one: refused from its header when too large
    // (the runtime's rule; no renderer's own limit here), else it must decode. A picture the player cannot
    // show is as good as missing. The pack's pictures have no cap on their bytes: only downloads have one.
    bool picture(const std::string& name, const std::string& neededBy) {
        const std::string path = files().fullPathForFilename(name);
        int64_t width = 0, height = 0;
        // When the header gives no usable size, nothing is said here and the decoding check below
        // gives the reason.
        if (rt::readPngFileSize(path, width, height) && width > 0 && height > 0)
            if (std::string tooLarge = rt::pictureSizeProblem(width, height); !tooLarge.empty()) {
                missing("picture too large: " + name + ": " + tooLarge + " (needed by " + neededBy + ")");
                return false;
            }
        const rt::PngLimits anyBytes{.maxFileBytes = std::numeric_limits<size_t>::max()};
        if (std::string why = rt::checkPngFile(path, anyBytes); !why.empty()) {
            missing("undecodable picture: " + name + ": " + why + " (needed by " + neededBy + ")");
            return false;
        }
        return true;
    }

    void sceneContents(const std::string& name) {
        auto text = files().getStringFromFile(name);
        std::string error;
        auto d = rt::parseSceneFile(text ? *text : "", error);
        if (!d) {
            missing("unreadable scene file: " + name + ": " + error);
            return;
        }
        // A std::function, because the lambda has to call itself for the children. A node can name
        // a picture, a nested scene file and a particle file, and each is followed.
        std::function<void(const rt::NodeDescription&)> walk = [&](const rt::NodeDescription& n) {
            if (!n.picture.empty()) named(n.picture, name);
            if (!n.file.empty()) named(n.file, name);
            if (!n.particle.empty()) named(n.particle, name);
            for (const auto& c : n.children)
                walk(c);
        };
        walk(d->root);
        // Pictures that an animation swaps in may stand on no node, so the walk over the tree
        // alone would miss them. The keys of a Picture track must hold strings: std::get throws on
        // any other type.
        for (const auto& a : d->animations)
            for (const auto& t : a.tracks)
                if (t.property == rt::TrackProperty::Picture)
                    for (const auto& k : t.keys)
                        named(std::get<std::string>(k.value), name, " (animation '" + a.name + "')");
    }

    void particleContents(const std::string& name) {
        auto text = files().getStringFromFile(name);
        std::string error;
        auto c = rt::parseParticleFile(text ? *text : "", error);
        if (!c) {
            missing("unreadable particle file: " + name + ": " + error);
            return;
        }
        if (c->texture.empty()) return;
        // The texture is looked for beside the particle file first: "fx/rain.plist" naming
        // "drop.png" tries "fx/drop.png", and only then "drop.png" as the search paths find it.
        size_t slash = name.rfind('/');
        std::string beside = slash == std::string::npos ? c->texture : name.substr(0, slash + 1) + c->texture;
        if (files().isFileExist(beside)) {
            fileNames[name].push_back(beside);
            return;
        }
        named(c->texture, name);
    }

    // `name`, named inside the file `by`.
    void named(const std::string& name, const std::string& by, const std::string& where = {}) {
        // Noted even when the file turns out to be missing or was checked before, since reach
        // needs the link from every file that names it.
        fileNames[by].push_back(name);
        file(name, by + where);
    }

    // `name` and every file it names, in turn, as paths below the pack's folder `root`.
    void reach(const std::string& name, const std::string& root, std::set<std::string>& out) {
        // A file that is not found gives an empty path and is left out. One already in `out` is
        // not followed again, which ends circles of files naming each other.
        std::string path = files().fullPathForFilename(name);
        if (path.empty() || !out.insert(std::filesystem::relative(path, root).generic_string()).second)
            return;
        // Deeper calls may add entries to fileNames while this loop runs over one of them; a
        // std::map leaves its existing elements in place, which a hash table's users could not
        // assume of iterators.
        for (const std::string& n : fileNames[name])
            reach(n, root, out);
    }

    void scene(const assets::SceneFileNeeds& needs, const std::string& module) {
        std::string name(needs.file);
        if (!file(name, module)) {
            // The nodes and animations still count as needed, but only the file itself is
            // reported, not every name inside it.
            report.nodes += static_cast<int>(needs.nodes.size());
            assets::forEachAnimation(needs, [&](const std::string&) { ++report.animations; });
            return;
        }
        auto text = files().getStringFromFile(name);
        std::string error;
        auto d = rt::parseSceneFile(text ? *text : "", error);
        if (!d) return; // already reported as unreadable
        // Nodes are looked up in the tree as the game builds it, nested scene files included.
        std::unique_ptr<rt::Node> root = rt::SceneFile::instantiate(*d, name);
        for (std::string_view path : needs.nodes) {
            ++report.nodes;
            if (!rt::SceneFile::find(root.get(), path))
                missing("missing node: " + name + ": " + std::string(path) + " (needed by " + module + ")");
        }
        // Only the scene file's own animations are searched, unlike the nodes above, which may lie
        // in nested files.
        assets::forEachAnimation(needs, [&](const std::string& anim) {
            ++report.animations;
            bool found = false;
            for (const auto& a : d->animations)
                found = found || a.name == anim;
            if (!found) missing("missing animation: " + name + ": " + anim + " (needed by " + module + ")");
        });
        for (const assets::Replacement& r : needs.replacements) {
            const rt::AnimationDescription* replaced = animation(*d, r.replaced);
            const rt::AnimationDescription* replacing = animation(*d, r.replacing);
            if (!replaced || !replacing) continue; // already reported as missing
            std::vector<std::string> left = leftHalfMoved(*replaced, *replacing);
            if (left.empty()) continue;
            std::string list;
            for (const std::string& l : left)
                list += (list.empty() ? "" : ", ") + l;
            report.warnings.push_back(name + ": animation '" + std::string(r.replacing) + "' replaces '" +
                                      std::string(r.replaced) + "' while it runs but does not key " + list +
                                      " on its first frame; the cut leaves it half-moved (" + module + ")");
        }
    }
};

// FileUtils is one shared instance and stays pointed at `dir` afterwards; splitPack's later calls
// of reach look files up through it. The old search paths are cleared first, so that a file of
// another folder cannot stand in for one this pack lacks.
void checkAll(Checker& checker, const std::string& dir) {
    rt::FileUtils& files = rt::FileUtils::instance();
    files.clearSearchPaths();
    files.setResourceRoot(dir);
    for (const char* path : kResourceSearchPaths)
        files.addSearchPath(path);
    for (const assets::Manifest* m : assets::allManifests()) {
        std::string module(m->module);
        assets::forEachFile(*m, [&](const std::string& f) { checker.file(f, module); });
        for (const auto& s : m->scenes)
            checker.scene(s, module);
    }
}

} // namespace

PackReport checkPack(const std::string& dir) {
    Checker checker;
    checkAll(checker, dir);
    const TouchReport touch =
        checkTouchTargets(assets::allManifests(), kActivityTable, assets::frameButtonPictures());
    checker.report.touchTargets = touch.targets;
    for (const std::string& line : touch.warnings)
        checker.report.warnings.push_back("touch target: " + line);
    return checker.report;
}

// Gives the first part, the shared part, then one part for each registered activity in the
// registry's order, even when it has no files of its own. A file goes into one part only, unless
// it is reached by no more than that activity.
std::vector<PackPart> splitPack(const std::string& dir) {
    Checker checker;
    checkAll(checker, dir);
    // reach and the listing below both write paths relative to this root with forward slashes, so
    // the two can be compared as plain strings.
    const std::string root = std::filesystem::weakly_canonical(dir).string();
    auto reached = [&](const assets::Manifest& m) {
        std::set<std::string> out;
        assets::forEachFile(m, [&](const std::string& f) { checker.reach(f, root, out); });
        return out;
    };

    std::map<std::string, std::set<std::string>> byActivity;
    std::map<std::string, int> activitiesOf;
    std::set<const assets::Manifest*> activityManifests;
    for (const ActivityEntry& a : activityRegistry::entries()) {
        activityManifests.insert(a.manifest);
        // `reached` returns a set, so an activity adds at most one to a file's count however often
        // it names it.
        for (const std::string& f : byActivity[std::string(a.traits->className)] = reached(*a.manifest))
            ++activitiesOf[f];
    }
    // Whatever no activity names is the first part's: the menus, the frame, and the files the code does not
    // name (shaders, the player's own pictures).
    PackPart first{.name = std::string(kFirstPart)}, shared{.name = std::string(kSharedPart)};
    std::set<std::string> outsideActivities;
    for (const assets::Manifest* m : assets::allManifests())
        if (!activityManifests.count(m)) outsideActivities.merge(reached(*m));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string path = std::filesystem::relative(entry.path(), root).generic_string();
        auto count = activitiesOf.find(path);
        // A file reached by a menu and by an activity goes to the first part, as does one that
        // nothing reaches; one reached by two activities and no menu is shared. A file of a single
        // activity matches neither branch and is picked up in the loop over the activities below.
        if (outsideActivities.count(path) || count == activitiesOf.end())
            first.files.push_back(path);
        else if (count->second > 1)
            shared.files.push_back(path);
    }
    std::vector<PackPart> parts{first, shared};
    std::set<std::string> taken(first.files.begin(), first.files.end());
    taken.insert(shared.files.begin(), shared.files.end());
    for (const ActivityEntry& a : activityRegistry::entries()) {
        PackPart part{.name = std::string(a.traits->className), .needs = {std::string(kSharedPart)}};
        for (const std::string& f : byActivity[part.name])
            if (!taken.count(f)) part.files.push_back(f);
        parts.push_back(std::move(part));
    }
    // The directory listing comes in no fixed order; sorting makes the parts the same on every
    // run.
    for (PackPart& p : parts)
        std::sort(p.files.begin(), p.files.end());
    return parts;
}
