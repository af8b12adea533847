#include "audio/xm_module.h"

// Never destroyed: a voice of the music thread may still point at the empty
// sample while the process exits.
const XmSample& emptySample = *new XmSample();
const XmInstrument& emptyInstrument = *new XmInstrument();

const XmSample& instrumentSample(const XmInstrument& instrument, int slot) {
    if (slot < 0 || slot >= instrument.sampleCount) return emptySample;
    return instrument.ownSamples[slot];
}
