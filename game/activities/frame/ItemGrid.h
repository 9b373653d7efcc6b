// The paged picture grid of the photo activities: a panel ("grid", with the arrows "up" and "down") that
// shows the thumbnails of one category at a time, a few slots per page, chosen with category buttons and
// turned with the arrows; and the flight of a chosen item's picture onto the scene.
//
//   grid_.build();                                   // on entry: every thumbnail, hidden
//   switch (ItemGrid::Hit hit = grid_.touch(point); hit.kind) {
//   case ItemGrid::Hit::Category: ...                // the grid is open on the category's current page
//   case ItemGrid::Hit::Item: ...; grid_.close();    // hit.category, hit.item, hit.thumbnail
//   }
//
// Thumbnail k (= page × slots + slot) of category c is the picture folder(c) + "small/" + k + ".png",
// placed at the slot's cell, added to the grid at z-order 3 with tag k and named "thumb_<c>_<k>".
// The grid keeps non-owning pointers into the scene; it lives as long as the layer that holds them.
// Main thread only.
#pragma once

#include "activities/frame/ActivityMoments.h"

#include "core/Geometry.h"

#include <functional>
#include <string>
#include <vector>

class loadAd;
namespace rt {
class Node;
class Sprite;
} // namespace rt

struct ItemGridSetup {
    rt::Node* grid = nullptr;       // the panel; its children "up" and "down" are the arrows
    std::vector<rt::Node*> buttons; // the button list holding the category buttons
    int firstButton = 0;            // index in `buttons` of category 0's button
    int categories = 0;
    int pages = 0;                       // pages per category
    int slots = 0;                       // thumbnails per page
    std::vector<rt::Vec2> cells;         // one per slot, in the grid's space, top to bottom
    std::vector<std::string> folders;    // one per category, with a trailing "/"
    int upStep = 1;                      // the page step of the up arrow; the down arrow steps the other way
    std::vector<std::string_view> words; // one per category, in words a parent reads ("lips"), for captions
};

class ItemGrid {
public:
    struct Hit {
        enum Kind {
            None,
            Category, // a category button: the grid is shown on that category's current page
            Page,     // an arrow: the other page is shown
            Item,     // a visible thumbnail of the open grid
        };
        Kind kind = None;
        int category = -1;
        int item = -1;                   // Item: the item number k
        rt::Sprite* thumbnail = nullptr; // Item
    };

    // `layer` stops the sound effects when a page is shown and measures the children's rectangles.
    ItemGrid(loadAd& layer, ItemGridSetup setup);

    // Creates every thumbnail of every category (hidden) and hides the grid.
    void build();
    // The tests of a touch down, in order: category buttons (visible ones, by bounding box as reported),
    // the up and down arrows (visible ones, by their rectangle through the grid), then the thumbnails of the
    // current category (visible ones, while the grid is visible). The first that applies acts and is
    // returned. An arrow works by its own visibility, so it turns the page also while the grid is hidden.
    Hit touch(rt::Vec2 point);
    // Hides every thumbnail, then shows the current page of the current category, stopping all sound
    // effects for each slot shown.
    void showPage();
    // Hides every thumbnail and the grid.
    void close();

    // For the storyboard: the page shown ("page 2 of lips: tap one", the grid marked) and item k of
    // category c put on `onto` ("tap: lips 5 → girl"), numbered from 1.
    ActivityMoment pageShown() const;
    ActivityMoment itemPut(int category, int item, rt::Node* onto, std::string_view ontoWords) const;

    int category() const { return category_; }
    int page() const { return page_; }
    const std::string& folder(int category) const;
    // folder + k + ".png": the full picture of item k.
    std::string itemPicture(int category, int item) const;
    rt::Sprite* thumbnail(int category, int page, int slot) const;
    rt::Node* grid() const { return setup_.grid; }
    rt::Node* upArrow() const { return up_; }
    rt::Node* downArrow() const { return down_; }
    const ItemGridSetup& setup() const { return setup_; }

    // Flies a copy of `picture` from where `from` is (added to `layer` at z-order 5, at `startScale`) to
    // `to`, a point of the layer's space, scaling to `endScale`, both over 0.7 s eased cubic in and out;
    // then runs `arrived` and removes the copy. Returns the copy.
    static rt::Sprite* fly(rt::Node* layer, const std::string& picture, rt::Node* from, rt::Vec2 to,
                           float startScale, float endScale, std::function<void()> arrived);
    // Where `node` is (its position, through its parents) as a point of `space`'s coordinates: a flight's
    // end on a node. The two differ from world points when a banner squeezes the layer.
    static rt::Vec2 positionIn(const rt::Node* space, const rt::Node* node);

private:
    int wrap(int page) const;
    bool hitsChild(rt::Node* child, rt::Vec2 point) const;

    loadAd& layer_;
    ItemGridSetup setup_;
    rt::Node* up_ = nullptr;
    rt::Node* down_ = nullptr;
    std::vector<rt::Sprite*> thumbnails_; // by category, page, slot
    int category_ = 0;
    int page_ = 0; // kept when the category changes
};
