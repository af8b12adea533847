#include "platform/events.h"

// A page is left by closing its tab: no input ends the show. The page's own
// input (the first click or key starts the sound, the buttons) is handled
// in web_input.cpp.
void beginEventRule(EndRule) {}
bool pumpEvents(int) { return false; }
void wakeEventPump() {}
