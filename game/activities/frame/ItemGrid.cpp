/*
 * Runs a picker of thumbnails sorted by category and page. build() creates the pictures hidden
 * under the grid node and must come before the first touch(). touch() then turns a point into a
 * category, page or item hit, updating the current category and page that showPage() and
 * pageShown() read. fly() is separate from that state: it animates a copy of a picture towards its
 * target.
 */
#include "activities/frame/ItemGrid.h"

#include "action/Actions.h"
#include "base/loadAd.h"
#include "scene/SceneFile.h"
#include "scene/Sprite.h"

#include <utility>

using namespace rt::actions;

// The body reads setup_ because the parameter has already been moved from.
ItemGrid::ItemGrid(loadAd& layer, ItemGridSetup setup) : layer_(layer), setup_(std::move(setup)) {
    if (setup_.grid) {
        up_ = rt::SceneFile::node(setup_.grid, "up");
        down_ = rt::SceneFile::node(setup_.grid, "down");
    }
}

void ItemGrid::build() {
    thumbnails_.clear();
    for (int c = 0; c < setup_.categories; ++c)
        for (int p = 0; p < setup_.pages; ++p)
            for (int s = 0; s < setup_.slots; ++s) {
                // Items are numbered through the pages of a category: with 4 slots, page 1 slot 2
                // is item 6. The same number names the small picture here and the full one in
                // itemPicture().
                const int k = p * setup_.slots + s;
                auto thumb = rt::Sprite::create(folder(c) + "small/" + std::to_string(k) + ".png");
                thumb->setPosition(setup_.cells.at(static_cast<size_t>(s)));
                thumb->setTag(k);
                thumb->setVisible(false);
                thumbnails_.push_back(setup_.grid->addChild(
                    std::move(thumb), 3, "thumb_" + std::to_string(c) + "_" + std::to_string(k)));
            }
    setup_.grid->setVisible(false);
}

// The first match wins: category buttons, then the arrows, then thumbnails. Choosing a category
// keeps the page number, so a switch made on page 2 opens the new category at page 2.
ItemGrid::Hit ItemGrid::touch(rt::Vec2 point) {
    for (int c = 0; c < setup_.categories; ++c) {
        rt::Node* button = setup_.buttons.at(static_cast<size_t>(setup_.firstButton + c));
        if (!button->isVisible() || !button->getBoundingBox().containsPoint(point)) continue;
        category_ = c;
        setup_.grid->setVisible(true);
        showPage();
        return {.kind = Hit::Category, .category = c};
    }
    if (up_ && up_->isVisible() && hitsChild(up_, point)) {
        page_ = wrap(page_ + setup_.upStep);
        showPage();
        return {.kind = Hit::Page, .category = category_};
    }
    if (down_ && down_->isVisible() && hitsChild(down_, point)) {
        page_ = wrap(page_ - setup_.upStep);
        showPage();
        return {.kind = Hit::Page, .category = category_};
    }
    for (int p = 0; p < setup_.pages; ++p)
        for (int s = 0; s < setup_.slots; ++s) {
            // Thumbnails of every page are tested, but showPage() leaves just the current page
            // visible, so the others fail the visibility check.
            rt::Sprite* thumb = thumbnail(category_, p, s);
            if (thumb->isVisible() && setup_.grid->isVisible() && hitsChild(thumb, point))
                return {.kind = Hit::Item,
                        .category = category_,
                        .item = p * setup_.slots + s,
                        .thumbnail = thumb};
        }
    return {};
}

void ItemGrid::showPage() {
    for (rt::Sprite* thumb : thumbnails_)
        thumb->setVisible(false);
    for (int s = 0; s < setup_.slots; ++s) {
        layer_.stopAllEffect();
        thumbnail(category_, page_, s)->setVisible(true);
    }
}

namespace {
// A category without words falls back to a number counted from 1: category 2 becomes "category 3".
std::string categoryWords(const ItemGridSetup& setup, int category) {
    if (category >= 0 && static_cast<size_t>(category) < setup.words.size())
        return std::string(setup.words[static_cast<size_t>(category)]);
    return "category " + std::to_string(category + 1);
}
} // namespace

ActivityMoment ItemGrid::pageShown() const {
    return {.kind = ActivityMoment::Kind::GridPage,
            .act =
                "page " + std::to_string(page_ + 1) + " of " + categoryWords(setup_, category_) + ": tap one",
            .node = setup_.grid};
}

ActivityMoment ItemGrid::itemPut(int category, int item, rt::Node* onto, std::string_view ontoWords) const {
    return {.kind = ActivityMoment::Kind::ItemPut,
            .act = "tap: " + categoryWords(setup_, category) + " " + std::to_string(item + 1) + " → " +
                   std::string(ontoWords),
            .node = onto};
}

// The category and page are kept, so the next category button reopens the grid at the same page.
void ItemGrid::close() {
    for (rt::Sprite* thumb : thumbnails_)
        thumb->setVisible(false);
    setup_.grid->setVisible(false);
}

const std::string& ItemGrid::folder(int category) const {
    return setup_.folders.at(static_cast<size_t>(category));
}

std::string ItemGrid::itemPicture(int category, int item) const {
    return folder(category) + std::to_string(item) + ".png";
}

// The index must mirror the loop order in build(). With 2 pages of 4 slots, category 1, page 1,
// slot 2 gives (1 * 2 + 1) * 4 + 2 = 14.
rt::Sprite* ItemGrid::thumbnail(int category, int page, int slot) const {
    return thumbnails_.at(static_cast<size_t>((category * setup_.pages + page) * setup_.slots + slot));
}

// In C++ the remainder of a negative number is not positive, hence the added page count: with 3
// pages, -1 gives -1 + 3 = 2, the last page. The page count must not be zero.
int ItemGrid::wrap(int page) const {
    return ((page % setup_.pages) + setup_.pages) % setup_.pages;
}

bool ItemGrid::hitsChild(rt::Node* child, rt::Vec2 point) const {
    return layer_.getChildRect(setup_.grid, child).containsPoint(point);
}

// Goes through world space because the two nodes may have different parents; a node without a
// parent has its position taken as world coordinates.
rt::Vec2 ItemGrid::positionIn(const rt::Node* space, const rt::Node* node) {
    const rt::Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return space->convertToNodeSpace(world);
}

// The target is in the layer's space, as the copy becomes its child. The callback runs before the
// copy is removed, so a picture it places is there first. Don't keep the returned pointer beyond
// the 0.7 s flight.
rt::Sprite* ItemGrid::fly(rt::Node* layer, const std::string& picture, rt::Node* from, rt::Vec2 to,
                          float startScale, float endScale, std::function<void()> arrived) {
    auto copy = rt::Sprite::create(picture);
    copy->setPosition(positionIn(layer, from));
    copy->setScale(startScale);
    rt::Sprite* flying = layer->addChild(std::move(copy), 5);
    flying->runAction(
        sequence(together(easeCubicInOut(moveTo(0.7, to)), easeCubicInOut(scaleTo(0.7, endScale))),
                 call(std::move(arrived)), call([flying] { flying->removeFromParent(); })));
    return flying;
}
