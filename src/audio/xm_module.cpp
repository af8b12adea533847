#include "audio/xm_module.h"

const XmSample emptySample = {};
const XmInstrument emptyInstrument = {};

const XmSample& instrumentSample(const XmInstrument& instrument, int slot) {
    if (slot < 0 || slot >= instrument.sampleCount) return emptySample;
    return instrument.ownSamples[slot];
}
