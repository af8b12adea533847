#pragma once
// The music of the saver: the built-in module played from an order
// position on the sound device, when sound is on. No device, no sound
// setting or a module that does not load means no music and no error.

// Loads the module and starts it at `orderPosition`.
void startMusic(int orderPosition);
// The module loaded afresh and started at `orderPosition` with silent voices.
void restartMusic(int orderPosition);
// Ends the music and releases the module and the ring, for tools and tests
// that must leave nothing running.
void stopMusic();
