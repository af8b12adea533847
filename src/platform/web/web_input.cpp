/*
 * Click and key events on the whole document both funnel into one handler that starts the sound
 * and then tells the page's script, while the full-screen button has a handler of its own. Nothing
 * is polled: after registration the browser calls in by itself.
 */
#include "platform/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/web_audio.h"

namespace {

EM_JS(void, soundStartedOnPage, (), {
    if (Module.onSoundGesture) Module.onSoundGesture();
});

// Called inside the browser's event handler, where starting sound and full
// screen is allowed.
EM_BOOL onGesture(int, const void*, void*) {
    startWebAudio();
    soundStartedOnPage();
    // False leaves the event to the browser, so keys and links keep their usual effect.
    return EM_FALSE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) { return onGesture(type, event, data); }
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) { return onGesture(type, event, data); }

EM_BOOL onFullScreenButton(int, const EmscriptenMouseEvent*, void*) {
    EmscriptenFullscreenChangeEvent status;
    // A failed status query counts as not being full screen, so the click then asks for it.
    if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen)
        emscripten_exit_fullscreen();
    else
        emscripten_request_fullscreen("#stage", EM_FALSE);
    return EM_TRUE;
}

}  // namespace

void listenToPageInput() {
    emscripten_set_click_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onKey);
    emscripten_set_click_callback("#fullscreen", nullptr, EM_TRUE, onFullScreenButton);
}
