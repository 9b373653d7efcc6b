/*
 * Finds the labels that are covered or crowded in the scenes of a pack. The index gives each
 * picture's label box in that picture's own pixels. All scene files are parsed before any is laid
 * out, because a scene can nest one that the listing reaches later. Each scene then becomes a list
 * of sprites with a parallel list of labels, scaled to the size the sprite is shown at, and
 * labelBlockedBy is asked about each label in turn.
 */
#include "LabelOverlap.h"

#include "SceneLayout.h"

#include <jansson.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Label {
    rt::Rect box; // picture pixels, top-left origin
    rt::Size picture;
    std::string text;
};

// `found` tells a file that did not load from one that lists no pictures; jansson's calls accept
// the null root, so both give an empty map. Entries without a four-part box and a two-part size
// are skipped.
std::map<std::string, Label> readIndex(const fs::path& file, bool& found) {
    std::map<std::string, Label> out;
    json_error_t error;
    json_t* root = json_load_file(file.c_str(), 0, &error);
    found = root != nullptr;
    const char* name;
    json_t* entry;
    json_object_foreach(json_object_get(root, "pictures"), name, entry) {
        json_t* box = json_object_get(entry, "box");
        json_t* size = json_object_get(entry, "size");
        if (json_array_size(box) != 4 || json_array_size(size) != 2) continue;
        auto n = [](json_t* a, size_t i) {
            return static_cast<float>(json_number_value(json_array_get(a, i)));
        };
        const char* text = json_string_value(json_object_get(entry, "text"));
        out[name] = {
            {n(box, 0), n(box, 1), n(box, 2), n(box, 3)}, {n(size, 0), n(size, 1)}, text ? text : ""};
    }
    json_decref(root);
    return out;
}

} // namespace

LabelReport checkLabels(const std::string& packDir) {
    LabelReport report;
    const fs::path pack = packDir;
    const std::map<std::string, Label> index = readIndex(pack / "labels.json", report.indexed);
    if (!report.indexed) return report;

    std::map<std::string, std::unique_ptr<rt::SceneDescription>> scenes;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(pack, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".csb") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (auto d = rt::parseSceneFile(text.str(), error))
            scenes[fs::relative(e.path(), pack).generic_string()] =
                std::make_unique<rt::SceneDescription>(*d);
    }
    auto nested = [&scenes](const std::string& file) -> const rt::SceneDescription* {
        auto it = scenes.find(file);
        return it == scenes.end() ? nullptr : it->second.get();
    };
    for (const auto& [name, description] : scenes) {
        const std::vector<sceneLayout::Sprite> sprites = sceneLayout::layOut(*description, nested);
        // One entry per sprite, empty where the picture has no label, so that an index into
        // `sprites` also fits `labels`.
        std::vector<std::optional<sceneLayout::Label>> labels;
        for (const sceneLayout::Sprite& s : sprites) {
            auto it = index.find(s.picture);
            if (it == index.end()) {
                labels.push_back(std::nullopt);
                continue;
            }
            const Label& l = it->second;
            const float sx = s.size.width / l.picture.width, sy = s.size.height / l.picture.height;
            // The index measures down from the top, the layout up from the bottom, so the box's
            // lower edge becomes its minimum. In a picture 200 high shown at 100, a label from 150
            // to 190 starts at (200 - 190) * 0.5 = 5 and is 20 high.
            labels.push_back(sceneLayout::Label{l.text,
                                                {l.box.minX() * sx, (l.picture.height - l.box.maxY()) * sy,
                                                 l.box.size.width * sx, l.box.size.height * sy}});
        }
        // A covering picture may have no label of its own; it is then named by its file.
        auto what = [&](size_t k) {
            auto it = index.find(sprites[k].picture);
            const std::string text = it == index.end() ? sprites[k].picture : "'" + it->second.text + "'";
            return text + " (" + sprites[k].path + ")";
        };
        std::set<std::pair<size_t, size_t>> said; // two labels over each other are one overlap
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (!labels[i]) continue;
            ++report.labels;
            const sceneLayout::Blocked b = sceneLayout::labelBlockedBy(
                sprites, i, *labels[i], [&](size_t k) { return labels[k] ? &*labels[k] : nullptr; });
            if (b.by < 0) continue;
            const auto k = static_cast<size_t>(b.by);
            // The smaller index goes first, so that 3 blocked by 7 and 7 blocked by 3 are both the
            // pair (3, 7).
            if (!said.insert({std::min(i, k), std::max(i, k)}).second) continue;
            report.overlaps.push_back(name + ": the label " + what(i) +
                                      (b.covered ? " is under the picture of " : " meets the label ") +
                                      what(k));
        }
        ++report.scenes;
    }
    return report;
}
