#pragma once
// The page's input: the first click or key anywhere starts the sound (the
// browser allows none before), and the full-screen button toggles full
// screen for the show. Web only.

void listenToPageInput();
