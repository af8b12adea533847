// The page's entry: listens to the page's input, puts back a stored mod and
// starts the show; everything after runs from animation frames.
#include <emscripten.h>

#include "platform/web/web_input.h"
#include "screensaver/web/page_mod.h"
#include "screensaver/web/page_show.h"

int main() {
    listenToPageInput();
    restorePageMod();
    if (!startPageShow()) return 1;
    // The runtime stays for the animation frames after main returns.
    emscripten_exit_with_live_runtime();
    return 0;
}
