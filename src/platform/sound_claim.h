#pragma once
// One soundtrack per user, however many instances run: xscreensaver starts
// a hack on every screen, its preview runs beside the saver, a user may open
// several windows. Only the instance holding the user's claim opens the
// sound device; the others show their bouts in silence, and one of them
// takes the claim over as soon as the holder ends, its process killed or
// not.

// Asks for the claim (the host modes do, when their run has sound). True
// when this process holds it now; otherwise it is taken in the background
// once the holder ends, without polling, and soundClaimGranted says so.
// Where no claim can be made at all, the process plays as if it held one.
bool claimSound();
// True once, at the first call after a claim that had to wait was granted:
// the caller then starts the sound its run has gone without. Any thread.
bool soundClaimGranted();
// Whether this process may open the sound device: it asked for no claim
// (the tools and the tests do not) or it holds it.
bool soundDeviceAllowed();
