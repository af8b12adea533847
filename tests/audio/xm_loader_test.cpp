/*
 * Writes small modules to memory, loads them back and checks what the loader made of them or why
 * it refused. Tests mostly start from onePatternModule or withInstruments, change the fields they
 * are about and hand the module to load; loadBytes takes bytes that a test has cut or patched
 * itself. Raw fields let a header declare something other than the data attached. The module
 * stream is a single global installation, which loadBytes clears after loading, and the test that
 * installs streams of its own clears it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/music_render.h"
#include "audio/xm_fixture.h"

using namespace xmtest;

namespace {

// Cells lie row by row, with the channels of a row side by side. With 2 channels and 5 bytes a
// cell, row 1, channel 1 starts at (1 * 2 + 1) * 5 = 15. Nothing is range-checked, and the pointer
// lasts only as long as the module.
const std::uint8_t* cellAt(const XmModule& m, int pattern, int row, int channel) {
    return &m.patterns[pattern].cells[(static_cast<std::size_t>(row) * m.channels + channel) * cellBytes];
}

Module onePatternModule() {
    Module m;
    m.channels = 2;
    m.patterns = {pattern(4, 2, {})};
    return m;
}

}  // namespace

TEST(XmLoader, AcceptsTheSignatureAndRefusesAnyChangedByte) {
    Module m = onePatternModule();
    // The unchanged module has to load first; otherwise the refusals below would prove nothing
    // about the changed byte.
    ASSERT_TRUE(load(m));
    for (int i = 0; i < 17; ++i) {
        Module bad = m;
        // XOR with 0x20 changes any byte, and in a letter it changes only the case, so a
        // comparison that ignores case would fail here.
        bad.signature[i] = static_cast<char>(bad.signature[i] ^ 0x20);
        const char* failure = nullptr;
        EXPECT_FALSE(load(bad, &failure)) << "byte " << i;
        ASSERT_NE(failure, nullptr);
        EXPECT_NE(std::string(failure).find("signature"), std::string::npos);
    }
}

TEST(XmLoader, ReadsTheSongHeader) {
    Module m = onePatternModule();
    m.channels = 16;
    m.patterns = {pattern(128, 16, {}), pattern(16, 16, {})};
    m.orders = {1, 0, 1};
    m.restartPosition = 2;
    m.tempo = 8;
    m.bpm = 160;
    m.flags = 1;
    ModulePtr x = load(m);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->songLength, 3);
    EXPECT_EQ(x->restartPosition, 2);
    EXPECT_EQ(x->channels, 16);
    EXPECT_EQ(x->defaultTempo, 8);
    EXPECT_EQ(x->defaultBpm, 160);
    EXPECT_EQ(x->flags, 1);
    // The XM header holds no global volume; 64 is the loader's own starting value.
    EXPECT_EQ(x->globalVolume, 64);
    EXPECT_EQ(x->orderTable[0], 1);
    EXPECT_EQ(x->orderTable[2], 1);
    // One more than the highest pattern number in the orders, not the number of orders: {1, 0, 1}
    // gives 2.
    EXPECT_EQ(x->patternsUsed, 2);
    EXPECT_EQ(x->patternSlots, 2);
    EXPECT_EQ(x->patterns[0].rows, 128);
    EXPECT_EQ(x->patterns[1].rows, 16);
    EXPECT_EQ(x->patterns[1].cells.size(), 16u * 16u * 5u);
}

TEST(XmLoader, OrderBeyondTheStoredPatternsGetsEmptyPatterns) {
    Module m = onePatternModule();
    for (int p = 0; p < 9; ++p) m.patterns.push_back(pattern(8, 2, {{0, 0, Cell{49, 1, 0, 0, 0}}}));
    // Ten patterns less the first leaves nine, numbered 0 to 8, so order 9 points just past the
    // last one stored.
    m.patterns.erase(m.patterns.begin());
    m.orders = {0, 9, 3};
    ModulePtr x = load(m);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->patternsUsed, 10);
    // Slots cover whichever is larger, the stored patterns or those the orders name: here 9 stored
    // against 10 named.
    EXPECT_EQ(x->patternSlots, 10);
    ASSERT_EQ(x->patterns.size(), 10u);
    // The made-up pattern has 64 rows, not the 8 of its neighbours, and 64 * 2 * 5 = 640 zero
    // bytes.
    EXPECT_EQ(x->patterns[9].rows, 64);
    ASSERT_EQ(x->patterns[9].cells.size(), 64u * 2u * 5u);
    for (std::uint8_t b : x->patterns[9].cells) EXPECT_EQ(b, 0);
    EXPECT_EQ(cellAt(*x, 8, 0, 0)[0], 49);
}

TEST(XmLoader, StoredPatternsBeyondTheOrdersAreKept) {
    Module m = onePatternModule();
    m.patterns = {pattern(4, 2, {}), pattern(4, 2, {}), pattern(6, 2, {})};
    m.orders = {0};
    ModulePtr x = load(m);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->patternsUsed, 1);
    // Slots follow the 3 stored patterns although the orders reach only pattern 0, so patternsUsed
    // must not be taken for the size of the pattern list.
    EXPECT_EQ(x->patternSlots, 3);
    EXPECT_EQ(x->patterns[2].rows, 6);
}

// One cell as it stands in the file, packed or not, and the five bytes it must become: note,
// instrument, volume, effect, parameter.
struct CellCase {
    const char* name;
    std::vector<std::uint8_t> bytes;  // the first channel's data; the second channel is 0x80
    std::uint8_t expected[5];
};

TEST(XmLoader, UnpacksCells) {
    // A first byte with the top bit set is a mask: bits 0 to 4 say which of the five fields
    // follow, and the others become 0. So 0x94 = 0x80 + 0x10 + 0x04 announces volume and
    // parameter. Without the top bit that byte is the note itself and the other four follow.
    const CellCase cases[] = {
        {"packed note and instrument", {0x83, 0x31, 0x02}, {0x31, 2, 0, 0, 0}},
        {"packed effect only", {0x98, 0x0f, 0x20}, {0, 0, 0, 0x0f, 0x20}},
        {"packed volume and parameter", {0x94, 0x40, 0x37}, {0, 0, 0x40, 0, 0x37}},
        {"unpacked", {0x31, 0x05, 0x40, 0x04, 0x88}, {0x31, 5, 0x40, 4, 0x88}},
        {"unpacked without note", {0x00, 0x05, 0x00, 0x0f, 0x06}, {0, 5, 0, 0x0f, 6}},
        {"note 97 is key off", {0x81, 97}, {255, 0, 0, 0, 0}},
        {"instrument above 128 is none", {0x83, 0x31, 129}, {0x31, 0, 0, 0, 0}},
        {"instrument 128 stays", {0x82, 128}, {0, 128, 0, 0, 0}},
        {"notes above key off are none", {0x81, 120}, {0, 0, 0, 0, 0}},
    };
    for (const CellCase& c : cases) {
        Module m = onePatternModule();
        Pattern p;
        p.rows = 1;
        p.rawData = c.bytes;
        // A mask with no field bits: an empty cell of one byte.
        p.rawData.push_back(0x80);
        m.patterns = {p};
        ModulePtr x = load(m);
        ASSERT_TRUE(x) << c.name;
        EXPECT_EQ(0, std::memcmp(cellAt(*x, 0, 0, 0), c.expected, 5)) << c.name;
        // Bytes left over from the first cell would be read as the second, so zeros here show that
        // the loader stopped at the right place.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(cellAt(*x, 0, 0, 1)[k], 0) << c.name;
    }
}

TEST(XmLoader, PackedSizeZeroLeavesThePatternEmpty) {
    Module m = onePatternModule();
    Pattern p;
    p.rows = 3;
    p.forceEmpty = true;
    m.patterns = {p, pattern(2, 2, {{1, 1, Cell{60, 1, 0, 0, 0}}})};
    m.orders = {0, 1};
    ModulePtr x = load(m);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->patterns[0].rows, 3);
    for (std::uint8_t b : x->patterns[0].cells) EXPECT_EQ(b, 0);
    // Comes out right only if the loader takes no cell data for the first pattern and finds the
    // next header directly behind it.
    EXPECT_EQ(cellAt(*x, 1, 1, 1)[0], 60);
}

// The raw values are what the header declares, in bytes; the plain ones are what the loader must
// make of them, in frames.
struct SampleCase {
    const char* name;
    bool sixteenBit;
    std::uint8_t type;
    std::uint32_t rawLength, rawLoopStart, rawLoopLength;
    int length, loopStart, loopLength;
    std::uint8_t loopType;
};

TEST(XmLoader, SampleLengthsAndLoopTypes) {
    // A loop is cut to what the sample holds: start 60 and length 80 would end at 140, so in 100
    // frames the length becomes 40. Without a usable loop the type is loopNone and the loop fields
    // span the whole sample, 0 to its length.
    const SampleCase cases[] = {
        {"16-bit lengths are halved", true, 1, 100, 40, 20, 50, 20, 10, loopForward},
        {"8-bit forward", false, 1, 100, 40, 20, 100, 40, 20, loopForward},
        {"type 2 is ping-pong", false, 2, 100, 40, 20, 100, 40, 20, loopPingPong},
        {"type 3 is ping-pong", false, 3, 100, 40, 20, 100, 40, 20, loopPingPong},
        {"no loop covers the sample", false, 0, 100, 40, 20, 100, 0, 100, loopNone},
        {"16-bit without loop", true, 0, 100, 40, 20, 50, 0, 50, loopNone},
        {"loop length 0 is no loop", false, 1, 100, 40, 0, 100, 0, 100, loopNone},
        {"a loop past the end is cut at the end", false, 1, 100, 60, 80, 100, 60, 40, loopForward},
        {"a loop starting past the end is dropped", false, 2, 100, 150, 10, 100, 0, 100, loopNone},
    };
    for (const SampleCase& c : cases) {
        Sample s;
        s.sixteenBit = c.sixteenBit;
        s.loopType = c.type;
        // As many values as the declared bytes make: 100 bytes are 50 values at 16 bits and 100 at
        // 8 bits.
        s.values.assign(c.rawLength / (c.sixteenBit ? 2 : 1), 0);
        s.rawLengths = true;
        s.rawLength = c.rawLength;
        s.rawLoopStart = c.rawLoopStart;
        s.rawLoopLength = c.rawLoopLength;
        ModulePtr x = load(withInstruments({instrument(s)}));
        ASSERT_TRUE(x) << c.name;
        const XmSample& got = x->instruments[0].ownSamples[0];
        EXPECT_EQ(got.length, c.length) << c.name;
        EXPECT_EQ(got.loopStart, c.loopStart) << c.name;
        EXPECT_EQ(got.loopLength, c.loopLength) << c.name;
        EXPECT_EQ(got.loopType, c.loopType) << c.name;
        // Samples are held as 16-bit values whatever the file had, so later code needs no 8-bit
        // case.
        EXPECT_EQ(got.bitsPerSample, 16) << c.name;
        // Eight values are kept beyond the last frame; the loop guard needs room there when a loop
        // ends with the sample.
        EXPECT_EQ(got.data.size(), static_cast<std::size_t>(c.length) + 8) << c.name;
    }
}

TEST(XmLoader, UndoesDeltaCoding) {
    Sample eight;
    eight.rawData = true;
    eight.data = {0x10, 0xf0, 0x7f, 0x02};  // running sums 0x10, 0x00, 0x7f, 0x81
    eight.rawLengths = true;
    eight.rawLength = 4;
    Sample sixteen;
    sixteen.sixteenBit = true;
    sixteen.rawData = true;
    sixteen.data = {0x00, 0x10, 0x00, 0xf0, 0xff, 0xff, 0x02, 0x80};  // +0x1000, -0x1000, -1, +0x8002
    sixteen.rawLengths = true;
    // Declared lengths count bytes, so four 16-bit values make 8.
    sixteen.rawLength = 8;
    Instrument ins = instrument(eight);
    ins.samples.push_back(sixteen);
    ModulePtr x = load(withInstruments({ins}));
    ASSERT_TRUE(x);
    // An 8-bit value becomes the high byte of a 16-bit one: 0x7f turns into 0x7f00. The sums wrap
    // within 8 bits before that, as 0x10 + 0xf0 = 0x00 shows.
    const std::vector<std::int16_t>& a = x->instruments[0].ownSamples[0].data;
    EXPECT_EQ(a[0], 0x1000);
    EXPECT_EQ(a[1], 0x0000);
    EXPECT_EQ(a[2], 0x7f00);
    EXPECT_EQ(a[3], static_cast<std::int16_t>(0x8100));
    // The running sum starts from 0 again for this sample and wraps at 16 bits: 0xffff + 0x8002
    // leaves 0x8001.
    const std::vector<std::int16_t>& b = x->instruments[0].ownSamples[1].data;
    EXPECT_EQ(b[0], 0x1000);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], -1);
    EXPECT_EQ(b[3], static_cast<std::int16_t>(0x8001));
}

TEST(XmLoader, WritesTheLoopGuard) {
    std::vector<std::int16_t> values = {100, 200, 300, 400, 500, 600, 700, 800};
    Sample forward;
    forward.sixteenBit = true;
    forward.values = values;
    forward.loopType = 1;
    forward.loopStart = 2;
    forward.loopLength = 4;
    Sample pingPong = forward;
    pingPong.loopType = 2;
    Sample none = forward;
    none.loopType = 0;
    Instrument ins = instrument(forward);
    ins.samples.push_back(pingPong);
    ins.samples.push_back(none);
    ModulePtr x = load(withInstruments({ins}));
    ASSERT_TRUE(x);
    const XmInstrument& i = x->instruments[0];
    // The loop covers frames 2 to 5, and the guard overwrites frame 6, which held 700. A forward
    // loop repeats its first value there, 300; a ping-pong loop turns back and repeats its last,
    // 600. Without a loop the data stays whole and a 0 follows it.
    EXPECT_EQ(i.ownSamples[0].data[6], i.ownSamples[0].data[2]);
    EXPECT_EQ(i.ownSamples[0].data[6], 300);
    EXPECT_EQ(i.ownSamples[1].data[6], 600);
    EXPECT_EQ(i.ownSamples[2].data[7], 800);
    EXPECT_EQ(i.ownSamples[2].data[8], 0);
}

TEST(XmLoader, ReadsInstrumentHeaders) {
    Sample s;
    s.values.assign(10, 0);
    s.volume = 40;
    s.finetune = -16;
    s.panning = 200;
    s.relativeNote = -12;
    Instrument ins = instrument(s);
    ins.keymap[48] = 3;
    ins.volume.points = {{0, 64}, {10, 32}, {20, 0}};
    ins.volume.type = envelopeOn | envelopeSustain;
    ins.volume.sustain = 1;
    ins.panning.points = {{0, 32}};
    ins.panning.type = envelopeOn;
    ins.fadeout = 300;
    ins.vibratoType = 2;
    ins.vibratoSweep = 5;
    ins.vibratoDepth = 6;
    ins.vibratoRate = 7;
    // Placed between two full instruments, so the third loads correctly only if the loader steps
    // over the right number of bytes for one without samples.
    Instrument noSamples;
    ModulePtr x = load(withInstruments({ins, noSamples, ins}));
    ASSERT_TRUE(x);
    ASSERT_EQ(x->instrumentCount, 3);
    for (int k : {0, 2}) {
        const XmInstrument& i = x->instruments[k];
        EXPECT_EQ(i.sampleCount, 1);
        // The entry is kept although the instrument has no sample 3; numbers beyond the count are
        // dealt with in instrumentSample.
        EXPECT_EQ(i.keymap[48], 3);
        EXPECT_EQ(i.volumePoints, 3);
        EXPECT_EQ(i.volumeEnvelope[1].x, 10);
        EXPECT_EQ(i.volumeEnvelope[1].y, 32);
        EXPECT_EQ(i.volumeType, envelopeOn | envelopeSustain);
        EXPECT_EQ(i.volumeSustain, 1);
        EXPECT_EQ(i.panningType, 0) << "a single point is no envelope";
        // The loader doubles the fadeout of the file: 300 becomes 600.
        EXPECT_EQ(i.fadeout, 600);
        EXPECT_EQ(i.vibratoType, 2);
        EXPECT_EQ(i.vibratoSweep, 5);
        EXPECT_EQ(i.vibratoDepth, 6);
        EXPECT_EQ(i.vibratoRate, 7);
        const XmSample& got = i.ownSamples[0];
        EXPECT_EQ(got.volume, 40);
        EXPECT_EQ(got.finetune, -16);
        EXPECT_EQ(got.panning, 200);
        EXPECT_EQ(got.relativeNote, -12);
        // Compares addresses: an index past the sample count must yield the one shared
        // emptySample, so callers get a valid reference without checking.
        EXPECT_EQ(&instrumentSample(i, 1), &emptySample);
    }
    EXPECT_EQ(x->instruments[1].sampleCount, 0);
    EXPECT_EQ(&instrumentSample(x->instruments[1], 0), &emptySample);
}

// A module that must not load, with a piece of the message that has to come back. The piece names
// the limit, so a refusal for some other reason fails the test.
struct RefusalCase {
    const char* name;
    Module module;
    const char* reasonWord;
};

TEST(XmLoader, RefusesWithAReason) {
    Module tooManySamples = onePatternModule();
    Instrument seventeen;
    // Only the count in the header is wrong; no samples are attached.
    seventeen.sampleCountField = 17;
    tooManySamples.instruments = {seventeen};
    Module tooManyChannels = onePatternModule();
    tooManyChannels.channels = 33;
    // The pattern gets 33 channels as well, so that the channel count is the only thing out of
    // order.
    tooManyChannels.patterns = {pattern(1, 33, {})};
    Module tooLong = onePatternModule();
    tooLong.songLengthField = 257;
    Sample huge;
    huge.rawLengths = true;
    // No data backs the declared length. Missing data would read as zeros and not be refused, so
    // the limit has to be checked on the header's figure.
    huge.rawLength = (16u << 20) + 1;  // 8-bit: one frame over
    huge.rawData = true;
    Module hugeSample = withInstruments({instrument(huge)});
    Sample bigSixteen = huge;
    bigSixteen.sixteenBit = true;
    // Bytes again: 2 * 16777216 + 2 bytes are 16777217 frames, one over the same limit as the
    // 8-bit case.
    bigSixteen.rawLength = 2 * (16u << 20) + 2;
    Module hugeSixteen = withInstruments({instrument(bigSixteen)});
    Sample large = huge;
    // Below the limit for a single sample, so only the total can refuse the module: four of these
    // make 60 M frames and would fit in 64 M, the fifth does not.
    large.rawLength = 15u << 20;
    Instrument five = instrument(large);
    for (int k = 0; k < 4; ++k) five.samples.push_back(large);  // 75 M frames in all
    Module tooMuchSample = withInstruments({five});
    const RefusalCase cases[] = {
        {"17 samples", tooManySamples, "16 samples"},
        {"33 channels", tooManyChannels, "32 channels"},
        {"song length 257", tooLong, "256 orders"},
        {"8-bit sample of 16 M + 1 frames", hugeSample, "16 M frames"},
        {"16-bit sample of 16 M + 1 frames", hugeSixteen, "16 M frames"},
        {"five samples of 15 M frames", tooMuchSample, "64 M frames"},
    };
    for (const RefusalCase& c : cases) {
        const char* failure = nullptr;
        EXPECT_FALSE(load(c.module, &failure)) << c.name;
        // Must stop the test on null, because the next line builds a string from the pointer.
        ASSERT_NE(failure, nullptr) << c.name;
        EXPECT_NE(std::string(failure).find(c.reasonWord), std::string::npos) << c.name << ": " << failure;
    }
}

TEST(XmLoader, NeedsAnInstalledStreamThatOpens) {
    const char* failure = nullptr;
    installModuleStream(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(moduleStreamInstalled());
    EXPECT_EQ(loadModule("x.xm", &failure), nullptr);
    EXPECT_NE(failure, nullptr);

    // Installed only to get hold of a complete set of operations; nothing is loaded from it.
    installMemoryModuleStream(nullptr, 0);
    const ModuleStream& memory = installedModuleStream();
    // Four of five operations install nothing.
    installModuleStream(memory.open, memory.close, memory.read, memory.seek, nullptr);
    EXPECT_FALSE(moduleStreamInstalled());

    // The return type is spelled out because nullptr alone would give the lambda a type that does
    // not fit the open operation.
    auto neverOpens = [](const char*) -> void* { return nullptr; };
    installMemoryModuleStream(nullptr, 0);
    // A copy, so the four working operations remain at hand while another stream is installed.
    // With all five present the stream counts as installed, and the failure comes from opening it.
    const ModuleStream s = installedModuleStream();
    installModuleStream(neverOpens, s.close, s.read, s.seek, s.tell);
    // Cleared so that the message of the earlier failure cannot pass for a new one.
    failure = nullptr;
    EXPECT_EQ(loadModule("x.xm", &failure), nullptr);
    EXPECT_NE(failure, nullptr);
    installModuleStream(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Counts no fixed table limits load as they stand, however unusual.
TEST(XmLoader, LoadsLargeCountsAsTheyStand) {
    Module m = onePatternModule();
    m.patterns.push_back(pattern(300, 2, {{299, 1, Cell{50, 3, 0, 0, 0}}}));
    // With the two above this makes 257 patterns; like the 300 rows, that is more than a single
    // byte can count.
    for (int p = 2; p < 257; ++p) m.patterns.push_back(pattern(1, 2, {}));
    m.orders = {1, 0};
    Sample s;
    s.values = {7, 8};
    for (int k = 0; k < 129; ++k) m.instruments.push_back(instrument(s));
    const char* failure = nullptr;
    ModulePtr x = load(m, &failure);
    ASSERT_TRUE(x) << failure;
    EXPECT_EQ(x->patternSlots, 257);
    EXPECT_EQ(x->patterns[1].rows, 300);
    EXPECT_EQ(cellAt(*x, 1, 299, 1)[0], 50);
    EXPECT_EQ(x->instrumentCount, 129);
    // The last of the 129 is loaded in full, although a cell naming instrument 129 would be read
    // as having none.
    EXPECT_EQ(x->instruments[128].ownSamples[0].length, 2);
}

// A cut file reads as zeros from the cut on: every sample keeps its
// declared length and loop, and the zero deltas hold the last value.
TEST(XmLoader, TruncatedSampleDataReadsAsZeroDeltas) {
    Sample s;
    s.sixteenBit = true;
    s.values = {1000, 2000, 3000, 4000};
    s.loopType = 1;
    s.loopLength = 4;
    Sample missing;
    missing.values = {0x10, 0x20, 0x30};
    Instrument ins = instrument(s);
    ins.samples.push_back(missing);
    std::vector<std::uint8_t> bytes = write(withInstruments({ins}));
    bytes.resize(bytes.size() - 3 - 4);  // the second sample and two values of the first are missing
    ModulePtr x = loadBytes(bytes);
    ASSERT_TRUE(x);
    const XmSample& got = x->instruments[0].ownSamples[0];
    ASSERT_EQ(got.length, 4);
    EXPECT_EQ(got.loopStart, 0);
    EXPECT_EQ(got.loopLength, 4);
    const std::vector<std::int16_t> expected = {1000, 2000, 2000, 2000, 1000};  // then the loop guard
    EXPECT_EQ(std::vector<std::int16_t>(got.data.begin(), got.data.begin() + 5), expected);
    const XmSample& second = x->instruments[0].ownSamples[1];
    ASSERT_EQ(second.length, 3);
    // With no data left, this sample sums zeros from 0 and is silent; it must not carry on from
    // the 2000 where the first one stopped.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(second.data[i], 0) << i;
}

// Two channels play a constant and its negative: correct, they cancel. The
// file is cut after the first value of the negative one; its zero deltas
// hold that value, so the cancellation must last.
TEST(XmLoader, TruncatedModuleStillCancels) {
    Sample up, down;
    up.sixteenBit = down.sixteenBit = true;
    up.values.assign(40000, 8000);
    down.values.assign(40000, -8000);
    // A row lasts 6 ticks of 20 ms at 125 bpm, so 64 rows take 7.68 seconds and the one second
    // rendered below never reaches the pattern's end.
    Module m = rowsModule({{0, 0, Cell{49, 1, 0, 0, 0}}, {0, 1, Cell{49, 2, 0, 0, 0}}}, 64, 2, 6);
    m.instruments = {instrument(up), instrument(down)};
    std::vector<std::uint8_t> bytes = write(m);
    // The negative sample is the last 80000 bytes of the file. Two of them stay, the first delta
    // of -8000.
    bytes.resize(bytes.size() - 2 * 40000 + 2);
    ModulePtr x = loadBytes(bytes);
    ASSERT_TRUE(x);
    ASSERT_EQ(x->instruments[1].ownSamples[0].length, 40000);
    ASSERT_TRUE(beginMusicRender(x.get(), 0));
    std::vector<std::int16_t> pcm(2 * 44100);
    renderMusicFrames(pcm.data(), 44100);
    // The render has to end before x releases the module at the end of the test.
    endMusicRender();
    int peak = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // One step is allowed for rounding. Had the negative sample dropped to 0 after the cut, the
    // first channel would be heard alone.
    EXPECT_LE(peak, 1);
}

TEST(XmLoader, EnvelopeCountsAreCapped) {
    Sample s;
    s.values.assign(4, 0);
    Instrument ins = instrument(s);
    for (int k = 0; k < 12; ++k) ins.volume.points.push_back({k * 2, 100});
    ins.volume.type = envelopeOn;
    ModulePtr x = load(withInstruments({ins}));
    ASSERT_TRUE(x);
    EXPECT_EQ(x->instruments[0].volumePoints, 12);
    EXPECT_EQ(x->instruments[0].volumeEnvelope[3].y, 64) << "values are capped at 64";

    std::vector<std::uint8_t> bytes = write(withInstruments({ins}));
    // The point count byte: instrument start + 29 + 4 + 96 + 48 + 48.
    std::size_t instrumentStart = 60 + 276 + 9 + 8;  // one pattern of 4 rows x 2 empty one-byte cells
    // Makes sure that the sum of offsets, 353 + 225 = 578, really hits the count; if the writer's
    // layout changes, the test stops here instead of patching some other byte.
    ASSERT_EQ(bytes[instrumentStart + 29 + 4 + 96 + 96], 12);
    // An envelope in the file has room for 12 points of 4 bytes, 48 in all, so a count of 200
    // taken at its word would lead far beyond it.
    bytes[instrumentStart + 29 + 4 + 96 + 96] = 200;
    x = loadBytes(bytes);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->instruments[0].volumePoints, 12);
}
