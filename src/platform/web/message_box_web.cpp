#include "platform/message_box.h"

#include <emscripten.h>

// A line in the page's notice area; the page decides how to show it.
EM_JS(void, showPageMessage, (const char* title, const char* text), {
    const message = UTF8ToString(title) + ": " + UTF8ToString(text);
    if (Module.onMessageBox) Module.onMessageBox(message);
    else console.warn(message);
});

void showMessageBox(const char* title, const char* text) { showPageMessage(title, text); }
