#pragma once
// The music of the saver: the built-in module played from an order
// position on the sound device, when sound is on (sound_switch.h). No
// device, sound off or a module that does not load means no music and no
// error.

// The order positions of the built-in song the saver starts at.
enum class SongPosition {
    Opening = 3,      // the start-up
    BoutSetUp = 6,    // every bout's set-up
    BoutDecided = 9,  // the moment a bout is decided
};

// Loads the module and starts it at `position`.
void startMusic(SongPosition position);
// The module loaded afresh and started at `position` with silent voices.
void restartMusic(SongPosition position);
// Ends the music and releases the module and the ring, for tools and tests
// that must leave nothing running.
void stopMusic();
