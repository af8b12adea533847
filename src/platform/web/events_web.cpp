#include "platform/events.h"

#include "platform/web/web_input.h"

// A page is left by closing its tab: no input ends the show. The page's own
// input (the first click or key starts the sound, the buttons) is handled
// in web_input.cpp, from the rule's start on.
void beginEventRule(EndRule) { listenToPageInput(); }
bool pumpEvents(int) { return false; }
void wakeEventPump() {}
