#pragma once
// The start of the browser's sound at the first click or key; the page's
// input (web_input.cpp) calls it.

// Creates and resumes the AudioContext; must run inside a user gesture's
// event handler. Idempotent.
void startWebAudio();
