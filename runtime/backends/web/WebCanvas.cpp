#include "WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "render/GL.h"

#include <cmath>
#include <cstring>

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

// Makes the canvas the game draws into when WebGL is drawn in software (it is never shown), with the id
// `id`.
EM_JS(void, lumora_make_drawing_canvas, (const char* id), {
    const canvas = document.createElement('canvas');
    canvas.id = UTF8ToString(id);
    canvas.hidden = true;
    document.body.append(canvas);
});

// Puts `width` x `height` pixels (RGBA rows from the top down) at (x, y) of the page's canvas `selector`,
// through its 2D context.
EM_JS(void, lumora_show_pixels,
      (const char* selector, const uint8_t* rgba, int x, int y, int width, int height), {
          if (!Module.lumoraShown) {
              Module.lumoraShown =
                  document.querySelector(UTF8ToString(selector)).getContext('2d', {alpha : false});
          }
          const pixels =
              new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
          Module.lumoraShown.putImageData(pixels, x, y);
      });

// The canvas the game draws into when it is not the page's own: its id and its selector.
constexpr const char* kDrawingCanvasId = "lumora-drawing";
constexpr const char* kDrawingCanvas = "#lumora-drawing";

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
    // WebGL on the page's canvas where the browser draws it on a GPU (no "major performance caveat").
    // Where it draws WebGL in software, showing a WebGL canvas costs a read-back of the whole canvas every
    // frame: the game then draws into a canvas of its own, out of sight, and only the rectangles that
    // changed are copied to the page's canvas, which shows them as a 2D canvas.
    attrs.failIfMajorPerformanceCaveat = true;
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    canvas->context_ = emscripten_webgl_create_context(selector, &attrs);
    if (canvas->context_ <= 0) {
        attrs.failIfMajorPerformanceCaveat = false;
        lumora_make_drawing_canvas(kDrawingCanvasId);
        canvas->context_ = emscripten_webgl_create_context(kDrawingCanvas, &attrs);
        canvas->copied_ = true;
    }
    if (canvas->context_ <= 0) {
        error = "WebGL is not available (" + std::to_string(canvas->context_) + ")";
        canvas->context_ = 0;
        return nullptr;
    }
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
    auto fit = [width, height](const char* element) {
        int current = 0, currentHeight = 0;
        emscripten_get_canvas_element_size(element, &current, &currentHeight);
        if (width > 0 && height > 0 && (width != current || height != currentHeight))
            emscripten_set_canvas_element_size(element, width, height);
    };
    fit(selector_.c_str());
    if (copied_) fit(kDrawingCanvas);
    emscripten_get_canvas_element_size(copied_ ? kDrawingCanvas : selector_.c_str(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WebCanvas::present() {
    if (copied_) {
        int width = 0, height = 0;
        emscripten_get_canvas_element_size(kDrawingCanvas, &width, &height);
        copyToPage({{0, 0, width, height}});
    }
    // The browser shows the drawing buffer (or the page's canvas) when control returns to it.
    if (!presented_) lumora_first_frame();
    presented_ = true;
}

void WebCanvas::presentRects(const std::vector<PixelRect>& rects) {
    if (copied_) copyToPage(rects);
    if (!presented_) lumora_first_frame();
    presented_ = true;
}

void WebCanvas::copyToPage(const std::vector<PixelRect>& rects) {
    // Read from the drawing buffer, whatever the renderer has bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kDrawingCanvas, &width, &height);
    for (const PixelRect& r : rects) {
        const int w = r.x1 - r.x0, h = r.y1 - r.y0;
        if (w <= 0 || h <= 0) continue;
        const size_t row = static_cast<size_t>(w) * 4;
        pixels_.resize(row * h * 2);
        uint8_t* read = pixels_.data() + row * h;
        glReadPixels(r.x0, r.y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read);
        // GL's rows run from the bottom up, the page's canvas's from the top down.
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels_.data() + row * y, read + row * (h - 1 - y), row);
        lumora_show_pixels(selector_.c_str(), pixels_.data(), r.x0, height - r.y1, w, h);
    }
    if (bound != 0) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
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
