// Drawing only what changed, on real GL (offscreen): what each kind of change damages, that a frame with no
// change draws nothing, and that the frame drawn where damaged equals the whole frame drawn again.
#include "support/RenderFixture.h"

#include "director/Director.h"
#include "render/FrameDamage.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <functional>
#include <string_view>

namespace {

using test::RenderFixture;

class FrameDamageTest : public RenderFixture {
protected:
    // Whether some damaged rectangle holds the design point (one pixel a point here).
    static bool damaged(int x, int y) {
        for (const rt::PixelRect& r : rt::Renderer::instance().damage().rects())
            if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
        return false;
    }
};

TEST_F(FrameDamageTest, EachKindOfChangeDamagesWhereTheNodeWasAndIsAndNothingElse) {
    std::string red = test::writeSolidPicture(dir_, "red.png", 40, 40, {255, 0, 0, 255});
    std::string blue = test::writeSolidPicture(dir_, "blue.png", 40, 40, {0, 0, 255, 128});
    // A program whose look follows a uniform, u_level.
    auto levelled = rt::ShaderProgram::createFromSource(
        "levelled",
        "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;"
        "uniform mat4 u_projection; varying vec4 v_color; varying vec2 v_tex;"
        "void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0); v_color = a_color;"
        " v_tex = a_texCoord; }",
        "precision mediump float; uniform sampler2D u_texture; uniform float u_level;"
        "varying vec4 v_color; varying vec2 v_tex;"
        "void main() { gl_FragColor = texture2D(u_texture, v_tex) * v_color * u_level; }");
    levelled->setUniformFloat("u_level", 1);
    struct Case {
        const char* name;
        std::function<void(rt::Sprite& a, rt::Sprite& b)> change;
        // Design points that must be damaged.
        std::vector<rt::Vec2> changed;
    };
    // `a` stands at (200, 200), `b` at (215, 200) over it (they overlap on x 195..220); the far corner
    // (800, 500) never changes.
    const std::vector<Case> cases = {
        {"moved", [](rt::Sprite& a, rt::Sprite&) { a.setPosition(400, 300); }, {{185, 200}, {400, 300}}},
        {"turned", [](rt::Sprite& a, rt::Sprite&) { a.setRotation(30); }, {{185, 185}}},
        {"scaled", [](rt::Sprite& a, rt::Sprite&) { a.setScale(2); }, {{165, 165}}},
        {"another picture", [&](rt::Sprite& a, rt::Sprite&) { a.setTexture(blue); }, {{185, 200}}},
        {"opacity", [](rt::Sprite& a, rt::Sprite&) { a.setOpacity(100); }, {{185, 200}}},
        {"colour",
         [](rt::Sprite& a, rt::Sprite&) {
             a.setColor({0, 255, 0});
         },
         {{185, 200}}},
        {"hidden", [](rt::Sprite& a, rt::Sprite&) { a.setVisible(false); }, {{185, 200}}},
        {"drawn over the other", [](rt::Sprite& a, rt::Sprite&) { a.setLocalZOrder(5); }, {{205, 200}}},
        {"removed", [](rt::Sprite& a, rt::Sprite&) { a.removeFromParent(); }, {{185, 200}}},
        {"its picture rewritten in place",
         [&](rt::Sprite&, rt::Sprite&) {
             test::writeSolidPicture(dir_, "red.png", 40, 40, {0, 255, 0, 255});
             std::string error;
             EXPECT_TRUE(rt::TextureCache::instance().reload(red, error)) << error;
         },
         {{185, 200}}},
        {"its program's uniform set",
         [&](rt::Sprite&, rt::Sprite&) { levelled->setUniformFloat("u_level", 0.5f); },
         {{185, 200}}},
    };
    rt::Renderer& renderer = rt::Renderer::instance();
    renderer.setDamageCheck(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        test::writeSolidPicture(dir_, "red.png", 40, 40, {255, 0, 0, 255});
        std::string error;
        rt::TextureCache::instance().reload(red, error);
        rt::Sprite* a = root()->addChild(rt::Sprite::create(red));
        a->setPosition(200, 200);
        levelled->setUniformFloat("u_level", 1);
        if (std::string_view(c.name) == "its program's uniform set") a->setShaderProgram(levelled);
        rt::Sprite* b = root()->addChild(rt::Sprite::create(blue), 1);
        b->setPosition(215, 200);
        drawFrame();
        // Nothing changed: nothing is drawn.
        drawFrame();
        EXPECT_TRUE(renderer.damage().none());
        EXPECT_EQ(renderer.stats().drawCalls, 0);

        int64_t differing = renderer.damageCheck().differing, checked = renderer.damageCheck().checked;
        c.change(*a, *b);
        drawFrame();
        for (rt::Vec2 p : c.changed)
            EXPECT_TRUE(damaged(static_cast<int>(p.x), static_cast<int>(p.y))) << p.x << ", " << p.y;
        EXPECT_FALSE(damaged(800, 500));
        EXPECT_FALSE(renderer.damage().whole());
        EXPECT_EQ(renderer.damageCheck().checked, checked + 1);
        EXPECT_EQ(renderer.damageCheck().differing, differing);
    }
    renderer.setDamageCheck(false);
    // Mesa's software driver holds on to a program deleted straight after the frame that used it until it
    // draws again, which LeakSanitizer reports at exit: the test ends as a scene does, with a frame after.
    root()->removeAllChildren();
    drawFrame();
}

TEST_F(FrameDamageTest, RectanglesMergeOnlyWhereTheirBoundingBoxCostsLessThanAnotherPass) {
    std::string square = test::writeSolidPicture(dir_, "square.png", 40, 40, {255, 0, 0, 255});
    std::string block = test::writeSolidPicture(dir_, "block.png", 100, 100, {255, 255, 0, 255});
    std::string bar = test::writeSolidPicture(dir_, "bar.png", 400, 10, {0, 0, 255, 200});
    std::string post = test::writeSolidPicture(dir_, "post.png", 10, 400, {0, 0, 255, 200});
    struct Place {
        std::string file;
        rt::Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Place> changing; // each is tinted green in the frame compared
        size_t rects;
        int64_t area; // damaged pixels, overlaps counted each time
    };
    // A 40 x 40 square damages 42 x 42 pixels (a pixel of margin on each side), a 100 x 100 block 102 x 102,
    // a 400 x 10 bar 402 x 12.
    const std::vector<Case> cases = {
        {"two changes far apart", {{square, {100, 100}}, {square, {800, 500}}}, 2, 2 * 42 * 42},
        {"a diagonal pair whose bounding box is mostly unchanged",
         {{square, {100, 100}}, {square, {300, 300}}},
         2,
         2 * 42 * 42},
        {"neighbours a few pixels apart", {{square, {100, 100}}, {square, {150, 100}}}, 1, 92 * 42},
        {"a change inside another", {{block, {400, 300}}, {square, {400, 300}}}, 1, 102 * 102},
        {"crossing bars, their overlap drawn twice rather than their bounding box",
         {{bar, {400, 300}}, {post, {400, 300}}},
         2,
         2 * 402 * 12},
    };
    rt::Renderer& renderer = rt::Renderer::instance();
    renderer.setDamageCheck(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root()->removeAllChildren();
        std::vector<rt::Sprite*> sprites;
        for (const Place& p : c.changing) {
            rt::Sprite* s = root()->addChild(rt::Sprite::create(p.file));
            s->setPosition(p.at.x, p.at.y);
            sprites.push_back(s);
        }
        drawFrame();
        int64_t differing = renderer.damageCheck().differing;
        for (rt::Sprite* s : sprites)
            s->setColor({0, 255, 0});
        drawFrame();
        EXPECT_EQ(renderer.damage().rects().size(), c.rects);
        EXPECT_EQ(renderer.damage().damagedArea(), c.area);
        EXPECT_EQ(renderer.damageCheck().differing, differing);
    }
    renderer.setDamageCheck(false);
}

TEST_F(FrameDamageTest, AResizeOrAnotherSceneIsDrawnWhole) {
    std::string red = test::writeSolidPicture(dir_, "red.png", 40, 40, {255, 0, 0, 255});
    root()->addChild(rt::Sprite::create(red))->setPosition(200, 200);
    drawFrame();
    drawFrame();
    ASSERT_TRUE(rt::Renderer::instance().damage().none());
    rt::Director::instance().setFrameSize({800, 600});
    drawFrame();
    EXPECT_TRUE(rt::Renderer::instance().damage().whole());
    rt::Director::instance().setFrameSize({960, 640});
    drawFrame();
    drawFrame();
    ASSERT_TRUE(rt::Renderer::instance().damage().none());
    // The same picture at the same place, in a new scene.
    auto next = rt::Scene::create();
    next->addChild(rt::Sprite::create(red))->setPosition(200, 200);
    rt::Director::instance().replaceScene(std::move(next), 0);
    drawFrame();
    EXPECT_TRUE(rt::Renderer::instance().damage().whole());
}

} // namespace
