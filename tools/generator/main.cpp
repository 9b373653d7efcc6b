// lumora-assets-gen SOURCE OUT CACHE [--jobs N] [--font FILE] [--watch]
//
// Builds the placeholder asset pack in OUT from the hand-written sources in SOURCE (assets/): the list of
// pictures and sounds (pack.json), the scene descriptions (scenes/*.json, written out under their ".csb"
// names, each picture they show drawn at its node's size with the node's name on it) and the text files
// copied as they are (files/: particle definitions and their textures' pictures). Every output remembers
// the recipe it was made from (in CACHE), so a rebuild only makes what changed. Work runs in parallel.
// With --watch it stays, makes the pack again each time a source is saved (inotify) and prints "made FILE"
// for each file it made, until it is stopped or the process that started it ends.
#include "Picture.h"
#include "SceneLayout.h"
#include "Sound.h"

#include "desktop/FolderWatcher.h"
#include "scene/ParticleFile.h"
#include "scene/SceneFile.h"

#include <jansson.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bump when the look or sound of generated files changes, so caches are refreshed.
constexpr const char* kRecipeVersion = "10";

// One output file and the way to make it. `make` runs later on a worker thread, so it has to own
// copies of what it needs and write only at the path it is given.
struct Job {
    std::string output; // pack-relative
    std::string recipe; // everything the output depends on
    // Makes the file at `path`; false with `error`; `note` tells of something the author should fix.
    std::function<bool(const std::string& path, std::string& error, std::string& note)> make;
};

// A file that cannot be opened gives nullopt, unlike an empty one. The up-to-date test in main
// relies on this: a missing key file never equals a recipe.
std::optional<std::string> readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

std::string stem(const std::string& file) {
    return fs::path(file).stem().string();
}

// "a/{0..3}.mp3" → a/0.mp3 ... a/3.mp3 with the numbers; anything else → itself.
std::vector<std::pair<std::string, std::string>> expand(const std::string& pattern) {
    // Each search starts where the one before ended, and a search from npos finds nothing, so a
    // single missing part shows up in the test below.
    size_t open = pattern.find('{'), dots = pattern.find("..", open), close = pattern.find('}', dots);
    if (open == std::string::npos || dots == std::string::npos || close == std::string::npos)
        return {{pattern, ""}};
    std::string a = pattern.substr(open + 1, dots - open - 1), b = pattern.substr(dots + 2, close - dots - 2);
    auto digits = [](const std::string& t) {
        // At most five digits, so std::stoi cannot overflow.
        return !t.empty() && t.size() < 6 && std::all_of(t.begin(), t.end(), ::isdigit);
    };
    if (!digits(a) || !digits(b)) return {{pattern, ""}};
    std::vector<std::pair<std::string, std::string>> out;
    // Both ends are included and leading zeros are dropped: {08..10} gives 8, 9 and 10. When the
    // first number is the larger, the list is empty and the entry makes no files.
    for (int k = std::stoi(a), last = std::stoi(b); k <= last; ++k)
        out.push_back(
            {pattern.substr(0, open) + std::to_string(k) + pattern.substr(close + 1), std::to_string(k)});
    return out;
}

// Puts the number in place of each "{}": "Room {}" with 3 becomes "Room 3". For a name without a
// range the number is empty and the mark simply disappears. The loop ends because a number from
// expand never contains braces.
std::string fill(std::string text, const std::string& number) {
    for (size_t at; (at = text.find("{}")) != std::string::npos;)
        text.replace(at, 2, number);
    return text;
}

// Words from a file name: "tavik-studio" → "tavik studio", "popups/0" → "popups 0".
std::string spokenName(const std::string& file) {
    fs::path p(file);
    std::string s = stem(file);
    bool numeric = !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit);
    // A bare number says little on its own, so the folder's name goes in front. A number without a
    // folder stays as it is.
    if (numeric && p.has_parent_path()) s = p.parent_path().filename().string() + " " + s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '_' || c == '-')
            out += ' ';
        else {
            // Splits only where a capital follows a small letter, so a run of capitals stays
            // together: "PNGFile" is left unchanged.
            if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                std::islower(static_cast<unsigned char>(s[i - 1])))
                out += ' ';
            out += c;
        }
    }
    return out;
}

// A label from a node's or a file's name, in lower case: "ovenGlow" → "oven glow".
std::string labelWords(const std::string& name) {
    std::string out = spokenName(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// FNV-1a, written out rather than taken from std::hash, whose values may differ between libraries.
// It sets the pitch of unnamed tones, so changing it changes their recipes and has them made
// again.
uint32_t hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

struct Pack {
    fs::path source;
    std::string font;
    std::vector<Job> jobs;
    std::map<std::string, PictureLook> pictures; // pack name → how it looks; the first declaration wins
    std::map<std::string, std::set<std::string>> nodesShowing; // picture → names of the nodes showing it
    std::vector<std::string> errors;

    std::set<std::string> sizedByNode; // pack.json pictures that take the size of the first node showing them
    std::map<std::string, rt::SceneDescription> scenes; // pack name ("cackMake.csb") → its description

    // emplace leaves an existing entry alone, which is what makes the first declaration win.
    void addPicture(const std::string& file, PictureLook item) { pictures.emplace(file, std::move(item)); }

    void readList() {
        auto text = readText(source / "pack.json");
        if (!text) {
            errors.push_back("pack.json: not found");
            return;
        }
        json_error_t jerr;
        json_t* root = json_loads(text->c_str(), 0, &jerr);
        if (!root) {
            errors.push_back("pack.json: line " + std::to_string(jerr.line) + ": " + jerr.text);
            return;
        }
        size_t i;
        json_t* e;
        // A missing list counts as an empty array, so each of the three is optional. The entries
        // are borrowed from `root`, so picture and sound must copy what they keep before the
        // json_decref below.
        json_array_foreach(json_object_get(root, "pictures"), i, e) picture(e);
        json_array_foreach(json_object_get(root, "sounds"), i, e) sound(e);
        json_array_foreach(json_object_get(root, "copies"), i, e) {
            const char* file = json_string_value(json_object_get(e, "file"));
            const char* from = json_string_value(json_object_get(e, "from"));
            if (!file || !from)
                errors.push_back("pack.json: a copy needs 'file' and 'from'");
            else
                copy(file, source / from);
        }
        json_decref(root);
    }

    void picture(json_t* e) {
        const char* pattern = json_string_value(json_object_get(e, "file"));
        if (!pattern) return errors.push_back("pack.json: a picture needs 'file'");
        for (auto& [file, number] : expand(pattern)) {
            PictureLook item;
            json_t* size = json_object_get(e, "size");
            if (json_array_size(size) == 2) {
                item.width = static_cast<int>(json_number_value(json_array_get(size, 0)));
                item.height = static_cast<int>(json_number_value(json_array_get(size, 1)));
            }
            std::string shape = json_string_value(json_object_get(e, "shape")) ?: "rounded";
            item.shape = shape == "ellipse" ? PictureLook::Shape::Ellipse
                         : shape == "band"  ? PictureLook::Shape::Band
                         : shape == "frame" ? PictureLook::Shape::Frame
                         : shape == "hand"  ? PictureLook::Shape::Hand
                         : shape == "eyes"  ? PictureLook::Shape::Eyes
                                            : PictureLook::Shape::Rounded;
            if (const char* place = json_string_value(json_object_get(e, "place")))
                item.place = std::string(place) == "top"      ? LabelPlace::Top
                             : std::string(place) == "bottom" ? LabelPlace::Bottom
                                                              : LabelPlace::Middle;
            if (json_t* c = json_object_get(e, "color"); json_array_size(c) == 3)
                item.color = static_cast<uint32_t>(json_integer_value(json_array_get(c, 0))) << 16 |
                             static_cast<uint32_t>(json_integer_value(json_array_get(c, 1))) << 8 |
                             static_cast<uint32_t>(json_integer_value(json_array_get(c, 2)));
            const char* label = json_string_value(json_object_get(e, "label"));
            item.label = label ? fill(label, number) : labelWords(file);
            // Without a size, the entry gives the look of a picture that a scene file shows at its node's
            // size.
            if (json_array_size(size) != 2) sizedByNode.insert(file);
            addPicture(file, item);
        }
    }

    void sound(json_t* e) {
        const char* pattern = json_string_value(json_object_get(e, "file"));
        if (!pattern) return errors.push_back("pack.json: a sound needs 'file'");
        for (auto& [file, number] : expand(pattern)) {
            SoundDesign item;
            json_t* seconds = json_object_get(e, "seconds");
            // Voice takes precedence over melody, and anything else becomes a tone.
            if (json_t* voice = json_object_get(e, "voice")) {
                item.kind = SoundDesign::Kind::Voice;
                // A voice value that is not a string, such as true, speaks the file's own name:
                // "popups/0.mp3" says "popups 0".
                item.text = json_is_string(voice) ? fill(json_string_value(voice), number) : spokenName(file);
            } else if (json_t* melody = json_object_get(e, "melody")) {
                item.kind = SoundDesign::Kind::Melody;
                size_t i;
                json_t* n;
                json_array_foreach(melody, i, n) item.notes.push_back(json_number_value(n));
                // For a melody this is the length of all the notes together, not of each one.
                item.seconds = seconds ? json_number_value(seconds) : 4.0;
            } else {
                // A tone of its own: the pitch from the file's name, on a semitone of 220..880 Hz.
                json_t* tone = json_object_get(e, "tone");
                // The remainder 0 to 24 counts semitones above 220 Hz: 12 gives 440 and 24 gives
                // 880.
                item.frequency = json_is_number(tone) ? json_number_value(tone)
                                                      : 220.0 * std::pow(2.0, (hash(file) % 25) / 12.0);
                item.seconds = seconds ? json_number_value(seconds) : 0.25;
            }
            // Has to include every field that shapes the sound. One left out could change without
            // the cached file being made again.
            std::ostringstream recipe;
            recipe << "sound|" << static_cast<int>(item.kind) << '|' << item.text << '|' << item.frequency
                   << '|' << item.seconds;
            for (double n : item.notes)
                recipe << ',' << n;
            // The item is captured by value because the loop variable is gone when the job runs.
            // The scratch name derives from the job's own path, so parallel jobs do not share a
            // WAV.
            jobs.push_back(
                {file, recipe.str(), [item](const std::string& path, std::string& error, std::string&) {
                     return writeSound(item, path, path + ".scratch", error);
                 }});
        }
    }

    // Queues an unchanged copy, after looking into scene and particle files for the pictures they
    // need. The job is added even when such a file fails its check, which does no harm because
    // main stops on any error before running jobs. The whole text is the recipe, so any edit makes
    // the copy anew.
    void copy(const std::string& output, const fs::path& from) {
        auto text = readText(from);
        if (!text) return errors.push_back(from.string() + ": not found");
        if (output.ends_with(".csb")) scene(output, from, *text);
        if (output.ends_with(".plist")) particle(output, from, *text);
        jobs.push_back({output, "copy|" + *text,
                        [text = *text](const std::string& path, std::string& error, std::string&) {
                            return writeText(path, text, error);
                        }});
    }

    // A scene description: checked, and every picture it shows is drawn at its node's size.
    void scene(const std::string& output, const fs::path& from, const std::string& text) {
        std::string error;
        auto d = rt::parseSceneFile(text, error);
        if (!d) return errors.push_back(from.string() + ": " + error);
        std::map<std::string, rt::Size> sizes; // node path → size, for picture key frames
        std::function<void(const rt::NodeDescription&, const std::string&)> walk =
            [&](const rt::NodeDescription& n, const std::string& path) {
                rt::Size size = n.size.value_or(rt::Size{64, 64});
                sizes[path] = size;
                if (!n.picture.empty()) {
                    int width = static_cast<int>(std::lround(size.width));
                    int height = static_cast<int>(std::lround(size.height));
                    if (sizedByNode.erase(n.picture)) {
                        PictureLook& declared = pictures[n.picture];
                        declared.width = width, declared.height = height;
                        declared.labelAtBottom = !n.children.empty();
                    } else {
                        PictureLook item;
                        item.width = width, item.height = height;
                        item.label = labelWords(n.name.empty() ? n.picture : n.name);
                        item.labelAtBottom = !n.children.empty();
                        nodesShowing[n.picture].insert(item.label);
                        addPicture(n.picture, item);
                    }
                }
                for (const auto& c : n.children)
                    walk(c, path.empty() ? c.name : path + "/" + c.name);
            };
        walk(d->root, "");
        scenes.emplace(output, *d);
        for (const auto& a : d->animations)
            for (const auto& t : a.tracks)
                if (t.property == rt::TrackProperty::Picture)
                    for (const auto& k : t.keys) {
                        const auto& file = std::get<std::string>(k.value);
                        rt::Size size = sizes.count(t.node) ? sizes[t.node] : rt::Size{64, 64};
                        addPicture(file, {static_cast<int>(size.width), static_cast<int>(size.height),
                                          PictureLook::Shape::Rounded, std::nullopt, labelWords(file)});
                    }
    }

    // A particle file: checked, and its texture drawn as a soft white dot beside it.
    void particle(const std::string& output, const fs::path& from, const std::string& text) {
        std::string error;
        auto c = rt::parseParticleFile(text, error);
        if (!c) return errors.push_back(from.string() + ": " + error);
        if (c->texture.empty()) return;
        std::string dir = fs::path(output).parent_path().string();
        // The texture's name is relative to the particle file: "dot.png" named in "fx/smoke.plist"
        // is drawn as "fx/dot.png".
        std::string texture = dir.empty() ? c->texture : dir + "/" + c->texture;
        addPicture(texture, {32, 32, PictureLook::Shape::Ellipse, 0xffffffu, ""});
    }

    // With the error code passed in, a folder that cannot be opened gives an empty iteration, so
    // both scenes and files may be absent.
    void readSources() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(source / "scenes", ec))
            // "name.csb.json" is written as "name.csb"; other descriptions are templates for copies.
            if (e.path().extension() == ".json" && e.path().stem().extension() == ".csb")
                copy(e.path().stem().string(), e.path());
        fs::path files = source / "files";
        // Pack names are paths below files/ with forward slashes, so files/fx/a.plist becomes
        // fx/a.plist.
        for (const auto& e : fs::recursive_directory_iterator(files, ec))
            if (e.is_regular_file()) copy(fs::relative(e.path(), files).generic_string(), e.path());
    }

    // A picture that several nodes show is named after itself rather than after one of them.
    void nameSharedPictures() {
        for (auto& [file, item] : pictures)
            if (auto it = nodesShowing.find(file);
                it != nodesShowing.end() && it->second.size() > 1 && it->second.count(item.label))
                item.label = labelWords(file);
    }

    // Each label where nothing drawn above its picture covers it and no other label lies on it, in every
    // scene that shows it: the topmost pictures choose first, each the first place of its picture that is
    // clear (see labelBlockedBy). A label no place clears keeps its usual one; the checker reports it.
    void placeLabels() {
        struct Shown {
            size_t scene, sprite;
        };
        std::vector<std::vector<sceneLayout::Sprite>> layouts;
        std::map<std::string, std::vector<Shown>> showing;
        auto nested = [this](const std::string& file) -> const rt::SceneDescription* {
            auto it = scenes.find(file);
            return it == scenes.end() ? nullptr : &it->second;
        };
        for (const auto& [name, description] : scenes) {
            layouts.push_back(sceneLayout::layOut(description, nested));
            for (size_t i = 0; i < layouts.back().size(); ++i)
                showing[layouts.back()[i].picture].push_back({layouts.size() - 1, i});
        }
        std::vector<std::map<size_t, sceneLayout::Label>> placed(layouts.size()); // by scene: sprite → label
        auto inSprite = [](const sceneLayout::Sprite& sprite, const PictureLook& look, const rt::Rect& box) {
            // Picture pixels (top-left origin) into the sprite's own space.
            const float sx = sprite.size.width / static_cast<float>(look.width);
            const float sy = sprite.size.height / static_cast<float>(look.height);
            return sceneLayout::Label{look.label,
                                      {box.minX() * sx, (static_cast<float>(look.height) - box.maxY()) * sy,
                                       box.size.width * sx, box.size.height * sy}};
        };
        std::vector<Shown> order;
        for (size_t sc = 0; sc < layouts.size(); ++sc)
            for (size_t i = layouts[sc].size(); i-- > 0;)
                order.push_back({sc, i});
        std::set<std::string> done;
        for (const Shown& first : order) {
            const std::string& file = layouts[first.scene][first.sprite].picture;
            auto look = pictures.find(file);
            if (look == pictures.end() || look->second.label.empty() || !done.insert(file).second) continue;
            PictureLook& item = look->second;
            std::optional<LabelPlace> chosen;
            // A place the author gave is kept; otherwise the first clear one.
            const std::vector<LabelPlace> places =
                item.place ? std::vector<LabelPlace>{*item.place} : labelPlaces(item);
            for (LabelPlace place : places) {
                item.place = place;
                const std::optional<rt::Rect> box = labelBox(item, font);
                if (!box) continue;
                bool clear = true;
                for (const Shown& at : showing[file]) {
                    const auto& sprites = layouts[at.scene];
                    const auto& labels = placed[at.scene];
                    auto labelOf = [&labels](size_t k) -> const sceneLayout::Label* {
                        auto it = labels.find(k);
                        return it == labels.end() ? nullptr : &it->second;
                    };
                    if (sceneLayout::labelBlockedBy(sprites, at.sprite,
                                                    inSprite(sprites[at.sprite], item, *box), labelOf)
                            .by >= 0) {
                        clear = false;
                        break;
                    }
                }
                if (clear) {
                    chosen = place;
                    break;
                }
            }
            item.place = chosen.value_or(places.front());
            if (const std::optional<rt::Rect> box = labelBox(item, font))
                for (const Shown& at : showing[file])
                    placed[at.scene][at.sprite] = inSprite(layouts[at.scene][at.sprite], item, *box);
        }
    }

    void pictureJobs() {
        // labels.json: where each picture's label lies, for the checker.
        json_t* labels = json_object();
        for (auto& [file, item] : pictures) {
            std::ostringstream recipe;
            recipe << "picture|" << item.width << 'x' << item.height << '|' << static_cast<int>(item.shape)
                   << '|' << (item.color ? static_cast<long>(*item.color) : -1L) << '|' << item.label << '|'
                   << item.labelAtBottom << '|' << static_cast<int>(item.place.value_or(LabelPlace::Middle))
                   << '|' << font;
            jobs.push_back(
                {file, recipe.str(),
                 [item = item, font = font](const std::string& path, std::string& error, std::string& note) {
                     return writePicture(item, font, path, error, note);
                 }});
            if (const std::optional<rt::Rect> box = labelBox(item, font))
                json_object_set_new(labels, file.c_str(),
                                    json_pack("{s:[ffff], s:[ii], s:s}", "box", box->minX(), box->minY(),
                                              box->size.width, box->size.height, "size", item.width,
                                              item.height, "text", item.label.c_str()));
        }
        json_t* index = json_pack("{s:s, s:o}", "format", "lumora-labels/1", "pictures", labels);
        char* dumped = json_dumps(index, JSON_INDENT(2) | JSON_SORT_KEYS);
        std::string text = dumped ? std::string(dumped) + "\n" : std::string();
        std::free(dumped);
        json_decref(index);
        jobs.push_back({"labels.json", "labels|" + text,
                        [text](const std::string& path, std::string& error, std::string&) {
                            return writeText(path, text, error);
                        }});
    }
};

} // namespace

// Makes the pack once; 0 when every file is made or up to date. `made` hears each file made.
static int generate(const fs::path& source, const fs::path& out, const fs::path& cache,
                    const std::string& font, unsigned jobsWanted,
                    const std::function<void(const std::string&)>& made) {
    Pack pack;
    pack.source = source;
    pack.font = font;
    pack.readList();
    pack.readSources();
    pack.nameSharedPictures();
    pack.placeLabels();
    pack.pictureJobs();
    if (!pack.errors.empty()) {
        for (const auto& e : pack.errors)
            std::fprintf(stderr, "lumora-assets-gen: %s\n", e.c_str());
        return 1;
    }
    // Outputs named twice would race; the first declaration wins.
    std::vector<Job> jobs;
    std::map<std::string, bool> seen;
    for (auto& j : pack.jobs)
        if (!seen[j.output]) {
            seen[j.output] = true;
            jobs.push_back(std::move(j));
        }

    std::atomic<size_t> next{0};
    std::atomic<int> madeCount{0}, failed{0};
    std::mutex printing;
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& j = jobs[i];
            fs::path target = out / j.output, key = cache / (j.output + ".key");
            std::string recipe = std::string(kRecipeVersion) + "|" + j.recipe;
            std::error_code ec;
            if (fs::exists(target, ec) && readText(key) == recipe) continue;
            fs::create_directories(target.parent_path(), ec);
            fs::create_directories(key.parent_path(), ec);
            std::string error;
            std::string temp = target.string() + ".part";
            std::string note;
            if (j.make(temp, error, note) && (fs::rename(temp, target, ec), !ec) &&
                writeText(key.string(), recipe, error)) {
                ++madeCount;
                if (made) {
                    std::lock_guard lock(printing);
                    made(j.output);
                }
                if (!note.empty()) {
                    std::lock_guard lock(printing);
                    std::fprintf(stderr, "lumora-assets-gen: %s: %s\n", j.output.c_str(), note.c_str());
                }
            } else {
                fs::remove(temp, ec);
                ++failed;
                std::lock_guard lock(printing);
                std::fprintf(stderr, "lumora-assets-gen: %s: %s\n", j.output.c_str(),
                             error.empty() ? ec.message().c_str() : error.c_str());
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::min<size_t>(jobsWanted, jobs.size()); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    std::printf("lumora-assets-gen: %zu files in the pack, %d made, %zu up to date\n", jobs.size(),
                madeCount.load(), jobs.size() - madeCount - failed);
    return failed ? 1 : 0;
}

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    unsigned jobsWanted = std::max(2u, std::thread::hardware_concurrency());
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc)
            jobsWanted = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--font" && i + 1 < argc)
            font = argv[++i];
        else if (a == "--watch")
            watch = true;
        else
            positional.push_back(a);
    }
    if (positional.size() != 3) {
        std::fprintf(stderr,
                     "usage: lumora-assets-gen SOURCE OUT CACHE [--jobs N] [--font FILE] [--watch]\n");
        return 2;
    }
    const fs::path source = positional[0], out = positional[1], cache = positional[2];
    if (!watch) return generate(source, out, cache, font, jobsWanted, nullptr);

    std::string error;
    auto sources = rt::FolderWatcher::create(source.string(), error);
    if (!sources) {
        std::fprintf(stderr, "lumora-assets-gen: --watch: %s\n", error.c_str());
        return 2;
    }
    auto made = [](const std::string& file) { std::printf("made %s\n", file.c_str()); };
    generate(source, out, cache, font, jobsWanted, made);
    std::fflush(stdout);
    const pid_t parent = getppid();
    while (getppid() == parent) {
        if (!sources->wait(500) || sources->changes().empty()) continue;
        // An editor's save is often several writes: the pack is made once they have settled.
        while (sources->wait(100))
            sources->changes();
        generate(source, out, cache, font, jobsWanted, made);
        std::fflush(stdout);
        std::fflush(stderr);
    }
    return 0;
}
