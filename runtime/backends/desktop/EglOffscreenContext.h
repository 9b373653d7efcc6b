// A GL ES 2.0 context with no window and no display: EGL's surfaceless platform (Mesa), which renders on
// the CPU (llvmpipe) where there is no GPU. The renderer draws into its own framebuffers.
#pragma once

#include "render/RenderContext.h"

#include <memory>
#include <string>

namespace rt {

class EglOffscreenContext : public RenderContext {
public:
    // Null, with the reason in `error`, when EGL or its surfaceless platform is not available.
    static std::unique_ptr<EglOffscreenContext> create(std::string& error);
    ~EglOffscreenContext() override;

    bool makeCurrent() override;
    void endFrame() override;
    const char* describe() const override { return "EGL surfaceless offscreen"; }

private:
    EglOffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    // EGL_KHR_fence_sync and the fence after the last frame; null without the extension, when each frame
    // is waited for with glFinish instead.
    struct Fences;
    std::unique_ptr<Fences> fences_;
};

} // namespace rt
