// An item-grid activity (make-up, dress-up) played in-process: entered from a neutral scene, settled once
// the ad break has gone, and the grid's nodes touched directly on the layer.
#pragma once

#include "activities/frame/ItemGridActivity.h"
#include "game/activities/ActivityRun.h"
#include "render/TextureCache.h"

#include <memory>
#include <string>

class ItemGridRun : public ActivityRun {
public:
    ItemGridRun(std::unique_ptr<rt::Scene> (*createScene)(), const std::string& className)
        : ActivityRun(Enter{createScene, className}) {
        afterTheInterstitial();
        script("wait 0.5");
    }
    ItemGridActivity* grid() const { return layer<ItemGridActivity>(); }
    rt::Node* thumb(int c, int k) const {
        return rt::SceneFile::find(grid()->itemGrid().grid(),
                                   "thumb_" + std::to_string(c) + "_" + std::to_string(k));
    }
    // The centre of a node in world (here also layer) space.
    static rt::Vec2 centre(rt::Node* n) {
        rt::Rect box = n->getBoundingBox();
        return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    // Opens category c on the page of item k and taps its thumbnail.
    void choose(int c, int k) {
        touchDown(centre(grid()->categoryButton(c)));
        if (grid()->itemGrid().page() != k / 3) touchDown(centre(grid()->itemGrid().upArrow()));
        touchDown(centre(thumb(c, k)));
    }
    // The same, and lets the item arrive.
    void apply(int c, int k) {
        choose(c, k);
        script("wait 0.8");
    }
    // Chooses item k of category c and follows the copy of `picture` that flies from the thumbnail (added
    // at z-order 5, at `startScale`) to the point `to` on the screen (`endScale`): within 2 points of it a
    // frame before 0.7 s, removed at 0.7 s. Returns the frame of the tap; the item is applied 0.7 s (21
    // frames) later.
    int64_t followFlight(int c, int k, const std::string& picture, rt::Vec2 to, float startScale,
                         float endScale) {
        const rt::Vec2 start = onScreen(thumb(c, k));
        choose(c, k);
        const int64_t tap = frame();
        rt::Sprite* copy = childShowing(picture);
        EXPECT_NE(copy, nullptr) << picture;
        if (!copy) return tap;
        EXPECT_EQ(copy->getLocalZOrder(), 5);
        EXPECT_NEAR(onScreen(copy).x, start.x, 0.01);
        EXPECT_NEAR(onScreen(copy).y, start.y, 0.01);
        EXPECT_FLOAT_EQ(copy->getScaleX(), startScale);
        rt::WeakRef<rt::Node> alive(copy);
        runUntilFrame(tap + 20);
        EXPECT_TRUE(alive);
        if (alive) {
            EXPECT_NEAR(onScreen(copy).x, to.x, 2.0);
            EXPECT_NEAR(onScreen(copy).y, to.y, 2.0);
            EXPECT_NEAR(copy->getScaleX(), endScale, 0.01f);
        }
        runUntilFrame(tap + 21);
        EXPECT_FALSE(alive) << "the copy is removed once it has arrived";
        return tap;
    }
    static bool startsWith(const std::string& s, const std::string& prefix) {
        return s.rfind(prefix, 0) == 0;
    }
};
