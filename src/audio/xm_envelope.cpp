#include <algorithm>
#include <cstdint>

#include "audio/xm_channel_ops.h"

namespace {

struct EnvelopeShape {
    const EnvelopePoint* points;
    int count, sustain, loopStart, loopEnd, type;
};

// Two's-complement wrap: an envelope whose tick positions do not increase
// never meets its next point and keeps sliding; it must not overflow.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// At a point: jump back for a loop, stop at the last point, hold on the
// sustain point until key off, or set up the slope to the next point.
// Between points the value slides by the slope each tick.
void stepEnvelope(EnvelopeState& e, const EnvelopeShape& shape, bool keyOff) {
    if (e.point < shape.count && shape.points[e.point].x == e.tick) {
        if ((shape.type & envelopeLoop) && e.point == shape.loopEnd) {
            e.point = shape.loopStart;
            e.tick = shape.points[shape.loopStart].x;
        }
        const EnvelopePoint& here = shape.points[e.point];
        if (e.point == shape.count - 1) {
            e.output = here.y;
            e.done = 1;
            return;
        }
        if ((shape.type & envelopeSustain) && e.point == shape.sustain && !keyOff) {
            e.output = here.y;
            return;
        }
        const EnvelopePoint& next = shape.points[e.point + 1];
        e.slope = next.x == here.x ? 0 : ((next.y - here.y) * 65536) / (next.x - here.x);
        e.value = here.y * 65536;
        e.point += 1;
    } else if (e.point < shape.count) {
        e.value = wrappingAdd(e.value, e.slope);
    }
    e.output = e.value >> 16;  // the signed high half
    e.tick += 1;
}

}  // namespace

void stepVolumeEnvelope(XmChannel& channel, const XmInstrument& instrument) {
    EnvelopeShape shape = {instrument.volumeEnvelope, instrument.volumePoints, instrument.volumeSustain,
                           instrument.volumeLoopStart, instrument.volumeLoopEnd, instrument.volumeType};
    stepEnvelope(channel.volumeEnvelope, shape, channel.keyOff != 0);
    channel.updates |= updateVolume;
}

void stepPanningEnvelope(XmChannel& channel, const XmInstrument& instrument) {
    EnvelopeShape shape = {instrument.panningEnvelope, instrument.panningPoints, instrument.panningSustain,
                           instrument.panningLoopStart, instrument.panningLoopEnd, instrument.panningType};
    stepEnvelope(channel.panningEnvelope, shape, channel.keyOff != 0);
    channel.updates |= updatePanning;
}

void fadeAfterKeyOff(XmChannel& channel, const XmInstrument& instrument) {
    channel.fade = std::max(channel.fade - instrument.fadeout, 0);
    channel.updates |= updateVolume;
}
