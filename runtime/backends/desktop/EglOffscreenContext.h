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
    const char* describe() const override { return "EGL surfaceless offscreen"; }

private:
    EglOffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

} // namespace rt
