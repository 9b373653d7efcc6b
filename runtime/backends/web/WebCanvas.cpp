#include "WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace {

// The page queues input in Module.lumoraInput as [kind, x, y]: kind 0..3 a pointer phase, 4 the back key.
EM_JS(int, lumora_next_input, (float* xy), {
    const queue = Module.lumoraInput;
    if (!queue || queue.length == 0) return -1;
    const e = queue.shift();
    HEAPF32[xy >> 2] = e[1];
    HEAPF32[(xy >> 2) + 1] = e[2];
    return e[0];
});

// Tells the page that the first frame is on the canvas (it measures the time to it).
EM_JS(void, lumora_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

constexpr int kBackKey = 4;
constexpr int kAway = 5;
constexpr int kBack = 6;

} // namespace

namespace rt {

std::unique_ptr<WebCanvas> WebCanvas::create(const char* selector, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = true;
    attrs.antialias = false;
    // The drawing buffer keeps its pixels from one frame to the next, so a frame repairs only what changed,
    // in place. Without it the browser clears the buffer after showing it, and a partial frame would need
    // a frame target of its own, repaired and then copied over the whole canvas: on software WebGL that
    // copy alone cost more than the whole repaired frame.
    attrs.preserveDrawingBuffer = true;
    attrs.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attrs);
    if (context <= 0) {
        error = "WebGL is not available (" + std::to_string(context) + ")";
        return nullptr;
    }
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    canvas->context_ = context;
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::makeCurrent() {
    return emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

Size WebCanvas::bufferSize(Size css, double pixelRatio) {
    double width = std::floor(css.width * pixelRatio), height = std::floor(css.height * pixelRatio);
    if (width * height > kMaxPixels) {
        const double scale = std::sqrt(kMaxPixels / (width * height));
        width = std::floor(width * scale);
        height = std::floor(height * scale);
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

Size WebCanvas::drawableSize() const {
    // The drawing buffer follows the size the page gives the element, in the screen's own pixels.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    const Size buffer = bufferSize({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                                   emscripten_get_device_pixel_ratio());
    int width = static_cast<int>(buffer.width), height = static_cast<int>(buffer.height);
    int current = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(selector_.c_str(), &current, &currentHeight);
    if (width > 0 && height > 0 && (width != current || height != currentHeight))
        emscripten_set_canvas_element_size(selector_.c_str(), width, height);
    emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WebCanvas::present() {
    // The browser shows the drawing buffer when control returns to it.
    if (!presented_) lumora_first_frame();
    presented_ = true;
}

void WebCanvas::pollEvents(const Handlers& handlers) {
    float xy[2];
    for (int kind; (kind = lumora_next_input(xy)) >= 0;) {
        if (kind == kBackKey)
            handlers.back();
        else if (kind == kAway || kind == kBack)
            handlers.away(kind == kAway);
        else
            handlers.pointer(kind, {xy[0], xy[1]});
    }
}

} // namespace rt
