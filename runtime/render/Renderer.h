// The GLES2 renderer: one for the process, on the main thread, drawing through whatever RenderContext the
// platform attached (offscreen or a window). Every frame is drawn into an offscreen frame target the size
// of the window's drawable, which is then shown in the window if there is one; so read-back, captures and
// screenshots see the same pixels in every mode.
//
// Without a context (no EGL on the machine) the renderer is not ready: queues are dropped, frames draw
// nothing, read-back and captures fail, and the game goes on.
#pragma once

#include "core/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class RenderContext;
class RenderQueue;
class RenderTarget;
class Scene;

class Renderer {
public:
    static Renderer& instance();

    // Takes the context, makes it current and sets up GL; false (and one log line) when it cannot.
    bool attach(std::unique_ptr<RenderContext> context);
    bool isReady() const { return ready_; }
    RenderContext* context() const { return context_.get(); }

    // Runs a queue now, into whatever target is current (the frame target outside a begin/end), and
    // empties it. The draw calls it took are added to the frame's statistics.
    void execute(RenderQueue& queue);

    // The director's frame: the running scene (or the outgoing one during the first half of a
    // replacement) under the transition's black, into the frame target; then a pending capture; then the
    // frame is shown in the window, if any.
    void drawFrame(Scene* running, Scene* outgoing);
    // What the platform shows over the game (a host app's ads, in the player): queued after the scene and
    // after captures are taken, so the game's own photos never contain it, but shots and the window do.
    // `design` is the design size the queue's coordinates are in.
    using Overlay = std::function<void(RenderQueue& queue, Size design)>;
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // The frame target (null before the first frame, or when not ready).
    RenderTarget* frameTarget() const { return frame_.get(); }
    // The last frame's pixels: RGBA, rows top first. False when no frame has been drawn.
    bool readFrame(int& width, int& height, std::vector<uint8_t>& rgba);
    // Writes the last frame as a PNG at `path`; false with a reason in `error`.
    bool writeFrame(const std::string& path, std::string& error);

    // After the next frame is drawn, writes it as a PNG to `file` (relative names go to the writable
    // folder), traces `capture` {file, ok}, and calls `done(ok, fullPath)` on the main thread.
    void captureNextFrame(const std::string& file, std::function<void(bool, const std::string&)> done);
    bool hasPendingCapture() const { return !captures_.empty(); }
    // Forgets the captures not taken yet, without calling their completions (a run that ends).
    void dropPendingCaptures() { captures_.clear(); }

    struct Stats {
        int drawCalls = 0;
        int vertices = 0;
    };
    // The statistics of the last frame drawn (and of executes since).
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    // --- For render targets and commands ---------------------------------------------------------------
    // Reads pixels of the current target now (rows bottom first).
    bool readPixels(int x, int y, int w, int h, uint8_t* out);
    void pushTarget(const RenderTarget* target);
    void popTarget();

private:
    Renderer() = default;
    void bindTarget(const RenderTarget* target);
    void flushBatch();
    void presentToWindow();

    std::unique_ptr<RenderContext> context_;
    bool ready_ = false;
    Overlay overlay_;
    std::shared_ptr<RenderTarget> frame_;
    bool frameDrawn_ = false;
    std::vector<const RenderTarget*> targets_;
    float projection_[16] = {};
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    Stats stats_;
    struct Capture {
        std::string file;
        std::function<void(bool, const std::string&)> done;
    };
    std::vector<Capture> captures_;
};

} // namespace rt
