#include "scene/SceneFile.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "scene/Button.h"
#include "scene/Node.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "scene/Timeline.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>

namespace rt {

// --- [SECTION] Parsing -------------------------------------------------------------------------------------

namespace {

constexpr int kMaxNesting = 64;      // node depth inside one file
constexpr int kMaxNestedFiles = 8;   // scene files inside scene files
constexpr int kMaxFrame = 1'000'000; // about four and a half hours at 60 fps

// Only the document returned by the parse is owned this way. What json_object_get and
// json_array_get return are borrowed pointers into it, so Parser never releases them, and they are
// valid only while the JsonPtr lives.
struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDeleter>;

// Each method checks one JSON shape and fills its out parameter. The small readers (number, vec2,
// scale, byte, integer) just return false and leave the wording to the caller; the larger ones
// record a message through fail. A missing field arrives as a null pointer, which jansson's type
// tests answer with false, so it is refused like a value of the wrong type.
class Parser {
public:
    std::string error;

    // Returns false in every case, so that callers can write "return fail(...)". The first message
    // stays: a later call can't replace it.
    bool fail(std::string what) {
        if (error.empty()) error = std::move(what);
        return false;
    }

    // Every number of a scene file ends up in a float (or narrower): one outside its range is refused.
    bool number(json_t* j, double& out) {
        if (!json_is_number(j)) return false;
        out = json_number_value(j);
        // The range check is what makes the later casts from double to float well defined. 1e39 is
        // a valid JSON number and a finite double, but it is too large for a float and is refused
        // here.
        return std::isfinite(out) && std::fabs(out) <= std::numeric_limits<float>::max();
    }

    bool vec2(json_t* j, Vec2& out) {
        double x, y;
        // The length must be exactly two, and out is written only after both numbers have passed,
        // so a failed read leaves it as it was.
        if (!json_is_array(j) || json_array_size(j) != 2 || !number(json_array_get(j, 0), x) ||
            !number(json_array_get(j, 1), y))
            return false;
        out = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }

    // A scale is one number (both axes) or [x, y].
    bool scale(json_t* j, Vec2& out) {
        double s;
        // A single number fills both axes: 2 becomes {2, 2}. Anything else has to pass as a pair,
        // so a lone number that is out of range fails in vec2 as well, not being an array.
        if (number(j, s)) {
            out = {static_cast<float>(s), static_cast<float>(s)};
            return true;
        }
        return vec2(j, out);
    }

    bool byte(json_t* j, uint8_t& out) {
        double v;
        // The range is tested before rounding, so the rounded result always fits a byte: 254.6
        // gives 255, while 255.2 is refused although it would round to 255.
        if (!number(j, v) || v < 0 || v > 255) return false;
        out = static_cast<uint8_t>(std::lround(v));
        return true;
    }

    bool integer(json_t* j, int& out, int lo, int hi) {
        double v;
        // Whole values pass however they are written, so 30 and 30.0 are both accepted and 30.5 is
        // not. Testing lo and hi on the double first keeps the cast to int in range.
        if (!number(j, v) || v != std::floor(v) || v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    }

    // Reads one node and, through itself, everything below it. `where` is the position used in
    // messages until the node's name is known. On failure `out` may be half filled; the false
    // return travels up to parseSceneFile, which drops the whole description.
    bool node(json_t* j, NodeDescription& out, const std::string& where, int depth) {
        // The root is at depth 0, so a node at depth 64 is still accepted and one at 65 is
        // refused. This bounds the recursion here and in the code that later walks the children.
        if (depth > kMaxNesting) return fail(where + ": nodes nested deeper than 64 levels");
        if (!json_is_object(j)) return fail(where + ": a node must be an object");
        std::string at = where;
        const char* key;
        json_t* v;
        // The name first, so that every later message can say which node it is about.
        if (json_t* name = json_object_get(j, "name")) {
            if (!json_is_string(name)) return fail(where + ": 'name' must be a string");
            out.name = json_string_value(name);
            // The slash separates the segments of a lookup path, so a name that contains one could
            // never match a single segment.
            if (out.name.find('/') != std::string::npos)
                return fail(where + ": node name '" + out.name + "' contains '/'");
            at = "node '" + out.name + "'";
        }
        // Every field is looked at, not just the known ones, so a misspelt field ends in the
        // unknown-field error and is not silently ignored. Optional values are set only when their
        // field is present, which is how the builder tells "not given" from a default.
        json_object_foreach(j, key, v) {
            std::string k = key;
            // Both lambdas work on the current k and v and return false on a mismatch, so a branch
            // can return their result directly.
            auto bad = [&](const char* expected) { return fail(at + ": '" + k + "' must be " + expected); };
            auto text = [&](std::string& dst) {
                if (!json_is_string(v)) return bad("a string");
                dst = json_string_value(v);
                return true;
            };
            if (k == "name") {
                continue;
            } else if (k == "kind") {
                std::string kind;
                if (!text(kind)) return false;
                static const std::pair<const char*, NodeKind> kKinds[] = {{"node", NodeKind::Node},
                                                                          {"sprite", NodeKind::Sprite},
                                                                          {"button", NodeKind::Button},
                                                                          {"particle", NodeKind::Particle},
                                                                          {"file", NodeKind::File}};
                auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                                       [&](const auto& p) { return kind == p.first; });
                if (it == std::end(kKinds))
                    return fail(at + ": unknown kind '" + kind + "' (node, sprite, button, particle, file)");
                out.kind = it->second;
            } else if (k == "picture") {
                if (!text(out.picture)) return false;
            } else if (k == "file") {
                if (!text(out.file)) return false;
            } else if (k == "particle") {
                if (!text(out.particle)) return false;
            } else if (k == "active") {
                if (!json_is_boolean(v)) return bad("true or false");
                out.active = json_is_true(v);
            } else if (k == "position" || k == "anchor") {
                Vec2 p;
                if (!vec2(v, p)) return bad("[x, y]");
                (k == "position" ? out.position : out.anchor) = p;
            } else if (k == "scale") {
                Vec2 s;
                if (!scale(v, s)) return bad("a number or [x, y]");
                out.scale = s;
            } else if (k == "size") {
                Vec2 s;
                if (!vec2(v, s) || s.x < 0 || s.y < 0) return bad("[width, height], not negative");
                out.size = Size{s.x, s.y};
            } else if (k == "rotation") {
                double r;
                if (!number(v, r)) return bad("a number (degrees)");
                out.rotation = static_cast<float>(r);
            } else if (k == "z" || k == "tag") {
                int z;
                if (!integer(v, z, -1'000'000, 1'000'000)) return bad("a whole number");
                (k == "z" ? out.zOrder : out.tag) = z;
            } else if (k == "visible") {
                if (!json_is_boolean(v)) return bad("true or false");
                out.visible = json_is_true(v);
            } else if (k == "opacity") {
                uint8_t o;
                if (!byte(v, o)) return bad("0 to 255");
                out.opacity = o;
            } else if (k == "color") {
                uint8_t r, g, b;
                if (!json_is_array(v) || json_array_size(v) != 3 || !byte(json_array_get(v, 0), r) ||
                    !byte(json_array_get(v, 1), g) || !byte(json_array_get(v, 2), b))
                    return bad("[r, g, b], each 0 to 255");
                out.color = Color3B{r, g, b};
            } else if (k == "children") {
                if (!json_is_array(v)) return bad("an array of nodes");
                size_t i;
                json_t* c;
                json_array_foreach(v, i, c) {
                    NodeDescription child;
                    // The child's position is built from its parent's label, for example "node
                    // 'bg', child 2" with the index counted from 0. It shows up in messages only
                    // until the child's own name replaces it.
                    if (!node(c, child, at + ", child " + std::to_string(i), depth + 1)) return false;
                    out.children.push_back(std::move(child));
                }
            } else if (k.starts_with("_")) {
                continue; // comments and editor notes
            } else {
                return fail(at + ": unknown field '" + k + "'");
            }
        }
        // These checks wait until the loop is over because fields may come in any order: 'kind'
        // can follow 'picture' or 'size', and a verdict inside the loop would depend on that
        // order.
        if ((out.kind == NodeKind::Sprite || out.kind == NodeKind::Button) && out.picture.empty() &&
            !out.size)
            return fail(at + ": a " + std::string(out.kind == NodeKind::Sprite ? "sprite" : "button") +
                        " needs a 'picture' or a 'size'");
        if (out.kind == NodeKind::File && out.file.empty()) return fail(at + ": kind 'file' needs 'file'");
        if (out.kind == NodeKind::Particle && out.particle.empty())
            return fail(at + ": kind 'particle' needs 'particle'");
        return true;
    }

    // Reads one key frame. The type stored in the variant follows from the property: Vec2 for
    // position and scale, float for rotation and opacity, bool for visible, string for picture.
    // Code that reads a key has to pick the alternative by the track's property.
    bool key(json_t* j, TrackProperty property, KeyFrame& out, const std::string& at) {
        // [frame, value] or [frame, value, "ease"]
        size_t n = json_array_size(j);
        // json_array_size gives 0 for anything that is not an array, so computing n before the
        // type test is harmless, and the frame is read only once the length is known to be 2 or 3.
        if (!json_is_array(j) || n < 2 || n > 3 || !integer(json_array_get(j, 0), out.frame, 0, kMaxFrame))
            return fail(at + ": a key frame is [frame, value] or [frame, value, ease], frame 0 to 1000000");
        json_t* v = json_array_get(j, 1);
        switch (property) {
        case TrackProperty::Position: {
            Vec2 p;
            if (!vec2(v, p)) return fail(at + ": a position key needs [x, y]");
            out.value = p;
            break;
        }
        case TrackProperty::Scale: {
            Vec2 s;
            if (!scale(v, s)) return fail(at + ": a scale key needs a number or [x, y]");
            out.value = s;
            break;
        }
        case TrackProperty::Rotation: {
            double r;
            if (!number(v, r)) return fail(at + ": a rotation key needs a number");
            out.value = static_cast<float>(r);
            break;
        }
        case TrackProperty::Opacity: {
            uint8_t o;
            if (!byte(v, o)) return fail(at + ": an opacity key needs 0 to 255");
            // Opacity is checked and rounded as a byte but kept as a float, the same alternative
            // that rotation uses.
            out.value = static_cast<float>(o);
            break;
        }
        case TrackProperty::Visible:
            if (!json_is_boolean(v)) return fail(at + ": a visible key needs true or false");
            out.value = json_is_true(v);
            break;
        case TrackProperty::Picture:
            if (!json_is_string(v)) return fail(at + ": a picture key needs a file name");
            out.value = std::string(json_string_value(v));
            break;
        }
        if (n == 3) {
            json_t* e = json_array_get(j, 2);
            static const std::pair<const char*, Ease> kEases[] = {{"linear", Ease::Linear},
                                                                  {"step", Ease::Step},
                                                                  {"in", Ease::In},
                                                                  {"out", Ease::Out},
                                                                  {"inOut", Ease::InOut}};
            auto it = std::find_if(std::begin(kEases), std::end(kEases), [&](const auto& p) {
                // The type test has to come first: json_string_value returns null for a
                // non-string, and a string_view must not be built from null.
                return json_is_string(e) && std::string_view(json_string_value(e)) == p.first;
            });
            if (it == std::end(kEases)) return fail(at + ": ease must be linear, step, in, out or inOut");
            out.ease = it->second;
        }
        // A flag or a file name has no values in between, so these tracks step whatever ease was
        // written. The written ease must still be one of the known names, since it was checked
        // above.
        if (property == TrackProperty::Visible || property == TrackProperty::Picture) out.ease = Ease::Step;
        return true;
    }

    // Reads one track: the path of the node it moves, the single property it animates and the keys
    // for it. The property is recognised by which field is present, and a track without 'node'
    // gets the empty path.
    bool track(json_t* j, Track& out, const std::string& where) {
        if (!json_is_object(j)) return fail(where + ": a track must be an object");
        json_t* node = json_object_get(j, "node");
        if (node && !json_is_string(node)) return fail(where + ": 'node' must be a path");
        out.node = node ? json_string_value(node) : "";
        std::string at = where + " (node '" + out.node + "')";
        static const std::pair<const char*, TrackProperty> kProperties[] = {
            {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
            {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
            {"visible", TrackProperty::Visible},   {"picture", TrackProperty::Picture}};
        json_t* keys = nullptr;
        int found = 0;
        for (const auto& [name, property] : kProperties)
            if (json_t* k = json_object_get(j, name)) {
                out.property = property;
                keys = k;
                ++found;
            }
        // Counting the matches catches both mistakes at once: 0 means no property was named, 2 or
        // more that the track is ambiguous. After this check `keys` is not null.
        if (found != 1)
            return fail(at + ": a track animates exactly one of position, scale, rotation, opacity, visible, "
                             "picture");
        if (!json_is_array(keys) || json_array_size(keys) == 0)
            return fail(at + ": key frames must be a non-empty array");
        size_t i;
        json_t* k;
        json_array_foreach(keys, i, k) {
            KeyFrame key;
            if (!this->key(k, out.property, key, at)) return false;
            // Strictly increasing, so two keys on the same frame are refused too. Keys at 0, 10,
            // 10 fail at the third.
            if (!out.keys.empty() && key.frame <= out.keys.back().frame)
                return fail(at + ": key frames must be in increasing frame order");
            out.keys.push_back(std::move(key));
        }
        return true;
    }

    // Reads one animation. `defaultStart` is the frame right after the previous animation, used
    // when the file gives no 'start'.
    bool animation(json_t* j, AnimationDescription& out, int defaultStart, const std::string& where) {
        if (!json_is_object(j)) return fail(where + ": an animation must be an object");
        json_t* name = json_object_get(j, "name");
        if (!json_is_string(name)) return fail(where + ": an animation needs a 'name'");
        out.name = json_string_value(name);
        std::string at = "animation '" + out.name + "'";
        if (!integer(json_object_get(j, "length"), out.length, 0, kMaxFrame))
            return fail(at + ": 'length' must be a whole number of frames, 0 to 1000000");
        out.start = defaultStart;
        if (json_t* start = json_object_get(j, "start"))
            if (!integer(start, out.start, 0, kMaxFrame))
                return fail(at + ": 'start' must be a frame, 0 to 1000000");
        json_t* tracks = json_object_get(j, "tracks");
        if (tracks && !json_is_array(tracks)) return fail(at + ": 'tracks' must be an array");
        size_t i;
        json_t* t;
        // With no 'tracks' field the pointer is null, its array size counts as 0 and the loop does
        // not run, so an animation without tracks is valid.
        json_array_foreach(tracks, i, t) {
            Track track;
            if (!this->track(t, track, at + ", track " + std::to_string(i))) return false;
            // track() has refused empty key lists and unsorted keys, so back() exists and holds
            // the highest frame. A key exactly on `length` is allowed.
            if (track.keys.back().frame > out.length)
                return fail(at + ": a key frame lies after the animation's length");
            out.tracks.push_back(std::move(track));
        }
        return true;
    }

    // Checks the format marker before anything else, so a file of another kind is refused for that
    // reason and not for some field further in. Without 'fps' the description keeps its default.
    bool scene(json_t* j, SceneDescription& out) {
        if (!json_is_object(j)) return fail("the file must hold one JSON object");
        if (json_t* format = json_object_get(j, "format");
            !json_is_string(format) || std::string_view(json_string_value(format)) != "lumora-scene/1")
            return fail("'format' must be \"lumora-scene/1\"");
        if (json_t* fps = json_object_get(j, "fps")) {
            if (!number(fps, out.fps) || out.fps < 1 || out.fps > 1000)
                return fail("'fps' must be 1 to 1000");
        }
        json_t* root = json_object_get(j, "root");
        if (!root) return fail("no 'root' node");
        if (!node(root, out.root, "root", 0)) return false;
        json_t* anims = json_object_get(j, "animations");
        if (anims && !json_is_array(anims)) return fail("'animations' must be an array");
        size_t i;
        json_t* a;
        int next = 0;
        json_array_foreach(anims, i, a) {
            AnimationDescription anim;
            if (!animation(a, anim, next, "animation " + std::to_string(i))) return false;
            // Names must be unique within a file. This compares against the animations read so
            // far, so the second of two equal names is the one that fails.
            for (const auto& other : out.animations)
                if (other.name == anim.name) return fail("animation '" + anim.name + "' is defined twice");
            // Both end frames belong to an animation, hence the extra 1: start 0 and length 30
            // cover frames 0 to 30, and the next one defaults to 31. The sum is at most 2,000,001,
            // well inside an int, and is then capped so that the default stays a legal start.
            next = std::min(anim.start + anim.length + 1, kMaxFrame);
            out.animations.push_back(std::move(anim));
        }
        return true;
    }
};

// Lists parents before their children. An unnamed node gets no path of its own but its children
// are still visited under the outer prefix: "next" inside an unnamed node inside "bg" is listed as
// "bg/next". The lookup can resolve that because each segment is searched at any depth.
void collectPaths(const NodeDescription& node, const std::string& prefix, std::vector<std::string>& out) {
    for (const auto& c : node.children) {
        std::string path = prefix.empty() ? c.name : prefix + "/" + c.name;
        if (!c.name.empty()) out.push_back(path);
        collectPaths(c, c.name.empty() ? prefix : path, out);
    }
}

} // namespace

std::optional<SceneDescription> parseSceneFile(std::string_view text, std::string& error) {
    json_error_t jerr;
    // The length is passed along, so the text needs no terminating zero. Rejecting duplicates
    // makes a repeated key in one object a parse error; without the flag the later value would
    // silently win.
    JsonPtr json(json_loadb(text.data(), text.size(), JSON_REJECT_DUPLICATES, &jerr));
    if (!json) {
        error = "line " + std::to_string(jerr.line) + ": " + jerr.text;
        return std::nullopt;
    }
    Parser parser;
    SceneDescription out;
    if (!parser.scene(json.get(), out)) {
        error = parser.error;
        return std::nullopt;
    }
    return out;
}

// The root's own name is not listed, as paths start below it. Two nodes with the same path give
// the same entry twice.
std::vector<std::string> nodePaths(const NodeDescription& root) {
    std::vector<std::string> out;
    collectPaths(root, "", out);
    return out;
}

// --- [SECTION] Building the tree ---------------------------------------------------------------------------

namespace {

// The game loads each scene file twice (tree, then timeline) and often again on the next visit: parsed
// descriptions are kept for a few files, and reused while the file's text is unchanged.
struct CachedDescription {
    std::string file, text;
    std::shared_ptr<const SceneDescription> description;
};
constexpr size_t kCachedFiles = 16;
std::vector<CachedDescription>& descriptionCache() {
    static std::vector<CachedDescription> cache;
    return cache;
}

bool& keepLastGood() {
    static bool keep = false;
    return keep;
}

// The description of `file`, or null after logging what is wrong (`standsIn` ends the log line). A bad
// file is reported once for as long as its text stays the same.
std::shared_ptr<const SceneDescription> readDescription(const std::string& file, const char* standsIn) {
    auto text = FileUtils::instance().getStringFromFile(file);
    if (!text) {
        log("%s: scene file not found; %s", file.c_str(), standsIn);
        return nullptr;
    }
    auto& cache = descriptionCache();
    // The file has been read again by now; a hit saves only the parsing. Name and full text must
    // both match, so an edited file misses. A hit may hold a null description, which is returned
    // without logging again.
    for (size_t i = 0; i < cache.size(); ++i)
        if (cache[i].file == file && cache[i].text == *text) {
            std::rotate(cache.begin(), cache.begin() + i, cache.begin() + i + 1); // most recent first
            return cache.front().description;
        }
    std::string error;
    auto parsed = parseSceneFile(*text, error);
    if (!parsed && keepLastGood()) {
        // While the pack is being edited, a file broken on the way keeps what it last was.
        for (const CachedDescription& c : cache)
            if (c.file == file && c.description) return c.description;
    }
    if (!parsed) log("%s: %s; %s", file.c_str(), error.c_str(), standsIn);
    auto description = parsed ? std::make_shared<const SceneDescription>(std::move(*parsed)) : nullptr;
    // Drops the entry for the earlier text, so a file has at most one entry. The new one goes in
    // front even when its description is null, which is what keeps a bad file from being reported
    // on each load.
    std::erase_if(cache, [&](const CachedDescription& c) { return c.file == file; });
    cache.insert(cache.begin(), {file, std::move(*text), description});
    // Hits and inserts both move to the front, so the last entry is the least recently used.
    // Descriptions are shared pointers, so one still held elsewhere outlives its eviction.
    if (cache.size() > kCachedFiles) cache.pop_back();
    return description;
}

// Holds the state of one load. The calls go round in a circle: loadFile reads a description, build
// makes its root, make creates the nodes and calls loadFile for each nested file.
struct Builder {
    std::vector<std::string> fileStack; // nested files being built, to refuse cycles

    std::unique_ptr<Node> loadFile(const std::string& file) {
        // Both conditions imply a non-empty stack, so back() in the log line is valid. With a
        // limit of 8, the eighth nested level is built and the ninth becomes an empty node. Mutual
        // inclusion is caught as well: a, b, then a again finds a on the stack.
        if (std::find(fileStack.begin(), fileStack.end(), file) != fileStack.end() ||
            fileStack.size() >= kMaxNestedFiles) {
            log("%s: nested scene file '%s' includes itself or nests too deep; an empty node stands in",
                fileStack.back().c_str(), file.c_str());
            auto empty = Node::create();
            // The empty node still carries the file name, so a lookup by that name finds it as it
            // would the real root.
            empty->setSourceFile(file);
            return empty;
        }
        auto description = readDescription(file, "an empty node stands in");
        if (!description) {
            auto empty = Node::create();
            empty->setSourceFile(file);
            return empty;
        }
        return build(*description, file);
    }

    std::unique_ptr<Node> build(const SceneDescription& d, const std::string& file) {
        // The file is on the stack only while its own tree is being made. Two siblings can
        // therefore include the same file; only a file inside itself is refused.
        fileStack.push_back(file);
        auto root = make(d.root);
        root->setSourceFile(file);
        fileStack.pop_back();
        return root;
    }

    // Creates the node for its kind first, then applies the values the description sets, then adds
    // the children. For a nested file the node is that file's finished root, so the values given
    // here override the root's own and the children join those it already has.
    std::unique_ptr<Node> make(const NodeDescription& d) {
        std::unique_ptr<Node> node;
        switch (d.kind) {
        case NodeKind::Node:
            node = Node::create();
            break;
        case NodeKind::Sprite:
        case NodeKind::Button: {
            std::unique_ptr<Sprite> sprite;
            if (d.kind == NodeKind::Button)
                sprite = d.picture.empty() ? std::make_unique<Button>() : Button::create(d.picture);
            else
                sprite = d.picture.empty() ? Sprite::create() : Sprite::create(d.picture);
            // The size stands in for a picture that is absent, so hit tests still work.
            if (d.size && !sprite->getTexture()) sprite->setContentSize(*d.size);
            node = std::move(sprite);
            break;
        }
        case NodeKind::Particle: {
            auto particles = ParticleSystem::create(d.particle);
            if (!d.active) particles->stop();
            node = std::move(particles);
            break;
        }
        case NodeKind::File:
            node = loadFile(d.file);
            break;
        }
        // A nested file included without a name keeps the name its own root has. Other kinds take
        // the name as it is, even when empty.
        if (!d.name.empty() || d.kind != NodeKind::File) node->setName(d.name);
        // Sprites and buttons are left out because the switch has already decided about their
        // size: with a texture loaded, the described size is not applied.
        if (d.kind != NodeKind::Sprite && d.kind != NodeKind::Button && d.size) node->setContentSize(*d.size);
        if (d.position) node->setPosition(*d.position);
        if (d.anchor) node->setAnchorPoint(*d.anchor);
        if (d.scale) node->setScale(d.scale->x, d.scale->y);
        if (d.rotation) node->setRotation(*d.rotation);
        if (d.tag) node->setTag(*d.tag);
        if (d.visible) node->setVisible(*d.visible);
        if (d.opacity) node->setOpacity(*d.opacity);
        if (d.color) node->setColor(*d.color);
        // The z order is passed by the parent when it adds the child. For a nested file it is
        // therefore the including node's 'z' that counts, not the one on the nested root.
        for (const auto& c : d.children)
            node->addChild(make(c), c.zOrder.value_or(0));
        return node;
    }
};

bool matches(const Node& node, std::string_view segment) {
    return node.getName() == segment || (!node.getSourceFile().empty() && node.getSourceFile() == segment);
}

// Searches level by level through a queue and tests each child as its parent is taken out, so a
// shallower match is found before any deeper one. `from` itself is never a match.
Node* findBelow(Node* from, std::string_view segment) {
    std::deque<Node*> pending{from};
    while (!pending.empty()) {
        Node* n = pending.front();
        pending.pop_front();
        for (const auto& c : n->getChildren()) {
            if (matches(*c, segment)) return c.get();
            pending.push_back(c.get());
        }
    }
    return nullptr;
}

// Empty segments are dropped, so "a//b/" gives a and b, and "/" gives nothing. The views point
// into the caller's text and must not outlive it.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view s = path.substr(0, slash);
        if (!s.empty()) out.push_back(s);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// Climbs from the node itself to the nearest one that was the root of a loaded file, which is the
// file a log line should name. "scene" is the fallback when no node on the way up carries a file
// name.
std::string fileOf(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->getSourceFile().empty()) return n->getSourceFile();
    return "scene";
}

} // namespace

std::unique_ptr<Node> SceneFile::load(std::string_view view) {
    const std::string file(view);
    Builder builder;
    return builder.loadFile(file);
}

// The name also goes on the stack of nested files, so a description that includes `file` again
// gets an empty node there.
std::unique_ptr<Node> SceneFile::instantiate(const SceneDescription& description, const std::string& file) {
    Builder builder;
    return builder.build(description, file);
}

void SceneFile::setKeepLastGood(bool keep) {
    keepLastGood() = keep;
}

std::unique_ptr<Timeline> SceneFile::loadTimeline(std::string_view view) {
    const std::string file(view);
    // Reads through the same cache as the tree, so loading both from unchanged text normally
    // parses once. The description is null for a bad file.
    return std::make_unique<Timeline>(file, readDescription(file, "its timeline has no animations"));
}

Node* SceneFile::find(Node* from, std::string_view path) {
    if (!from) return nullptr;
    Node* at = from;
    // Each segment commits to its first match, with no going back: for "a/b", if the first a has
    // no b below it, the result is null even when another a has one. An empty path gives `from`
    // itself.
    for (std::string_view s : segments(path)) {
        at = findBelow(at, s);
        if (!at) return nullptr;
    }
    return at;
}

Node* SceneFile::addStandIn(Node* from, std::string_view path, std::unique_ptr<Node> standIn) {
    auto parts = segments(path);
    if (!from || parts.empty()) {
        // Nowhere to hang it: it lives, hidden and detached, until the process ends.
        static Node* orphans = new Node();
        log("scene: node '%.*s' asked for without a tree to look in; an empty node stands in",
            static_cast<int>(path.size()), path.data());
        return orphans->addChild(std::move(standIn));
    }
    // Walk the part of the path that exists; the rest is made of hidden stand-ins, so the next lookup of
    // the same path finds them and says nothing more.
    Node* at = from;
    size_t i = 0;
    // Uses the same search as find, so it stops at the very segment where the lookup failed, and i
    // is the index of the first missing part.
    for (; i < parts.size(); ++i) {
        Node* next = findBelow(at, parts[i]);
        if (!next) break;
        at = next;
    }
    // Taken from the deepest node that was found, so a name missing inside a nested file is blamed
    // on that file and not on the outer one.
    std::string file = fileOf(at);
    if (i == parts.size()) {
        // The node exists but is of another kind than the code expects.
        log("%s: node '%.*s' is not of the kind the code expects; an empty node stands in", file.c_str(),
            static_cast<int>(path.size()), path.data());
        standIn->setVisible(false);
        return at->addChild(std::move(standIn), 0, std::string(parts.back()));
    }
    log("%s: node '%.*s' not found; an empty node stands in", file.c_str(), static_cast<int>(path.size()),
        path.data());
    for (; i + 1 < parts.size(); ++i) {
        auto gap = Node::create();
        gap->setVisible(false);
        at = at->addChild(std::move(gap), 0, std::string(parts[i]));
    }
    standIn->setVisible(false);
    return at->addChild(std::move(standIn), 0, std::string(parts.back()));
}

} // namespace rt
