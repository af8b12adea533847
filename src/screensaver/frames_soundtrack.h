#pragma once
// The soundtrack of a --frames or --record run: the music and the effects
// of every tick, rendered offline through the saver's own player, mixer,
// effect voices and output limiter, collected in memory (--frames writes it
// as one WAV at the end, --record takes each tick's share as it comes).
// The limiter's look-ahead puts the sound 2 ms behind the frames.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_limiter.h"
#include "wrestler/bout_view.h"

struct FramesSoundtrack {
    std::vector<std::int16_t> samples;  // stereo, 44,100 Hz
    bool keepMusic = false;             // also the music alone, for measuring the mix
    std::vector<std::int16_t> music;
    std::int64_t ticks = 0;
    BoutPhase lastGameState = BoutPhase::Ceremony;
    int lastBoutFrames = 0;
    bool musicOn = false;
    OutputLimiter limiter;
};

// Loads the effects onto offline voices and starts the music where a bout
// starts it. False when the audio cannot be set up.
bool beginSoundtrack(FramesSoundtrack& track);
// After a tick has run: follows the bout's music changes, then appends the
// tick's share of music with the effects mixed in.
void soundtrackTick(FramesSoundtrack& track);
// Stops the music and the effects.
void endSoundtrack();
// endSoundtrack, then the samples as a WAV file; `musicPath` (none: "")
// gets the music alone, as it is in the mix; false with the file that could
// not be written in `unwritten`.
bool writeSoundtrack(FramesSoundtrack& track, const std::string& path, const std::string& musicPath,
                     std::string* unwritten);
