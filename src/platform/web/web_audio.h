#pragma once
// What the page's frame loop does for the sound each animation frame, and
// the start of the browser's sound at the first click or key. Web only.

// Hands the audio worklet what it needs to stay a little ahead: music from
// the ring, then the effect voices on the same block. Before the sound has
// started the effects are mixed and dropped, so they finish as they would.
void pumpAudioOutput();

// Creates and resumes the AudioContext; must run inside a user gesture's
// event handler. Idempotent.
void startWebAudio();
