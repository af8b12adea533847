/*
 * Loads the built-in module by name and checks its song layout, its instruments and the cells of
 * its patterns. The fixture gives each test a freshly loaded module and releases it afterwards.
 * Song length and pattern count are asserted before the fixed tables are compared, so a wrong size
 * ends the test before any indexing. The cell walk reads raw bytes and looks up instrument flags
 * to follow sustained notes.
 */
#include <gtest/gtest.h>

#include "audio/module_stream.h"
#include "audio/xm_loader.h"

// The built-in module as the game uses it: its layout, and only the effects
// and volume-column commands whose playback matches other players.
class BuiltinModule : public ::testing::Test {
protected:
    void SetUp() override {
        installBuiltinModuleStream();
        module = loadModule("f.xm");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { releaseModule(module); }
    XmModule* module = nullptr;

    // Cells lie row by row with a row's channels side by side: with 16 channels, row 2 channel 3
    // is cell 35. The caller keeps row below that pattern's own row count.
    const std::uint8_t* cell(int pattern, int row, int channel) const {
        return &module->patterns[pattern].cells[(row * module->channels + channel) * cellBytes];
    }
};

TEST_F(BuiltinModule, HasTheLayoutTheGameEntersItBy) {
    EXPECT_EQ(module->channels, 16);
    ASSERT_EQ(module->songLength, 10);
    const int orders[10] = {6, 4, 0, 1, 2, 3, 7, 5, 3, 8};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(module->orderTable[i], orders[i]) << i;
    ASSERT_EQ(module->patternSlots, 9);
    const int rows[9] = {128, 128, 128, 128, 128, 128, 64, 128, 16};
    for (int p = 0; p < 9; ++p) EXPECT_EQ(module->patterns[p].rows, rows[p]) << p;
    EXPECT_EQ(module->instrumentCount, 15);
    EXPECT_TRUE(module->flags & flagLinearFrequencies);
    // In XM terms this is 8 ticks a row. At 160 BPM a tick lasts 2.5 / 160 s = 15.625 ms, so a row
    // takes 125 ms and a 128-row pattern 16 s.
    EXPECT_EQ(module->defaultTempo, 8);
    EXPECT_EQ(module->defaultBpm, 160);
    EXPECT_LT(module->restartPosition, module->songLength);
}

TEST_F(BuiltinModule, EveryInstrumentIsOneSampleUnderAVolumeEnvelopeThatEnds) {
    for (int i = 0; i < module->instrumentCount; ++i) {
        SCOPED_TRACE(i);
        const XmInstrument& in = module->instruments[i];
        EXPECT_EQ(in.sampleCount, 1);
        EXPECT_TRUE(in.volumeType & envelopeOn);
        // No envelope loops: a sustain point on a loop end is played
        // differently by different players.
        EXPECT_FALSE(in.volumeType & envelopeLoop);
        ASSERT_GE(in.volumePoints, 2);
        const XmSample& s = in.ownSamples[0];
        EXPECT_GT(s.length, 0);
        EXPECT_EQ(s.bitsPerSample, 16);
        // A looped sample has no end of its own, so only an envelope that finishes at 0 silences
        // it.
        if (s.loopType != loopNone) { EXPECT_EQ(in.volumeEnvelope[in.volumePoints - 1].y, 0) << "a looped sample must fade out"; }
        for (int k = 0; k < keymapSize; ++k) ASSERT_EQ(in.keymap[k], 0);
    }
}

TEST_F(BuiltinModule, UsesOnlyCommandsPlayersAgreeOn) {
    for (int p = 0; p < module->patternSlots; ++p) {
        for (int ch = 0; ch < module->channels; ++ch) {
            // Tracked per channel and reset for each pattern, which is why rows are the innermost
            // loop.
            bool holding = false;
            int instrument = 0;
            for (int r = 0; r < module->patterns[p].rows; ++r) {
                SCOPED_TRACE(testing::Message() << "pattern " << p << " row " << r << " channel " << ch);
                const std::uint8_t* c = cell(p, r, ch);
                std::uint8_t note = c[0], volume = c[2], effect = c[3];
                ASSERT_TRUE(note <= 96 || note == noteKeyOff);
                ASSERT_LE(c[1], module->instrumentCount);
                // Set-volume only: the column's slides run on the row tick
                // here but not in other players.
                ASSERT_TRUE(volume == 0 || (volume >= 0x10 && volume <= 0x50));
                // Tone portamento is the only effect; no Kxx, no EDx.
                ASSERT_TRUE((effect == 0 && c[4] == 0) || (effect == 3 && c[4] != 0));
                // Instrument numbers are 1-based and 0 means none given, so a note without a
                // number uses the channel's last one.
                if (c[1]) instrument = c[1];
                if (note == noteKeyOff) holding = false;
                else if (note && instrument && (module->instruments[instrument - 1].volumeType & envelopeSustain))
                    holding = true;
            }
            // A sustain point holds the envelope until a key-off, so a note begun under one needs
            // its key-off within the same pattern.
            EXPECT_FALSE(holding) << "pattern " << p << " channel " << ch << " ends on a held note";
        }
    }
}
