/*
 * Hands out music in pieces of the requested length, copying from the mixer's ring and rendering
 * another chunk whenever the last is used up.
 */
#include "audio/music_render.h"

#include <algorithm>
#include <cstring>

#include "audio/mixer.h"

namespace {

// Frames of the last rendered chunk not yet handed out.
int framesLeft = 0;

}  // namespace

bool beginMusicRender(XmModule* module, int orderPosition) {
    setUpMixer(44100);
    framesLeft = 0;
    return preparePlayback(module, orderPosition);
}

void renderMusicFrames(std::int16_t* stereo, int frames) {
    while (frames > 0) {
        if (framesLeft == 0) {
            renderChunk();
            framesLeft = mixer.chunkFrames;
        }
        // renderChunk has already advanced writeIndex, so the chunk to copy lies one behind it; 0
        // wraps to 99 of 100.
        int chunk = (mixer.writeIndex + mixer.chunkCount - 1) % mixer.chunkCount;
        const std::int16_t* from = mixer.ring + 2 * (static_cast<std::size_t>(chunk) * mixer.chunkFrames +
                                                     (mixer.chunkFrames - framesLeft));
        // A first request for 1000 frames copies 884, then 116, leaving 768 for the next call.
        int n = std::min(frames, framesLeft);
        std::memcpy(stereo, from, sizeof(std::int16_t) * 2 * n);
        stereo += 2 * n;
        frames -= n;
        framesLeft -= n;
    }
}

void endMusicRender() {
    closeOutput();
    // The ring is gone now, so no leftover may be counted.
    framesLeft = 0;
}
