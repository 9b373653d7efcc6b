// The scene kit: the global touch gate, action recipes, eye tracking, sparkles, frame animations and
// scene replacement.
#pragma once

#include "base/Music.h"
#include "base/loadBanner.h"
#include "core/Geometry.h"

#include <memory>
#include <string>

class PixelCollision;

namespace rt {
class ShaderProgram;
class Sprite;
} // namespace rt

class Animations : public loadBanner {
public:
    // Opens the touch gate: every new scene, popup or dialog starts with touches allowed.
    Animations();
    ~Animations() override = default;

    // The touch gate is the settings key "touchState", shared by all scenes.
    void enableSceneTouch();
    void disableSceneTouch();
    bool isSceneTouchEnable() const;

    // --- Action recipes: each runs one action on the node ------------------------------------------------
    // For ever, bounce-eased as a whole: wait t, scale to s1 in t, wait t, scale to s2 in t.
    void scaleUpDown(rt::Node* node, float t, float s1, float s2);
    // For ever, exponentially eased as a whole: move by (dx, dy) in t and back in t.
    void shakeNodeEase(rt::Node* node, float dx, float dy, float t);
    // For ever: move by (dx, dy) in t and back in t.
    void shakeNode(rt::Node* node, float dx, float dy, float t);
    // Stops the node's actions, tints it back to white and sets its scale to 1.
    void reSetNode(rt::Node* node);
    // For ever: fade in in 0.05 s, wait t, fade out in 0.05 s, wait 5 s.
    void eyeBlink(rt::Node* node, float t);
    // Stops the node's actions; after `delay`, slides it 500 points right while fading out (0.5 s), then
    // parks it at (-1000, 960). The node stays in its parent.
    void removeNodeFromScreen(rt::Node* node, float delay);

    // --- Pictures and geometry --------------------------------------------------------------------------
    void changeTexture(rt::Sprite* sprite, const std::string& file);
    // The two bounding boxes intersect.
    bool checkCollosion(rt::Node* a, rt::Node* b);
    // Where q lies from p: 1 up-right, 2 up-left, 3 down-left, 4 down-right, 0 level in x or y.
    int getQuardent(rt::Vec2 p, rt::Vec2 q);
    // Moves the eye lens from its rest position toward `target` by a strength r (points); a target level
    // with the eye in x or y leaves the eye where it is.
    void iMover(float r, rt::Node* eye, rt::Vec2 rest, rt::Vec2 target);
    // The child's bounding box with its origin carried into the parent's parent's space (size unchanged).
    rt::Rect getChildRect(rt::Node* parent, rt::Node* child);
    // Degrees of the direction from the window's centre to v, as the game's pointers use it.
    float getAngle(rt::Vec2 v);

    // --- Pixel tests (points in the sprite's parent's space) --------------------------------------------
    // No opaque pixel of the sprite is drawn at the point.
    bool isPixelTransparentAtLocation(rt::Vec2 point, rt::Sprite* sprite);
    // A random point on an opaque pixel of the sprite. A sprite without one (or without size) would make
    // the search endless: after kRandomPointDraws misses it gives the centre of the sprite's box instead.
    rt::Vec2 randomPoint(rt::Sprite* sprite);
    static constexpr int kRandomPointDraws = 64;

    // --- Effects ----------------------------------------------------------------------------------------
    // Twinkles the sprite for ever, at a new random place of the window each time.
    void randomSparkle(rt::Node* sprite);
    // The same, at random opaque points of `sprite` (the sparkle stays put once `sprite` is gone).
    void randomSparkleOnSprite(rt::Node* sparkle, rt::Sprite* sprite);
    // After 0 or 1 s, plays one of "sounds/ex_0.mp3" ... "sounds/ex_3.mp3" one time in three.
    void playRandomExpression(rt::Node* layer);
    // Runs `repeat` times a frame animation of the pictures prefix + "0.png" ... prefix + (count-1) + ".png"
    // (backwards when `reverse`), `delay` seconds a picture.
    void playAnimation(rt::Node* node, int count, const std::string& prefix, float delay, int repeat,
                       bool reverse);

    // --- Blur -------------------------------------------------------------------------------------------
    // Builds the blur program from "Shaders/Blur.fsh" and the standard vertex shader, installs it on this
    // layer, and sets "resolution" to the node's content size, "blurRadius" 1 and "sampleNum" 7.
    void initGLProgram(rt::Node* node);
    // initGLProgram, then "blurRadius" 10 (whatever `radius` says, as the game always used it).
    void makeNodeBlur(rt::Node* node, float radius);
    // The program installed on this layer by initGLProgram; null before (or when it failed to build).
    const std::shared_ptr<rt::ShaderProgram>& getGLProgram() const { return glProgram_; }

    // Replaces the running scene by `scene` through a 0.5 s fade.
    void runScene(std::unique_ptr<rt::Scene> scene);
    void runWithInterScene(std::unique_ptr<rt::Scene> scene) { runScene(std::move(scene)); }

protected:
    Music animationsMusic_;
    PixelCollision* pixelCollision_;
    std::shared_ptr<rt::ShaderProgram> glProgram_;

private:
    // One twinkle at `place`, then the next one, for as long as the kit and the sparkle live.
    template <class Place> void sparkleCycle(rt::Node* sparkle, Place place);
};
