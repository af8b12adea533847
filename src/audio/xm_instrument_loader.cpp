#include <algorithm>
#include <cstdint>

#include "audio/xm_reader.h"

namespace {

constexpr int instrumentNameAndType = 23;
constexpr int sampleReservedAndName = 23;

struct RawSampleHeader {
    std::uint32_t length, loopStart, loopLength;  // bytes in the file
    std::uint8_t volume;
    std::int8_t finetune;
    std::uint8_t type;
    std::uint8_t panning;
    std::int8_t relativeNote;
};

void readEnvelope(XmReader& in, EnvelopePoint* points) {
    for (int i = 0; i < maxEnvelopePoints; ++i) {
        points[i].x = in.u16();
        // Values above 64 are not in the format; capping them keeps the
        // 16.16 slope arithmetic inside 32 bits.
        points[i].y = std::min<std::uint16_t>(in.u16(), 64);
    }
}

// A point count beyond the stored twelve, or a loop naming a point that does
// not exist, would make the envelope read outside its points; the loop is
// dropped instead (a loop end that is never reached does nothing anyway).
void sanitiseEnvelope(std::uint8_t& points, std::uint8_t loopStart, std::uint8_t loopEnd, std::uint8_t& type) {
    points = std::min<std::uint8_t>(points, maxEnvelopePoints);
    if (points < 2) type = 0;
    if (loopStart >= points || loopEnd >= points) type &= static_cast<std::uint8_t>(~envelopeLoop);
}

void readInstrumentHeader(XmReader& in, XmInstrument& instrument) {
    in.u32();  // sample header size, ignored
    in.bytes(instrument.keymap, keymapSize);
    readEnvelope(in, instrument.volumeEnvelope);
    readEnvelope(in, instrument.panningEnvelope);
    instrument.volumePoints = in.u8();
    instrument.panningPoints = in.u8();
    instrument.volumeSustain = in.u8();
    instrument.volumeLoopStart = in.u8();
    instrument.volumeLoopEnd = in.u8();
    instrument.panningSustain = in.u8();
    instrument.panningLoopStart = in.u8();
    instrument.panningLoopEnd = in.u8();
    instrument.volumeType = in.u8();
    instrument.panningType = in.u8();
    instrument.vibratoType = in.u8();
    instrument.vibratoSweep = in.u8();
    instrument.vibratoDepth = in.u8();
    instrument.vibratoRate = in.u8();
    instrument.fadeout = 2 * in.u16();
    sanitiseEnvelope(instrument.volumePoints, instrument.volumeLoopStart, instrument.volumeLoopEnd,
                     instrument.volumeType);
    sanitiseEnvelope(instrument.panningPoints, instrument.panningLoopStart, instrument.panningLoopEnd,
                     instrument.panningType);
}

RawSampleHeader readSampleHeader(XmReader& in) {
    RawSampleHeader h;
    h.length = in.u32();
    h.loopStart = in.u32();
    h.loopLength = in.u32();
    h.volume = in.u8();
    h.finetune = static_cast<std::int8_t>(in.u8());
    h.type = in.u8();
    h.panning = in.u8();
    h.relativeNote = static_cast<std::int8_t>(in.u8());
    in.seek(sampleReservedAndName, 1);
    return h;
}

// Far above any real sample (six minutes of 44.1 kHz audio), low enough that
// a lying header cannot ask for gigabytes. Data the file does not hold read
// as zeros, so each sample keeps its declared length.
constexpr std::int64_t maxSampleFrames = 16 << 20;
constexpr std::int64_t maxModuleSampleFrames = 4 * maxSampleFrames;

bool setUpSample(XmReader& in, const RawSampleHeader& h, XmSample& s, std::int64_t& moduleFrames) {
    s.loopType = loopNone;
    s.bitsPerSample = 8;
    if (h.type & 1) s.loopType = loopForward;
    if (h.type & 2) s.loopType = loopPingPong;  // type 3 is ping-pong
    if (h.type & 16) s.bitsPerSample = 16;
    std::int64_t length = h.length;
    std::int64_t loopStart = h.loopStart, loopLength = h.loopLength;
    if (s.loopType == loopNone) {
        loopStart = 0;
        loopLength = length;
    }
    if (s.bitsPerSample == 16) {
        length /= 2;
        loopStart /= 2;
        loopLength /= 2;
    }
    if (length > maxSampleFrames) return in.fail("a sample is longer than 16 M frames");
    moduleFrames += length;
    if (moduleFrames > maxModuleSampleFrames) return in.fail("the samples are longer than 64 M frames in all");
    if (loopLength == 0) {
        loopStart = 0;
        loopLength = length;
        s.loopType = loopNone;
    }
    // A loop reaching past the data would put the guard value, and the
    // mixer, outside the buffer: keep the loop inside the sample.
    if (loopStart >= length) {
        loopStart = 0;
        loopLength = length;
        s.loopType = loopNone;
    } else if (loopStart + loopLength > length) {
        loopLength = length - loopStart;
    }
    s.length = static_cast<std::int32_t>(length);
    s.loopStart = static_cast<std::int32_t>(loopStart);
    s.loopLength = static_cast<std::int32_t>(loopLength);
    s.volume = h.volume;
    s.finetune = h.finetune;
    s.panning = h.panning;
    s.relativeNote = h.relativeNote;
    if (s.length > 0) s.data.assign(static_cast<std::size_t>(s.length) + sampleGuardValues, 0);
    return true;
}

// Delta coding undone over 16-bit values; 8-bit data are first moved into
// the top byte, which makes their running sum the 8-bit one scaled by 256.
void readSampleData(XmReader& in, XmSample& s) {
    if (s.length <= 0) return;
    std::uint16_t running = 0;
    if (s.bitsPerSample == 8) {
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(s.length));
        in.bytes(raw.data(), raw.size());
        for (int i = 0; i < s.length; ++i) {
            running = static_cast<std::uint16_t>(running + (raw[i] << 8));
            s.data[i] = static_cast<std::int16_t>(running);
        }
        s.bitsPerSample = 16;
    } else {
        std::vector<std::uint8_t> raw(static_cast<std::size_t>(s.length) * 2);
        in.bytes(raw.data(), raw.size());
        for (int i = 0; i < s.length; ++i) {
            running = static_cast<std::uint16_t>(running + (raw[2 * i] | raw[2 * i + 1] << 8));
            s.data[i] = static_cast<std::int16_t>(running);
        }
    }
}

// The value after the loop end is what the interpolation reads there: the
// loop's first value for a forward loop, the last one again for ping-pong.
void writeLoopGuard(XmSample& s) {
    if (s.length <= 0) return;
    int end = s.loopStart + s.loopLength;
    if (s.loopType == loopPingPong) s.data[end] = s.data[end - 1];
    else if (s.loopType == loopForward) s.data[end] = s.data[s.loopStart];
}

}  // namespace

bool readInstrument(XmReader& in, XmInstrument& instrument, std::int64_t& moduleFrames) {
    std::int64_t start = in.tell();
    std::uint32_t size = in.u32();
    in.seek(instrumentNameAndType, 1);
    int count = in.u16();
    if (count > maxSamplesPerInstrument) return in.fail("an instrument has more than 16 samples");
    instrument.sampleCount = count;
    if (count > 0) readInstrumentHeader(in, instrument);
    in.seek(start + size, 0);
    if (count == 0) return true;

    RawSampleHeader headers[maxSamplesPerInstrument];
    for (int i = 0; i < count; ++i) headers[i] = readSampleHeader(in);
    for (int i = 0; i < count; ++i)
        if (!setUpSample(in, headers[i], instrument.ownSamples[i], moduleFrames)) return false;
    for (int i = 0; i < count; ++i) {
        readSampleData(in, instrument.ownSamples[i]);
        writeLoopGuard(instrument.ownSamples[i]);
    }
    return true;
}
