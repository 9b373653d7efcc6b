// The item grid on a minimal photo activity: thumbnails, pages, categories, arrows, the item hit, the
// grid's closing, and the flight of an item's picture.
#include "game/activities/frame/MiniPhotoActivity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using mini_photo::PhotoRun;

// The names of the thumbnails shown, in grid order.
std::vector<std::string> shownThumbnails(const ItemGrid& grid) {
    std::vector<std::string> out;
    for (const auto& child : grid.grid()->getChildren())
        if (child->getName().rfind("thumb_", 0) == 0 && child->isVisible()) out.push_back(child->getName());
    return out;
}

TEST(ItemGrid, EveryThumbnailIsBuiltHiddenInItsCellWithItsTagAndName) {
    PhotoRun run;
    ItemGrid& grid = run.grid();
    EXPECT_FALSE(grid.grid()->isVisible());
    const rt::Vec2 cells[] = {{89, 376}, {89, 239}, {89, 103}};
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE("category " + std::to_string(c) + " item " + std::to_string(k));
            auto* thumb = rt::SceneFile::node<rt::Sprite>(grid.grid(), "thumb_" + std::to_string(c) + "_" +
                                                                           std::to_string(k));
            ASSERT_NE(thumb, nullptr);
            EXPECT_EQ(thumb, grid.thumbnail(c, k / 3, k % 3));
            EXPECT_EQ(thumb->getParent(), grid.grid());
            EXPECT_EQ(thumb->getTag(), k);
            EXPECT_EQ(thumb->getLocalZOrder(), 3);
            EXPECT_EQ(thumb->getPosition(), cells[k % 3]);
            EXPECT_FALSE(thumb->isVisible());
            EXPECT_EQ(thumb->getContentSize().width, 100) << "its picture: folder + small/ + k + .png";
        }
    EXPECT_EQ(grid.itemPicture(1, 4), mini_photo::files().folder(1) + "4.png");
}

// One touch after another, each with what it hits and what the grid then shows.
struct Step {
    const char* touch; // "btn_0", "btn_1", "up", "down", a thumbnail's name, or "close"
    ItemGrid::Hit::Kind hit;
    int page;
    std::vector<std::string> shown;
    bool open = true; // the grid is visible
};

void play(PhotoRun& run, const std::vector<Step>& steps) {
    ItemGrid& grid = run.grid();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.touch);
        const std::string what = s.touch;
        if (what == "close") {
            grid.close();
        } else {
            rt::Node* target =
                what.rfind("btn_", 0) == 0 ? run.layer()->node(what) : rt::SceneFile::node(grid.grid(), what);
            EXPECT_EQ(grid.touch(PhotoRun::centre(target)).kind, s.hit);
        }
        EXPECT_EQ(grid.page(), s.page);
        EXPECT_EQ(shownThumbnails(grid), s.shown);
        EXPECT_EQ(grid.grid()->isVisible(), s.open);
    }
}

TEST(ItemGrid, CategoriesAndArrowsShowTheRightPage) {
    using K = ItemGrid::Hit;
    PhotoRun run;
    play(run, {
                  {"btn_0", K::Category, 0, {"thumb_0_0", "thumb_0_1", "thumb_0_2"}},
                  {"up", K::Page, 1, {"thumb_0_3", "thumb_0_4", "thumb_0_5"}},
                  // another category keeps the page
                  {"btn_1", K::Category, 1, {"thumb_1_3", "thumb_1_4", "thumb_1_5"}},
                  {"up", K::Page, 0, {"thumb_1_0", "thumb_1_1", "thumb_1_2"}},
                  {"down", K::Page, 1, {"thumb_1_3", "thumb_1_4", "thumb_1_5"}},
                  {"down", K::Page, 0, {"thumb_1_0", "thumb_1_1", "thumb_1_2"}},
                  {"close", K::None, 0, {}, false},
                  // a closed grid's thumbnails are not hit; its arrows, tested by their own visibility,
                  // still turn the page while the grid stays hidden
                  {"thumb_1_1", K::None, 0, {}, false},
                  {"up", K::Page, 1, {"thumb_1_3", "thumb_1_4", "thumb_1_5"}, false},
              });
}

TEST(ItemGrid, TheUpArrowStepsTheWayTheActivitySays) {
    using K = ItemGrid::Hit;
    mini_photo::gPages = 3;
    mini_photo::gUpStep = -1;
    PhotoRun run;
    play(run, {
                  {"btn_0", K::Category, 0, {"thumb_0_0", "thumb_0_1", "thumb_0_2"}},
                  {"up", K::Page, 2, {"thumb_0_6", "thumb_0_7", "thumb_0_8"}},
                  {"up", K::Page, 1, {"thumb_0_3", "thumb_0_4", "thumb_0_5"}},
                  {"down", K::Page, 2, {"thumb_0_6", "thumb_0_7", "thumb_0_8"}},
                  {"down", K::Page, 0, {"thumb_0_0", "thumb_0_1", "thumb_0_2"}},
              });
    mini_photo::gPages = 2;
    mini_photo::gUpStep = 1;
}

TEST(ItemGrid, AThumbnailOfTheOpenPageIsTheItemHit) {
    PhotoRun run;
    ItemGrid& grid = run.grid();
    grid.touch(PhotoRun::centre(run.layer()->node("btn_1")));
    grid.touch(PhotoRun::centre(grid.upArrow()));
    rt::Sprite* thumb = grid.thumbnail(1, 1, 2);
    ItemGrid::Hit hit = grid.touch(PhotoRun::centre(thumb));
    EXPECT_EQ(hit.kind, ItemGrid::Hit::Item);
    EXPECT_EQ(hit.category, 1);
    EXPECT_EQ(hit.item, 5);
    EXPECT_EQ(hit.thumbnail, thumb);
    // Hitting an item leaves the grid open; the activity closes it.
    EXPECT_TRUE(grid.grid()->isVisible());
    // Touches beside every target, and on a hidden category button, hit nothing.
    EXPECT_EQ(grid.touch({600, 500}).kind, ItemGrid::Hit::None);
    run.layer()->node("btn_0")->setVisible(false);
    EXPECT_EQ(grid.touch(PhotoRun::centre(run.layer()->node("btn_0"))).kind, ItemGrid::Hit::None);
    EXPECT_EQ(grid.category(), 1);
}

TEST(ItemGrid, ShowingAPageStopsTheSoundEffectsOncePerSlot) {
    PhotoRun run;
    ItemGrid& grid = run.grid();
    for (const char* touch : {"btn_0", "up", "down"}) {
        SCOPED_TRACE(touch);
        run.harness.trace.clear();
        rt::Node* target =
            touch[0] == 'b' ? run.layer()->node(touch) : rt::SceneFile::node(grid.grid(), touch);
        grid.touch(PhotoRun::centre(target));
        EXPECT_EQ(run.harness.trace.of("sound_stop").size(), 3u);
    }
    run.harness.trace.clear();
    grid.close();
    EXPECT_TRUE(run.harness.trace.of("sound_stop").empty());
}

TEST(ItemGrid, AFlyingCopyGoesFromTheThumbnailToItsTargetInTimeAndIsRemoved) {
    PhotoRun run;
    ItemGrid& grid = run.grid();
    grid.touch(PhotoRun::centre(run.layer()->node("btn_0")));
    rt::Sprite* thumb = grid.thumbnail(0, 0, 1);
    const rt::Vec2 from = grid.grid()->convertToWorldSpace(thumb->getPosition());
    int arrived = 0;
    rt::Sprite* copy = ItemGrid::fly(run.layer(), grid.itemPicture(0, 1), thumb, {700, 500}, 0.52f, 0.75f,
                                     [&] { ++arrived; });
    EXPECT_EQ(copy->getParent(), run.layer());
    EXPECT_EQ(copy->getLocalZOrder(), 5);
    EXPECT_EQ(copy->getPosition(), from);
    EXPECT_FLOAT_EQ(copy->getScaleX(), 0.52f);
    rt::WeakRef<rt::Node> alive(copy);
    run.frames(7); // a third of the time: eased, so not yet a third of the way
    ASSERT_TRUE(alive);
    EXPECT_EQ(arrived, 0);
    EXPECT_LT(copy->getPosition().x - from.x, (700 - from.x) / 3);
    run.frames(13); // 0.667 s
    ASSERT_TRUE(alive);
    EXPECT_EQ(arrived, 0);
    run.frames(1); // 0.7 s
    EXPECT_EQ(arrived, 1);
    run.frames(1);
    EXPECT_FALSE(alive) << "removed once it arrived";
}

} // namespace
