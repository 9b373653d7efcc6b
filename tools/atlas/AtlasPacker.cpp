/*
 * Gathers the small PNGs of a folder in memory, gives each a place on a page, and only then draws
 * and writes the pages one after another, with the index last. Placement reserves a picture's size
 * plus the border on both sides, and blit later fills exactly that rectangle, so the two must use
 * the same border. Page and position travel in each Picture from placement to drawing. The index
 * is written only once every page has been.
 */
#include "AtlasPacker.h"

#include "render/Image.h"

#include <jansson.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace atlas {

namespace {

namespace fs = std::filesystem;

struct Picture {
    std::string name;
    rt::Image image;
    int page = 0, x = 0, y = 0; // top-left corner of the picture itself (inside its border)
};

// Alpha is the fourth byte of a pixel, so the scan starts at 3 and steps by 4; the first value
// other than 255 settles it.
bool opaque(const rt::Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

// Copies the picture onto the page at (x, y) and repeats its edge pixels `border` pixels outwards.
void blit(std::vector<uint8_t>& page, int pageWidth, const Picture& p, int border) {
    int w = p.image.width + 2 * border, h = p.image.height + 2 * border;
    std::vector<uint8_t> framed =
        rt::withRepeatedEdges(p.image.rgba.data(), p.image.width, p.image.height, border);
    // p.x and p.y are the picture's own corner, so the copy starts `border` pixels further left
    // and up: with border 2 and the corner at (2, 2) it begins at the page's (0, 0).
    for (int y = 0; y < h; ++y)
        std::memcpy(&page[(static_cast<size_t>(p.y - border + y) * pageWidth + (p.x - border)) * 4],
                    &framed[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4);
}

} // namespace

bool packFolder(const std::string& dir, const Options& options, Result& result, std::string& error) {
    result = {};
    fs::path root(dir);
    std::error_code ec;
    // Removed before the listing, so that old pages are not gathered as pictures; a folder with
    // nothing to pack then ends up with no atlas.
    fs::remove_all(root / "atlas", ec);
    fs::remove(root / "atlas.json", ec);

    std::vector<Picture> pictures;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png") continue;
        Picture p;
        p.name = it->path().lexically_relative(root).generic_string();
        std::string why;
        if (!rt::readPng(it->path().string(), p.image, why)) continue; // left for the pack checker to tell
        if (p.image.width > options.maxSide || p.image.height > options.maxSide) continue;
        pictures.push_back(std::move(p));
    }
    if (ec) {
        error = "cannot list " + dir + ": " + ec.message();
        return false;
    }
    // Tallest first, then by name, so that shelves waste little and the result is the same every time.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        if (a.image.height != b.image.height) return a.image.height > b.image.height;
        return a.name < b.name;
    });

    // Shelves: left to right, a new shelf under the tallest of the last, a new page when one is full.
    int b = options.border, page = 0, x = 0, y = 0, shelf = 0;
    std::vector<int> pageHeights(1, 0);
    for (Picture& p : pictures) {
        // With border 2, a 100 x 300 picture takes 104 x 304 and gets its corner at (2, 2); a 50 x
        // 200 one after it gets (106, 2). A bordered picture must fit an empty page: by default at
        // most 512 + 4 against 2048.
        int w = p.image.width + 2 * b, h = p.image.height + 2 * b;
        if (x + w > options.pageSize) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + h > options.pageSize) {
            ++page;
            pageHeights.push_back(0);
            x = y = shelf = 0;
        }
        p.page = page;
        p.x = x + b;
        p.y = y + b;
        x += w;
        shelf = std::max(shelf, h);
        pageHeights[page] = std::max(pageHeights[page], y + h);
    }
    if (pictures.empty()) return true;

    fs::create_directories(root / "atlas", ec);
    json_t* pages = json_array();
    bool ok = true;
    for (int n = 0; n <= page && ok; ++n) {
        int width = options.pageSize, height = pageHeights[n];
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
        json_t* placed = json_object();
        for (const Picture& p : pictures) {
            if (p.page != n) continue;
            blit(rgba, width, p, b);
            json_object_set_new(
                placed, p.name.c_str(),
                json_pack("[iiiii]", p.x, p.y, p.image.width, p.image.height, opaque(p.image)));
        }
        std::string file = "atlas/page" + std::to_string(n) + ".png";
        if (std::string why = rt::writePng((root / file).string(), width, height, rgba.data(), false);
            !why.empty()) {
            ok = false;
            error = why;
        }
        // json_pack's "o" and the _new call take over the references, so this runs for a failed
        // page too: the one json_decref of the index then frees everything.
        json_array_append_new(pages, json_pack("{s:s, s:o}", "file", file.c_str(), "pictures", placed));
    }
    json_t* index = json_pack("{s:o}", "pages", pages);
    if (ok && json_dump_file(index, (root / "atlas.json").c_str(), JSON_INDENT(1) | JSON_SORT_KEYS) != 0) {
        ok = false;
        error = "cannot write " + (root / "atlas.json").string();
    }
    json_decref(index);
    if (ok) result = {static_cast<int>(pictures.size()), page + 1};
    return ok;
}

} // namespace atlas
