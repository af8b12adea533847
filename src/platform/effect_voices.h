#pragma once
// The effect voices that stand in for DirectSound buffers. The audio
// device's callback calls mixEffectVoices for every block it sends, after
// the music, so the effects play independently of the music's ring.
#include <cstdint>

// Adds the playing effect voices into `stereo` (frames x 2 interleaved
// samples at audioOutputRate), saturating at the 16-bit range.
void mixEffectVoices(std::int16_t* stereo, int frames);
