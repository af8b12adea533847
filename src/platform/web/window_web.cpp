#include "platform/window.h"

#include <emscripten/html5.h>

#include <cmath>

// The window is the page's canvas (#canvas) and its WebGL 2 context. The
// canvas fills the page; its drawing buffer follows the page's size in
// device pixels, and the device scales its back buffer onto it.

namespace {

constexpr const char* canvasSelector = "#canvas";
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

void fitCanvasToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = static_cast<int>(std::lround(cssWidth * ratio));
    int height = static_cast<int>(std::lround(cssHeight * ratio));
    if (width > 0 && height > 0) emscripten_set_canvas_element_size(canvasSelector, width, height);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvasToPage();
    return EM_FALSE;
}

}  // namespace

bool openWindow(const WindowRequest&, const char** error) {
    const char* ignored;
    if (!error) error = &ignored;
    if (context) {
        *error = "a window is already open";
        return false;
    }
    fitCanvasToPage();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // The back buffer is blitted onto the canvas, and a blit into a
    // multisampled buffer fails.
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context = emscripten_webgl_create_context(canvasSelector, &attributes);
    if (context <= 0) {
        context = 0;
        *error = "this browser cannot create a WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    return true;
}

bool windowIsOpen() { return context != 0; }

void closeWindow() {
    if (context) emscripten_webgl_destroy_context(context);
    context = 0;
}

void windowSize(int* width, int* height) {
    *width = *height = 0;
    if (context) emscripten_get_canvas_element_size(canvasSelector, width, height);
}

// The page is the display: its size is what "window size" means.
bool desktopSize(int* width, int* height) {
    fitCanvasToPage();
    emscripten_get_canvas_element_size(canvasSelector, width, height);
    return *width > 0 && *height > 0;
}

// One thread: the context never moves.
void releaseContext() {}
void acquireContext() {}
// The browser shows the canvas when the animation frame returns.
void swapWindow() {}

std::uint64_t rootWindowId() { return 0; }

bool canLookUpWindows() { return false; }
void preferOffscreenWithoutDisplay() {}
void prepareWindowEnvironment(const WindowRequest&) {}
