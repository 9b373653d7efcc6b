/*
 * Finds pictures by file name, shares one Texture per name, and puts off decoding and uploading
 * until pixels are wanted. Data moves one way: the bytes in png_ become pixels in rgba_ through
 * decode(), then go to a GL texture of the picture's own in glName() or to a rectangle of a shared
 * page in settle(), and the earlier form is freed. The drawing calls run settle() first, because
 * it decides whether page_ is set. TextureCache::get() tries its map, then the atlas index, then
 * the picture's own file.
 */
#include "render/TextureCache.h"

#include "core/Log.h"
#include "platform/FileUtils.h"
#include "platform/PngCheck.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/OpaqueArea.h"
#include "render/Renderer.h"
#include "render/Serial.h"

#include <jansson.h>

#include <algorithm>

namespace rt {

Texture::Texture(std::string file_, std::string fullPath_, int width, int height, std::string png,
                 bool mayShare)
    : file(std::move(file_)), fullPath(std::move(fullPath_)),
      size(static_cast<float>(width), static_cast<float>(height)), serial(newRenderSerial()), width_(width),
      height_(height), png_(std::move(png)), mayShare_(mayShare) {}

// Starts from pixels instead of file bytes, so decoded_ is true at once and decode() has nothing
// to do. Empty pixels are allowed (a blank page) and count as not opaque.
Texture::Texture(std::string file_, int width, int height, std::vector<uint8_t> rgba)
    : file(std::move(file_)), size(static_cast<float>(width), static_cast<float>(height)),
      serial(newRenderSerial()), width_(width), height_(height), rgba_(std::move(rgba)), decoded_(true) {
    measureOpacity();
}

namespace {

// The largest side a picture may have here: the fixed cap, and the GL context's limit once there is one.
int pictureSideLimit() {
    int gl = Renderer::instance().maxTextureSide();
    return gl > 0 ? std::min(gl, kMaxPictureSide) : kMaxPictureSide;
}

} // namespace

void Texture::decode() {
    if (decoded_) return;
    // Set before the attempt, so a picture that fails is neither tried nor logged again; its empty
    // rgba_ is what tells later callers of the failure.
    decoded_ = true;
    Image image;
    std::string why = pictureSizeProblem(width_, height_, pictureSideLimit()); // a context made since loading
    bool ok = why.empty() && decodePng(png_, image, why);
    png_ = {};
    if (!ok) {
        log("%s: picture cannot be decoded as PNG (%s); nothing is drawn in its place", file.c_str(),
            why.c_str());
        return;
    }
    premultiplyAlpha(image);
    rgba_ = std::move(image.rgba);
    measureOpacity();
}

void Texture::measureOpacity() {
    // Alpha is the fourth byte of a pixel, so a 2 x 1 picture is checked at indexes 3 and 7. The
    // loop ends at the first value below 255.
    opaque_ = !rgba_.empty();
    for (size_t i = 3; i < rgba_.size() && opaque_; i += 4)
        opaque_ = rgba_[i] == 255;
    opaqueArea_ = rt::opaqueArea(rgba_.data(), width_ * 4, width_, height_);
    // regionAreas_ gets one entry per region, an empty one for a region outside the page, so that
    // index k means the same picture in both lists.
    regionAreas_.clear();
    for (const Rect& r : regions_) {
        auto x = static_cast<int>(r.minX()), y = static_cast<int>(r.minY());
        auto w = static_cast<int>(r.size.width), h = static_cast<int>(r.size.height);
        bool inside =
            !rgba_.empty() && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width_ && y + h <= height_;
        // The region is measured in place: its first pixel is found in the page and the page's row
        // length is kept as the stride. On a page 256 wide, a region at (10, 2) starts at byte (2
        // * 256 + 10) * 4 = 2088, with rows 1024 bytes apart.
        regionAreas_.push_back(
            inside
                ? rt::opaqueArea(rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4, width_ * 4, w, h)
                : std::vector<Rect>{});
    }
}

bool Texture::isOpaque() {
    // A region of the pack's atlas keeps the opacity it was constructed with, so asking does not
    // decode its page. A picture on a runtime page was measured before it moved there.
    if (!page_) decode();
    return opaque_;
}

const std::vector<Rect>& Texture::opaqueArea() {
    // A picture on a runtime page measured itself in settle(), before its pixels were dropped;
    // decode() then returns at once and the stored rectangles are still valid.
    if (!page_ || onRuntimePage_) {
        decode();
        return opaqueArea_;
    }
    // A region of a page of the pack's atlas: the page measured it.
    page_->decode();
    // The region is found by exact comparison, which works because its rectangle and the page's
    // list come from the same index entry. The second bound covers a page that was not measured,
    // for instance because it could not be decoded.
    for (size_t k = 0; k < page_->regions_.size() && k < page_->regionAreas_.size(); ++k)
        if (page_->regions_[k] == Rect{origin_, size}) return page_->regionAreas_[k];
    static const std::vector<Rect> none;
    return none;
}

void Texture::setRegions(std::vector<Rect> regions) {
    // get() passes the same list for each picture of a page; the first one stays and later calls
    // change nothing.
    if (!regions_.empty()) return;
    regions_ = std::move(regions);
    // If the page is already decoded, decode() will not run again to measure the regions, so it is
    // done here.
    if (!rgba_.empty()) measureOpacity();
}

Texture::~Texture() {
    if (name_ && Renderer::instance().hasContext()) glDeleteTextures(1, &name_);
}

// A region has no bytes or pixels of its own, so code that may meet one must test page_ before
// calling decode(). Members are initialised in the order they are declared, which is why fullPath
// can still read `page` before page_ takes it over.
Texture::Texture(std::string file_, std::shared_ptr<Texture> page, Rect pixels, bool opaque)
    : file(std::move(file_)), fullPath(page->fullPath), size(pixels.size), serial(newRenderSerial()),
      width_(static_cast<int>(pixels.size.width)), height_(static_cast<int>(pixels.size.height)),
      opaque_(opaque), page_(std::move(page)), origin_(pixels.origin) {}

void Texture::settle() {
    // Without a ready renderer settled_ stays false, so the decision is left to a later call.
    if (!mayShare_ || settled_ || !Renderer::instance().isReady()) return;
    // From here the choice is final: a picture that gets no place keeps its pixels, and glName()
    // uploads them to a texture of its own.
    settled_ = true;
    decode();
    if (rgba_.empty()) return;
    RuntimeAtlas::Place place = TextureCache::instance().runtimeAtlas().place(width_, height_, rgba_.data());
    if (!place.page) return;
    page_ = std::move(place.page);
    origin_ = place.origin;
    onRuntimePage_ = true;
    rgba_.clear();
    rgba_.shrink_to_fit();
}

Vec2 Texture::texCoord(float x, float y) {
    // Must come before page_ is read. Otherwise the coordinates could be those of a separate
    // texture while glName() goes on to bind a page. For a picture at (100, 20) on a 256 x 256
    // page, the point (8, 4) gives 108 / 256 = 0.421875 and 24 / 256 = 0.09375.
    settle();
    if (!page_) return {x / size.width, y / size.height};
    return {(origin_.x + x) / page_->size.width, (origin_.y + y) / page_->size.height};
}

void Texture::setNearest(bool nearest) {
    // The filter belongs to the GL texture, so pictures of one page share it and the page keeps
    // track of its state.
    if (page_) return page_->setNearest(nearest);
    if (nearest == nearest_) return;
    nearest_ = nearest;
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

unsigned Texture::glName() {
    settle();
    if (page_) return page_->glName();
    if (name_ || !Renderer::instance().isReady()) return name_;
    decode();
    // Empty pixels mean a failed decode, except on a blank page, which still needs its storage
    // allocated.
    if (rgba_.empty() && !blankPage_) return 0;
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamp works for any size in GLES2 (repeat needs powers of two).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A page of the runtime atlas starts empty: its pictures are written as they are placed.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 blankPage_ ? nullptr : rgba_.data());
    // The pixels cannot be had back from here: png_ is gone and decoded_ stays true. The opacity
    // results were stored earlier and outlive them.
    rgba_.clear();
    rgba_.shrink_to_fit();
    return name_;
}

std::shared_ptr<Texture> Texture::makePage(int side) {
    std::shared_ptr<Texture> page(new Texture("(runtime atlas page)", side, side, {}));
    page->blankPage_ = true;
    return page;
}

void Texture::writePixels(Vec2 at, const std::vector<uint8_t>& rgba, int width, int height) {
    if (!glName()) return;
    // glName() binds the texture only when it creates it, so an existing page has to be bound
    // here.
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<int>(at.x), static_cast<int>(at.y), width, height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba.data());
    ++revision_;
}

bool Texture::replace(std::string png, std::string& error) {
    if (page_ && !onRuntimePage_) {
        error = "it is drawn from an atlas page";
        return false;
    }
    // Decoding goes into a local image, and the members change only after both checks have passed,
    // so a refusal leaves the picture as it was.
    Image image;
    if (!decodePng(png, image, error)) return false;
    if (image.width != width_ || image.height != height_) {
        error = "its size changed from " + std::to_string(width_) + " x " + std::to_string(height_) + " to " +
                std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    premultiplyAlpha(image);
    rgba_ = std::move(image.rgba);
    png_ = {};
    // The picture may not have been decoded before; without this, decode() would run on the
    // emptied png_ and fail.
    decoded_ = true;
    measureOpacity();
    ++revision_;
    if (onRuntimePage_) {
        RuntimeAtlas::write(*page_, origin_, width_, height_, rgba_.data());
        rgba_.clear();
        rgba_.shrink_to_fit();
        return true;
    }
    // Uploaded again when next drawn.
    if (name_ && Renderer::instance().hasContext()) glDeleteTextures(1, &name_);
    name_ = 0;
    // glName() creates textures with linear filtering. If nearest_ stayed true, setNearest(true)
    // would return early and leave the new texture smooth.
    nearest_ = false;
    return true;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> texture(new Texture("(white)", 1, 1, {255, 255, 255, 255}));
    return texture;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::removeAllTextures() {
    removeUnusedTextures();
    atlas_.clear();
    pageRegions_.clear();
    atlasRead_ = false;
}

void TextureCache::readAtlasIndex() {
    // Set first, so a missing or unreadable index is not looked for again on the next get().
    atlasRead_ = true;
    runtimePages_ = true;
    std::string path = FileUtils::instance().fullPathForFilename("atlas.json");
    if (path.empty()) return;
    json_error_t error;
    // On failure root is null. Jansson's getters, array loop, type test and json_decref all accept
    // null, so the code below simply finds no pages.
    json_t* root = json_load_file(path.c_str(), 0, &error);
    json_t* pages = json_object_get(root, "pages");
    size_t i;
    json_t* page;
    json_array_foreach(pages, i, page) {
        const char* pageFile = json_string_value(json_object_get(page, "file"));
        const char* name;
        json_t* at;
        json_object_foreach(json_object_get(page, "pictures"), name, at) {
            // An entry is [x, y, width, height, opaque]: [0, 64, 32, 16, 1] is an opaque 32 x 16
            // picture at (0, 64). An entry of another length is skipped, and that picture loads
            // from its own file.
            if (!pageFile || json_array_size(at) != 5) continue;
            auto number = [at](size_t k) {
                return static_cast<float>(json_number_value(json_array_get(at, k)));
            };
            if (number(2) <= 0 || number(3) <= 0) continue;
            atlas_[name] = {pageFile, {number(0), number(1), number(2), number(3)}, number(4) != 0};
            pageRegions_[pageFile].push_back(atlas_[name].pixels);
        }
    }
    // A pack whose pixels must stay those of pictures drawn from their own textures says so: smooth
    // sampling on a wide page rounds the odd pixel one step differently (a coordinate there is less precise
    // in texels).
    if (json_is_false(json_object_get(root, "runtimePages"))) runtimePages_ = false;
    if (!root)
        log("%s: atlas index unreadable (%s); pictures load from their own files", path.c_str(), error.text);
    json_decref(root);
}

std::shared_ptr<Texture> TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    if (!atlasRead_) readAtlasIndex();
    if (auto entry = atlas_.find(file); entry != atlas_.end()) {
        // The page must not share a runtime page itself: its regions compute texture coordinates
        // from its own size and would miss a second offset.
        std::shared_ptr<Texture> page = load(entry->second.page, false);
        if (page) page->setRegions(pageRegions_[entry->second.page]);
        Rect r = entry->second.pixels;
        // If the page failed to load or is too small for the rectangle, the picture's own file is
        // used. At x = 240 and 32 wide, the right edge is 272, past a page of 256.
        if (page && r.maxX() <= page->size.width && r.maxY() <= page->size.height) {
            auto texture = std::make_shared<Texture>(file, std::move(page), r, entry->second.opaque);
            textures_[file] = texture;
            return texture;
        }
    }
    return load(file, runtimePages_);
}

std::shared_ptr<Texture> TextureCache::load(const std::string& file, bool mayShare) {
    // get() has looked up the picture's name, but it also calls this with a page's name; the
    // second picture of a page finds the loaded page here.
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    std::optional<std::string> png = path.empty() ? std::nullopt : FileUtils::readFile(path);
    int width = 0, height = 0;
    std::string why;
    if (path.empty())
        why = "not found";
    else if (!png)
        why = "cannot be read";
    else if (!readPngSize(*png, width, height, why))
        why = "cannot be decoded as PNG (" + why + ")";
    else if (std::string problem = pictureSizeProblem(width, height, pictureSideLimit()); !problem.empty())
        why = "refused before decoding: " + problem; // its pixels would not fit a phone's memory
    // Failures are not cached in textures_, so a later get() looks for the file again; just the
    // log line is held back.
    if (!why.empty()) {
        if (!reportedMissing_[file])
            log("%s: picture %s; nothing is drawn in its place", file.c_str(), why.c_str());
        reportedMissing_[file] = true;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(file, path, width, height, std::move(*png), mayShare);
    textures_[file] = texture;
    return texture;
}

// A use count of 1 is the map's own reference. Dropping the last region of a page lowers the
// page's count from 2 to 1, so the page goes in the next pass at the latest.
void TextureCache::removeUnusedTextures() {
    // Again until nothing goes: an atlas page is in use until the last of its pictures has gone.
    while (std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; }) > 0) {
    }
}

void TextureCache::removeTexture(const std::string& file) {
    textures_.erase(file);
    // Lets a new failure for this name be logged again.
    reportedMissing_.erase(file);
}

bool TextureCache::reload(const std::string& file, std::string& error) {
    reportedMissing_.erase(file);
    auto it = textures_.find(file);
    if (it == textures_.end()) return true;
    // For a region of the pack's atlas, fullPath is the page's file; replace() then refuses it
    // with a reason.
    std::optional<std::string> png = FileUtils::readFile(it->second->fullPath);
    if (!png) {
        error = "cannot be read";
        return false;
    }
    return it->second->replace(std::move(*png), error);
}

} // namespace rt
