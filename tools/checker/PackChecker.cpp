#include "PackChecker.h"

#include "app/AppDelegate.h"
#include "app/AssetRegistry.h"
#include "platform/FileUtils.h"
#include "scene/Node.h"
#include "scene/ParticleFile.h"
#include "scene/SceneFile.h"

#include <functional>
#include <set>

namespace {

struct Checker {
    PackReport report;
    std::set<std::string> checkedFiles;

    rt::FileUtils& files() { return rt::FileUtils::instance(); }

    void missing(std::string line) { report.missing.push_back(std::move(line)); }

    // A file the pack must hold; scene and particle files are also read for what they name in turn.
    bool file(const std::string& name, const std::string& neededBy) {
        if (!checkedFiles.insert(name).second) return files().isFileExist(name);
        ++report.files;
        if (!files().isFileExist(name)) {
            missing("missing file: " + name + " (needed by " + neededBy + ")");
            return false;
        }
        if (name.ends_with(".csb")) sceneContents(name);
        if (name.ends_with(".plist")) particleContents(name);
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
        std::function<void(const rt::NodeDescription&)> walk = [&](const rt::NodeDescription& n) {
            if (!n.picture.empty()) file(n.picture, name);
            if (!n.file.empty()) file(n.file, name);
            if (!n.particle.empty()) file(n.particle, name);
            for (const auto& c : n.children)
                walk(c);
        };
        walk(d->root);
        for (const auto& a : d->animations)
            for (const auto& t : a.tracks)
                if (t.property == rt::TrackProperty::Picture)
                    for (const auto& k : t.keys)
                        file(std::get<std::string>(k.value), name + " (animation '" + a.name + "')");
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
        size_t slash = name.rfind('/');
        std::string beside = slash == std::string::npos ? c->texture : name.substr(0, slash + 1) + c->texture;
        if (files().isFileExist(beside)) return;
        file(c->texture, name);
    }

    void scene(const assets::SceneFileNeeds& needs, const std::string& module) {
        std::string name(needs.file);
        if (!file(name, module)) {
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
        assets::forEachAnimation(needs, [&](const std::string& anim) {
            ++report.animations;
            bool found = false;
            for (const auto& a : d->animations)
                found = found || a.name == anim;
            if (!found) missing("missing animation: " + name + ": " + anim + " (needed by " + module + ")");
        });
    }
};

} // namespace

PackReport checkPack(const std::string& dir) {
    rt::FileUtils& files = rt::FileUtils::instance();
    files.clearSearchPaths();
    files.setResourceRoot(dir);
    for (const char* path : kResourceSearchPaths)
        files.addSearchPath(path);

    Checker checker;
    for (const assets::Manifest* m : assets::allManifests()) {
        std::string module(m->module);
        assets::forEachFile(*m, [&](const std::string& f) { checker.file(f, module); });
        for (const auto& s : m->scenes)
            checker.scene(s, module);
    }
    return checker.report;
}
