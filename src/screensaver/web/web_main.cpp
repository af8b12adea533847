// The page's entry: listens to the page's input (no input ends a page:
// closing its tab does), puts back a stored mod and starts the show;
// everything after runs from animation frames.
#include <emscripten.h>

#include "platform/events.h"
#include "screensaver/web/page_mod.h"
#include "screensaver/web/page_show.h"

int main() {
    beginEventRule(EndRule::HostOnly);
    restorePageMod();
    if (!startPageShow()) return 1;
    // The runtime stays for the animation frames after main returns.
    emscripten_exit_with_live_runtime();
    return 0;
}
