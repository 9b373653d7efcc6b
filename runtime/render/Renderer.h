// The GLES2 renderer: one for the process, on the main thread, drawing through whatever RenderContext the
// platform attached (offscreen or a window). Without a window every frame is drawn into an offscreen frame
// target. In a window a frame goes straight to the window, unless something reads it back (a capture, or a
// frame held for a shot): that frame is drawn into the frame target, which is then copied to the window;
// so read-back, captures and screenshots see the same pixels in every mode.
//
// Without a context (no EGL on the machine) the renderer is not ready: queues are dropped, frames draw
// nothing, read-back and captures fail, and the game goes on.
//
// A headless platform may hand over a way to make the context instead of the context itself: then nothing
// is spent on GL (start-up time, the driver's memory) until something first needs it, such as a frame that
// is drawn, a render target, a pixel read-back or a capture.
#pragma once

#include "core/Geometry.h"
#include "render/Batcher.h"
#include "render/FrameDamage.h"
#include "render/Occlusion.h"
#include "render/RenderQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class RenderContext;
class RenderTarget;

// What one frame shows, as the director has it: the scene on screen (queued by `queue`; `scene` tells it
// from another, which is drawn whole), the fade's black over it, the design size and the window's drawable
// size in pixels.
struct FrameContent {
    std::function<void(RenderQueue&)> queue; // empty: nothing but black
    uint64_t scene = 0;                      // 0: none
    float darkness = 0;                      // 0..1
    Size design{960, 640};
    Size pixels{960, 640};
};

class Renderer {
public:
    static Renderer& instance();

    // Takes the context, makes it current and sets up GL; false (and one log line) when it cannot.
    bool attach(std::unique_ptr<RenderContext> context);
    // Keeps `make` to call, and attach what it returns, the first time isReady() is asked.
    using ContextMaker = std::function<std::unique_ptr<RenderContext>()>;
    void attachOnDemand(ContextMaker make);
    // Whether GL can be used; makes the context first when it was left to be made on demand.
    bool isReady();
    // Whether a context is in use now, without making one (for releasing GL objects).
    bool hasContext() const { return ready_; }
    // The largest texture side the GL context takes (GL_MAX_TEXTURE_SIZE); 0 without a context.
    int maxTextureSide() const { return ready_ ? maxTextureSide_ : 0; }
    RenderContext* context() const { return context_.get(); }
    // How many pictures one draw call can take (the texture units the driver offers, see Batcher).
    int picturesPerDrawCall() const { return batcher_.units(); }

    // Runs a queue now, into whatever target is current (the frame target outside a begin/end), and
    // empties it. The draw calls it took are added to the frame's statistics.
    void execute(RenderQueue& queue);

    // A frame (the director's: director/Director.h): the scene under the transition's black, into the
    // frame target; then a pending capture; then the frame is shown in the window, if any.
    void drawFrame(const FrameContent& frame);
    // What the platform shows over the game (a host app's ads, in the player): queued after the scene and
    // after captures are taken, so the game's own photos never contain it, but shots and the window do.
    // `design` is the design size the queue's coordinates are in.
    using Overlay = std::function<void(RenderQueue& queue, Size design)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Frames are drawn only where they differ from the last frame drawn (see FrameDamage); this makes the
    // next one be drawn whole, as after a resize.
    void drawWholeNextFrame() { damage_.invalidate(); }
    // The damage of the last frame drawn.
    const FrameDamage& damage() const { return damage_; }
    // When on, every frame drawn only where damaged is compared, pixel for pixel, with the whole frame drawn
    // again from the same state; a difference is logged once a frame ("damage check: ...") and counted.
    void setDamageCheck(bool on) { checkDamage_ = on; }
    // Whether what opaque pictures cover is left out (see Occlusion); on unless told otherwise. Off, every
    // piece queued is drawn, as the damage check's whole redraw always does.
    void setOcclusion(bool on) { occlusionOn_ = on; }
    struct DamageCheck {
        int64_t checked = 0, differing = 0;
    };
    const DamageCheck& damageCheck() const { return damageCheck_; }

    // The frame target (null before the first frame that needed it, or when not ready).
    RenderTarget* frameTarget() const { return frame_.get(); }
    // Whether the frame target holds the last frame drawn (a frame that went straight to the window is not
    // held); holdNextFrame() makes the next frame drawn be held.
    bool holdsFrame() const { return frameHeld_; }
    void holdNextFrame() { holdNextFrame_ = true; }
    // The last frame's pixels: RGBA, rows top first. False when the last frame is not held.
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba);
    // Writes the last frame as a PNG at `path`; false with a reason in `error`.
    bool writeFrame(const std::string& path, std::string& error);

    // After the next frame is drawn, writes it as a PNG to `file` (relative names go to the writable
    // folder), traces `capture` {file, ok}, and calls `done(ok, fullPath)` on the main thread.
    void captureNextFrame(const std::string& file, std::function<void(bool, const std::string&)> done);
    bool hasPendingCapture() const { return !captures_.empty(); }
    // Forgets the captures not taken yet, without calling their completions (a run that ends).
    void dropPendingCaptures() { captures_.clear(); }

    struct Stats : DrawCounts {
        int64_t damagedPixels = 0; // of the frame target: what the frame drew again
        bool wholeFrame = false;
        // Pixels the drawn geometry's bounds cover within what was drawn (overlaps counted each time), and
        // of those the ones drawn blended: a measure of the frame's fill.
        int64_t filledPixels = 0, blendedPixels = 0;
    };
    // The statistics of the last frame drawn (and of executes since).
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    // --- For render targets and commands ---------------------------------------------------------------
    // Reads pixels of the current target now (rows bottom first).
    bool readPixels(int x, int y, int w, int h, uint8_t* out);
    void pushTarget(const RenderTarget* target);
    void popTarget();
    // Clears the whole current target to `colour`, whatever colour mask is set.
    void clear(Color4B colour);
    // Which channels drawing writes (all of them until told otherwise). The renderer keeps the mask
    // itself: asking GL for it is a round trip to the driver (in the browser, to another process).
    void setColorMask(bool red, bool green, bool blue, bool alpha);

private:
    Renderer() = default;
    void bindTarget(const RenderTarget* target);
    // Lets go of the frame target, which belongs to the context being replaced.
    void dropContextTargets();
    // Runs the sorted commands [from, to) of `queue` into the bound target; with `clip`, only the geometry
    // that touches it; with `cover`, none of what it hides (see Occlusion).
    void runCommands(RenderQueue& queue, size_t from, size_t to, const PixelRect* clip,
                     const Occlusion::Cover* cover);
    // Draws `area` of the bound target anew from the commands before `to`, pass by pass (Occlusion::plan),
    // each cleared first unless a cover writes all of it.
    void drawArea(RenderQueue& queue, size_t to, const PixelRect& area);
    void flushBatch();
    void drawingOutsideFrame();
    void takeCaptures();
    void drawDamage(RenderQueue& queue);
    void compareWithWholeRedraw(RenderQueue& queue);
    void drawIntoFrameTarget(RenderQueue& queue, size_t overlayFrom, int width, int height, Size design);
    void presentToWindow();

    std::unique_ptr<RenderContext> context_;
    ContextMaker makeContext_;
    bool ready_ = false;
    int maxTextureSide_ = 0;
    Overlay overlay_;
    std::shared_ptr<RenderTarget> frame_;
    const RenderTarget* base_ = nullptr; // where drawing goes outside begin/end: frame_, or null (the window)
    bool frameHeld_ = false;
    bool holdNextFrame_ = false;
    std::vector<const RenderTarget*> targets_;
    float projection_[16] = {};
    Size design_{960, 640}; // the design size of the last frame
    Size view_;             // the design points the bound target shows
    Size targetPixels_;     // and its size in pixels
    FrameDamage damage_;
    Occlusion occlusion_, executeOcclusion_; // of the frame, and of a queue executed on its own
    std::vector<Occlusion::Pass> passes_, executePasses_;
    bool frameValid_ = false; // the frame target holds the last frame compared, to be repaired where damaged
    bool backValid_ = false;  // so does the window's back buffer (a window that keeps it)
    bool shown_ = false;      // and the window shows it
    bool inFrame_ = false;
    bool colorMask_[4] = {true, true, true, true};
    bool checkDamage_ = false;
    bool occlusionOn_ = true;
    DamageCheck damageCheck_;
    uint64_t lastShown_ = 0;    // the serial of the scene the last frame showed
    unsigned vertexBuffer_ = 0; // for the window's copy of the frame target
    Stats stats_;
    Batcher batcher_{projection_, stats_};
    struct Capture {
        std::string file;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;
};

} // namespace rt
