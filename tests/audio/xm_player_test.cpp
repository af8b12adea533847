/*
 * Plays small songs built in memory and checks what the XM player leaves in the module, its
 * channels and their mixer voices after a given number of ticks. PlayerRun loads the song, sets up
 * the mixer and resets the song to an order, and each tick() then calls the tick handler once
 * without rendering audio. A row lasts as many ticks as the song's tempo, and its first tick reads
 * the cells, so a case reaches row n by running n times the tempo and one tick more. The mixer and
 * player state is global, so only one run may be live at a time. The last case goes through
 * renderChunk instead, to tie ticks to rendered samples.
 */
#include <gtest/gtest.h>

#include "audio/music_render.h"
#include "audio/xm_fixture.h"

using namespace xmtest;

namespace {

// Cell arguments as plain ints, narrowed to bytes here. The defaults suit rowsModule, whose only
// instrument is number 1; instrument 0 leaves the channel's instrument alone, and volume byte 0 is
// no volume command. Note 97 is the key-off, not a pitch.
Cell note(int n, int instrument = 1, int volume = 0, int effect = 0, int parameter = 0) {
    return Cell{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(instrument), static_cast<std::uint8_t>(volume),
                static_cast<std::uint8_t>(effect), static_cast<std::uint8_t>(parameter)};
}

// Note 0 and instrument 0 keep the sounding note running, so that just the effect or the volume
// byte acts on it.
Cell effect(int e, int parameter, int volume = 0) { return note(0, 0, volume, e, parameter); }

}  // namespace

TEST(XmPlayer, TickLengthFollowsTheBpm) {
    // The lengths are 44100 x 2.5 / bpm, truncated: 110250 / 160 = 689.06 gives 689, and 110250 /
    // 32 = 3445.3 gives 3445.
    const std::pair<int, int> cases[] = {{160, 689}, {125, 882}, {32, 3445}, {255, 432}};
    for (auto [bpm, samples] : cases) {
        XmModule m;
        setBpm(m, bpm);
        EXPECT_EQ(m.samplesPerTick, samples) << bpm;
        EXPECT_EQ(m.bpm, bpm);
    }
    // Zero would also be the divisor in the length formula. Only the lower bound is checked, so
    // the exact fallback length is free to change.
    XmModule broken;
    setBpm(broken, 0);
    EXPECT_GE(broken.samplesPerTick, 1) << "a zero BPM must not stall the renderer";
}

TEST(XmPlayer, ResetSongStartsAtTheOrderPosition) {
    Module m = rowsModule({{0, 0, note(49)}});
    m.tempo = 8;
    m.bpm = 160;
    // Four entries for the same pattern, so that order 3 is a valid place to start.
    m.orders = {0, 0, 0, 0};
    PlayerRun run(m, 3);
    ASSERT_TRUE(run.module);
    EXPECT_EQ(run.module->orderPosition, 3);
    EXPECT_EQ(run.module->speed, 8);
    EXPECT_EQ(run.module->samplesPerTick, 689);
    EXPECT_EQ(run.module->row, 0);
    EXPECT_EQ(run.module->tick, 0);
    // No tick has run yet. With no samples left of a current tick, the first one is due before any
    // audio is rendered.
    EXPECT_EQ(run.module->samplesLeft, 0);
    // -1 stands for no pending jump; 0 could not, being a valid row and order.
    EXPECT_EQ(run.module->nextRow, -1);
    EXPECT_EQ(run.module->nextOrder, -1);
    EXPECT_EQ(run.module->currentGlobalVolume, 64);
}

// The patterns have two and three rows, so each row list shows which pattern an order entry
// picked. After the last order the song goes on at restart position 1, not at 0.
TEST(XmPlayer, RowsAndOrdersAdvanceAndTheSongRestarts) {
    Module m = rowsModule({}, 2);
    m.patterns.push_back(pattern(3, 1, {}));
    m.orders = {0, 1, 0};
    m.restartPosition = 1;
    m.tempo = 2;
    PlayerRun run(m);
    std::vector<std::pair<int, int>> seen;
    // Twelve rows of two ticks: one pass over orders 0, 1, 2 and a second one over 1, 2.
    for (int i = 0; i < 2 * (2 + 3 + 2 + 3 + 2); ++i) {
        // Tick 0 before the call means that this call starts a row. The position is read after it,
        // because the row number moves on only in that call and would still name the old row
        // before it.
        if (run.module->tick == 0) {
            run.tick();
            seen.push_back({run.module->orderPosition, run.module->row});
        } else {
            run.tick();
        }
    }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1},
                                                       {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}};
    EXPECT_EQ(seen, expected);
}

TEST(XmPlayer, SpeedAndTempoEffects) {
    struct Case {
        int parameter, speed, bpm;
    };
    // Parameters below 0x20 set the ticks per row and leave the BPM at 125; from 0x20 up they set
    // the BPM and leave the speed at 6. 0x1f and 0x20 are the two sides of that limit.
    const Case cases[] = {{0x00, 0, 125}, {0x01, 1, 125}, {0x1f, 31, 125}, {0x20, 6, 32}, {0xff, 6, 255}};
    for (const Case& c : cases) {
        PlayerRun run(rowsModule({{0, 0, effect(0xf, c.parameter)}}));
        run.tick();
        EXPECT_EQ(run.module->speed, c.speed) << c.parameter;
        EXPECT_EQ(run.module->bpm, c.bpm) << c.parameter;
    }
}

TEST(XmPlayer, SpeedZeroFreezesTheRow) {
    PlayerRun run(rowsModule({{0, 0, effect(0xf, 0)}, {1, 0, note(49)}}));
    run.ticks(500);
    EXPECT_EQ(run.module->row, 0);
    EXPECT_EQ(run.module->orderPosition, 0);
    // The tick count keeps growing but never meets a row end, so the note in row 1 is not reached.
    EXPECT_EQ(run.module->tick, 500);
}

TEST(XmPlayer, MiddleCPlaysAt8363Hz) {
    PlayerRun run(rowsModule({{0, 0, note(49)}}));
    run.tick();
    // Note 49 is stored as 48, counting from zero, and the period is 7680 - 64 x 48 = 4608. A
    // semitone is 64 period units, and a smaller period is a higher pitch.
    EXPECT_EQ(run.channel().notePeriod, 4608);
    EXPECT_EQ(run.channel().period, 4608);
    EXPECT_EQ(run.voice().frequency, 8363);
    EXPECT_EQ(run.voice().sample, &run.module->instruments[0].ownSamples[0]);
}

TEST(XmPlayer, RelativeNoteAndFinetuneMoveThePeriod) {
    Module m = rowsModule({{0, 0, note(49)}});
    m.instruments[0].samples[0].relativeNote = 12;
    m.instruments[0].samples[0].finetune = -15;
    PlayerRun run(m);
    run.tick();
    // 49 - 1 + 12 = 60.
    EXPECT_EQ(run.channel().realNote, 60);
    // -15 / 2 is -7, and subtracting it adds 7. An arithmetic shift would give -8 and a period one
    // higher.
    EXPECT_EQ(run.channel().notePeriod, 7680 - 64 * 60 + 7) << "finetune / 2 truncates toward zero";
}

TEST(XmPlayer, ArpeggioCyclesEveryThreeTicks) {
    // Parameter 0x37 plays the note itself, then 3 and 7 semitones above it: 8363 x 2^(3/12) =
    // 9945 and 8363 x 2^(7/12) = 12530. Nine ticks hold three whole cycles within one row.
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x0, 0x37)}}, 8, 1, 9));
    std::vector<int> frequencies;
    for (int t = 0; t < 9; ++t) {
        run.tick();
        frequencies.push_back(run.voice().frequency);
    }
    const std::vector<int> expected = {8363, 9945, 12530, 8363, 9945, 12530, 8363, 9945, 12530};
    EXPECT_EQ(frequencies, expected);
}

TEST(XmPlayer, PortamentoUpStopsAtPeriod56) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x1, 0xff)}}, 8, 1, 31));
    run.tick();
    run.tick();
    // A slide moves the period by four times its parameter, 255 x 4 = 1020, on each tick except
    // the row's first, so two ticks make one step.
    EXPECT_EQ(run.channel().period, 4608 - 1020);
    run.ticks(10);
    // The fourth of these ten steps would go from 528 to below zero. It is held at 56, and the
    // remaining steps leave it there.
    EXPECT_EQ(run.channel().period, 56);
    EXPECT_EQ(run.voice().frequency, 508852);
}

TEST(XmPlayer, PortamentoMemories) {
    // 2xx with 00 reuses the last speed; 1xx keeps its own.
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x2, 0x10)}, {1, 0, effect(0x1, 0x04)}, {2, 0, effect(0x2, 0)}},
                             8, 1, 2));
    // At two ticks a row each slide acts once: 0x10 x 4 = 64 down in pitch, then 0x04 x 4 = 16 up.
    run.ticks(2);
    EXPECT_EQ(run.channel().period, 4608 + 64);
    run.ticks(2);
    EXPECT_EQ(run.channel().period, 4608 + 64 - 16);
    run.ticks(2);
    EXPECT_EQ(run.channel().period, 4608 + 64 - 16 + 64);
}

TEST(XmPlayer, TonePortamentoGlidesToTheNoteWithoutRetrigger) {
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, note(61, 0, 0, 0x3, 0x20)}}, 8, 1, 8));
    run.ticks(8);
    // A trigger on a sounding voice moves the channel to its partner voice for the cross-fade, so
    // an unchanged voice number shows that nothing was triggered. The later cases rely on this
    // too.
    int voiceBefore = run.channel().voice;
    run.tick();
    // Twelve semitones of 64 units above the old note. The row only sets the target; the glide
    // starts with the next tick.
    EXPECT_EQ(run.channel().portaTarget, 4608 - 768);
    EXPECT_EQ(run.channel().period, 4608) << "the row does not take the note over";
    EXPECT_EQ(run.channel().voice, voiceBefore) << "no new trigger";
    run.tick();
    EXPECT_EQ(run.channel().period, 4608 - 128);
    // Seven steps of 0x20 x 4 = 128 would cover 896, more than the 768 to go, so the last one must
    // not overshoot.
    run.ticks(6);
    EXPECT_EQ(run.channel().period, 4608 - 768) << "stops at the target";
    EXPECT_EQ(run.voice().frequency, 16726);
}

TEST(XmPlayer, VolumeColumnOnTheRowAndOnTicks) {
    struct Case {
        const char* name;
        int volumeByte;
        int afterRow, afterTwoTicks;
    };
    // The sample's own volume is 64 (set on the instrument's row 0); row 1
    // carries the command.
    const Case cases[] = {
        {"set 0x30", 0x30, 0x20, 0x20},     {"slide down 6x", 0x63, 64 - 3, 64 - 9}, {"slide up 7x", 0x72, 64, 64},
        {"fine down 8x", 0x85, 59, 59},     {"fine up 9x", 0x91, 64, 64},           {"values 0x51.. do nothing", 0x55, 64, 64},
        {"values 0x01.. do nothing", 0x05, 64, 64},
    };
    // The slides 6x and 7x act on the row's first tick as well as on the later ones: 0x63 gives 61
    // at once and 55 two ticks later. The fine commands act once, and upward moves stop at 64. The
    // set command subtracts 0x10, so 0x30 means 0x20.
    for (const Case& c : cases) {
        PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, effect(0, 0, c.volumeByte)}}, 8, 1, 4));
        run.ticks(4);
        run.tick();
        EXPECT_EQ(run.channel().volume, c.afterRow) << c.name;
        run.ticks(2);
        EXPECT_EQ(run.channel().volume, c.afterTwoTicks) << c.name;
    }
}

TEST(XmPlayer, VolumeColumnPanningAndVibrato) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0xc4)}, {1, 0, effect(0, 0, 0xd3)}, {2, 0, effect(0, 0, 0xe2)}}, 8, 1,
                             3));
    run.tick();
    // The low digit times 16: 0xc4 sets 4 x 16 = 64.
    EXPECT_EQ(run.channel().panning, 64);
    run.ticks(3);
    EXPECT_EQ(run.channel().panning, 64 - 3) << "row";
    run.ticks(2);
    EXPECT_EQ(run.channel().panning, 64 - 9) << "and both ticks";
    // This completes the third row, whose slide of 2 has acted on all three ticks.
    run.ticks(3);
    EXPECT_EQ(run.channel().panning, 64 - 9 + 6);
}

TEST(XmPlayer, VibratoOffsetsThePitchAndComesBack) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x4, 0x8f)}, {1, 0, note(0)}}, 8, 1, 8));
    std::vector<int> deltas;
    for (int t = 0; t < 8; ++t) {
        run.tick();
        deltas.push_back(run.channel().periodDelta);
    }
    // The row and the first tick use position 0; each tick then steps it
    // by 8 of the 64 positions. Depth 15: |sin| x 256 x 15 / 32, low two
    // bits cleared, against the sign of the position. Positions 16 and -16
    // lie just short of the sine's peak: w = 255, not 256, which gives 116.
    const std::vector<int> expected = {0, 0, -84, -116, -84, 0, 84, 116};
    // At position 8, w is 181, and 181 x 15 / 32 = 84 already has its low two bits clear. At
    // position 16, 255 x 15 / 32 = 119 becomes 116. Offsets on the positive half are negative, so
    // the pitch rises first.
    EXPECT_EQ(deltas, expected);
    // The last tick left an offset of 116, so this row has to clear it. Its cell names the
    // instrument but holds no note.
    run.tick();
    EXPECT_EQ(run.channel().periodDelta, 0) << "the next row without vibrato is back on pitch";
}

TEST(XmPlayer, KeyOffWithoutEnvelopeSilencesAtOnce) {
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, note(97, 0)}}, 8, 1, 2));
    run.ticks(2);
    EXPECT_EQ(run.voice().level, 127);
    run.tick();
    EXPECT_EQ(run.channel().keyOff, 1);
    EXPECT_EQ(run.voice().level, 0);
}

TEST(XmPlayer, KeyOffEffectActsWhateverItsParameter) {
    // Rows have two ticks here, so if the parameter were taken as a tick number, tick 5 would
    // never come and the note would sound on.
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, effect(0x14, 0x05)}}, 8, 1, 2));
    run.ticks(3);
    EXPECT_EQ(run.channel().keyOff, 1);
    EXPECT_EQ(run.voice().level, 0);
}

TEST(XmPlayer, KeyOffReleasesTheSustainAndFades) {
    Module m = rowsModule({{0, 0, note(49)}, {3, 0, note(97, 0)}}, 64, 1, 4);
    Instrument& ins = m.instruments[0];
    ins.volume.points = {{0, 64}, {2, 32}, {6, 0}};
    // An index into the points, not a tick: the envelope waits at {2, 32} until the key-off.
    ins.volume.sustain = 1;
    ins.volume.type = envelopeOn | envelopeSustain;
    ins.fadeout = 1024;
    PlayerRun run(m);
    run.ticks(12);
    EXPECT_EQ(run.channel().volumeEnvelope.output, 32) << "held at the sustain point";
    EXPECT_EQ(run.channel().fade, 65536);
    run.tick();  // the key-off row
    // Each tick takes off twice the fadeout value, from the key-off tick itself on.
    EXPECT_EQ(run.channel().fade, 65536 - 2048);
    run.ticks(3);
    EXPECT_EQ(run.channel().fade, 65536 - 4 * 2048);
    EXPECT_LT(run.channel().volumeEnvelope.output, 32) << "past the sustain point";
    // The whole fade takes 65536 / 2048 = 32 ticks. By now 44 have run, so the value must stop at
    // 0 and not go below it.
    run.ticks(40);
    EXPECT_EQ(run.channel().fade, 0);
    EXPECT_EQ(run.voice().level, 0);
}

TEST(XmPlayer, VolumeEnvelopeFollowsItsPointsAndLoops) {
    Module m = rowsModule({{0, 0, note(49)}}, 64, 1, 31);
    Instrument& ins = m.instruments[0];
    ins.volume.points = {{0, 0}, {4, 64}, {8, 32}, {20, 0}};
    ins.volume.loopStart = 1;
    ins.volume.loopEnd = 2;
    ins.volume.type = envelopeOn | envelopeLoop;
    PlayerRun run(m);
    std::vector<int> outputs;
    for (int t = 0; t < 14; ++t) {
        run.tick();
        outputs.push_back(run.channel().volumeEnvelope.output);
    }
    // The envelope rises by 16 a tick, then falls by 8. Tick 8, the loop end, is replaced by tick
    // 4, so the output goes from 40 to 64 and the 32 of the end point never shows.
    const std::vector<int> expected = {0, 16, 32, 48, 64, 56, 48, 40, 64, 56, 48, 40, 64, 56};
    EXPECT_EQ(outputs, expected);
}


TEST(XmPlayer, NoteDelayHoldsTheRowUntilItsTick) {
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, note(61, 1, 0x20, 0xe, 0xd2)}}, 8, 1, 4));
    run.ticks(4);
    int voiceBefore = run.channel().voice;
    // The volume byte waits with the note, so the channel keeps volume 64 as well as its old
    // pitch.
    run.tick();  // the row: nothing reaches the voice
    EXPECT_EQ(run.channel().voice, voiceBefore);
    EXPECT_EQ(run.voice().frequency, 8363);
    EXPECT_EQ(run.channel().volume, 64);
    run.tick();
    EXPECT_EQ(run.channel().voice, voiceBefore);
    EXPECT_EQ(run.voice().frequency, 8363);
    run.tick();  // tick 2: the delayed note with its volume byte
    EXPECT_NE(run.channel().voice, voiceBefore);
    EXPECT_EQ(run.voice().frequency, 16726);
    EXPECT_EQ(run.channel().volume, 0x10);
    EXPECT_EQ(run.voice().level, 31);
}

TEST(XmPlayer, NoteDelayZeroNeverFires) {
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, note(61, 1, 0, 0xe, 0xd0)}}, 8, 1, 4));
    run.ticks(4);
    int voiceBefore = run.channel().voice;
    // All four ticks of the row pass without the note: the row withholds it, and a delay of 0
    // matches no later tick, so it is dropped altogether.
    run.ticks(4);
    EXPECT_EQ(run.channel().voice, voiceBefore);
    EXPECT_EQ(run.voice().frequency, 8363);
}

TEST(XmPlayer, NoteCutOnItsTick) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0xe, 0xc2)}}, 8, 1, 4));
    run.ticks(2);
    EXPECT_EQ(run.voice().level, 127);
    // The third call is tick 2, since the row itself is tick 0. The cut sets the channel volume to
    // 0 and leaves the sample on the voice.
    run.tick();
    EXPECT_EQ(run.channel().volume, 0);
    EXPECT_EQ(run.voice().level, 0);
}

TEST(XmPlayer, FinePortamentoDownWithMemory) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0xe, 0x23)}, {1, 0, effect(0xe, 0x20)}}, 8, 1, 2));
    run.ticks(2);
    // A fine slide acts once in its row, 3 x 4 = 12, and the second tick adds nothing. Parameter
    // 0x20 in the next row reuses the 3.
    EXPECT_EQ(run.channel().period, 4608 + 12);
    run.ticks(2);
    EXPECT_EQ(run.channel().period, 4608 + 24);
}

TEST(XmPlayer, Retrigger) {
    struct Case {
        const char* name;
        int parameter;
        int triggers;  // on ticks 1..3
        int volume;    // after tick 3
    };
    // The high digit picks the volume change and the low digit the interval in ticks. R21 fires on
    // ticks 1, 2 and 3, so 64 - 3 x 2 = 58; R72 fires on tick 2 alone, so 64 / 2 = 32.
    const Case cases[] = {
        {"R81 every tick, volume unchanged", 0x81, 3, 64},
        {"R80 has no interval", 0x80, 0, 64},
        {"R21 every tick, volume -2", 0x21, 3, 58},
        {"R72 every second tick, halved", 0x72, 1, 32},
        {"R02 keeps the volume", 0x02, 1, 64},
    };
    for (const Case& c : cases) {
        PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x1b, c.parameter)}}, 8, 1, 4));
        run.tick();
        int triggers = 0;
        for (int t = 1; t <= 3; ++t) {
            // Compared on every tick, because triggers alternate between two voices and a second
            // one would bring the first number back.
            int before = run.channel().voice;
            run.tick();
            triggers += run.channel().voice != before;
        }
        EXPECT_EQ(triggers, c.triggers) << c.name;
        EXPECT_EQ(run.channel().volume, c.volume) << c.name;
    }
}

// Each Rx1 retrigger changes the volume by the rule's table for x (products
// truncated, the result clamped to 0..64); 41 is odd and not a multiple of
// three, so every truncation shows. Worked out by hand from the table.
TEST(XmPlayer, RetriggerVolumeModes) {
    struct Case {
        int mode, from, to;
    };
    // For example, mode 6 gives 41 x 2 / 3 = 27, mode 7 gives 41 / 2 = 20 and mode 14 gives 41 x 3
    // / 2 = 61. The last two cases reach the limits: 10 - 16 is held at 0 and 60 + 16 at 64.
    const Case cases[] = {
        {0, 41, 41},  {1, 41, 40},  {2, 41, 39},  {3, 41, 37},  {4, 41, 33},  {5, 41, 25},
        {6, 41, 27},  {7, 41, 20},  {8, 41, 41},  {9, 41, 42},  {10, 41, 43}, {11, 41, 45},
        {12, 41, 49}, {13, 41, 57}, {14, 41, 61}, {15, 41, 64}, {5, 10, 0},   {13, 60, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R" << c.mode << "1 from " << c.from);
        // The volume byte sets the starting volume, and interval 1 makes the first tick after the
        // row apply the mode exactly once.
        PlayerRun run(rowsModule({{0, 0, note(49, 1, 0x10 + c.from, 0x1b, c.mode << 4 | 1)}}, 8, 1, 4));
        run.tick();
        ASSERT_EQ(run.channel().volume, c.from);
        int before = run.channel().voice;
        run.tick();
        EXPECT_EQ(run.channel().volume, c.to);
        EXPECT_NE(run.channel().voice, before) << "every mode retriggers";
    }
}

TEST(XmPlayer, SampleOffset) {
    PlayerRun run(rowsModule({{0, 0, note(49, 1, 0, 0x9, 0x02)}, {1, 0, note(49, 0, 0, 0x9, 0x00)},
                              {2, 0, note(49, 0, 0, 0x9, 0x04)}},
                             8, 1, 1));
    run.tick();
    // The parameter counts blocks of 256 values, so 0x02 starts at 512. The position has 32
    // fraction bits, and the shift leaves the whole sample index.
    EXPECT_EQ(run.voice().position >> 32, 512u);
    EXPECT_EQ(run.voice().startOffset, 0);
    // A marker: had the next row not restarted the sample, 700 would still be there.
    run.voice().position = std::uint64_t{700} << 32;
    run.tick();
    EXPECT_EQ(run.voice().position >> 32, 512u) << "00 reuses the last offset";
    run.voice().position = std::uint64_t{700} << 32;
    int voiceBefore = run.channel().voice;
    run.tick();  // 1024 is past the 1000-value sample: restart, no new trigger
    EXPECT_EQ(run.channel().voice, voiceBefore);
    // The voice is restarted in place, so the marker gives way to 0 while the voice number stays.
    EXPECT_EQ(run.voice().position, 0u);
}

TEST(XmPlayer, EffectFiveTriggersAtTheUnchangedPeriod) {
    PlayerRun run(rowsModule({{0, 0, note(49)}, {1, 0, note(61, 0, 0, 0x5, 0x00)}}, 8, 1, 2));
    run.ticks(2);
    int voiceBefore = run.channel().voice;
    // Effect 3 with a note neither triggers nor jumps to the new pitch. Effect 5 shares the second
    // half only: it triggers, but still at the old period.
    run.tick();
    EXPECT_NE(run.channel().voice, voiceBefore);
    EXPECT_EQ(run.channel().period, 4608);
    EXPECT_EQ(run.voice().frequency, 8363);
    EXPECT_EQ(run.channel().note, 48) << "the note is not taken over";
}

TEST(XmPlayer, InstrumentBeyondTheCountIsSilent) {
    // The module has one instrument, so number 5 points past the end and the channel falls back to
    // the empty sample instead of reading beyond the list.
    PlayerRun run(rowsModule({{0, 0, note(49, 5)}}, 8, 1, 4));
    run.tick();
    EXPECT_EQ(run.channel().volume, 0);
    EXPECT_EQ(run.channel().panning, 0);
    EXPECT_EQ(run.voice().sample, &emptySample);
    EXPECT_EQ(run.voice().level, 0);
    float out[64] = {};
    // The sample is dropped by the mixer, not by the player, so the voice lets go of it only after
    // a mix. 32 stereo frames fill the 64 floats.
    mixVoices(out, 32);
    EXPECT_EQ(run.voice().sample, nullptr) << "the empty sample ends at once";
    for (float v : out) EXPECT_EQ(v, 0.0f);
}

TEST(XmPlayer, PanningEnvelopeSwingsAroundThePanning) {
    Module m = rowsModule({{0, 0, note(49)}}, 8, 1, 8);
    Instrument& ins = m.instruments[0];
    ins.panning.points = {{0, 0}, {2, 64}};
    ins.panning.type = envelopeOn;
    PlayerRun run(m);
    std::vector<int> pans;
    for (int t = 0; t < 4; ++t) {
        run.tick();
        pans.push_back(run.voice().pan);
    }
    // Panning 128 swings by 4 per envelope step: 128 - 128, 128, 128 + 128 (capped).
    const std::vector<int> expected = {0, 128, 255, 255};
    EXPECT_EQ(pans, expected);
}

TEST(XmPlayer, AutoVibratoHalvesAndScalesByArithmeticShifts) {
    // Ramp type 2 at depth 1 moves the period by -1 exactly while the ramp
    // is below zero, positions 1..127 of the 256, and by +1 at its top. A
    // truncating division would round the small negative values to 0.
    Module m = rowsModule({{0, 0, note(49)}}, 16, 1, 31);
    m.instruments[0].vibratoType = 2;
    m.instruments[0].vibratoDepth = 1;
    m.instruments[0].vibratoRate = 1;
    PlayerRun run(m);
    int below = 0;
    // At rate 1 this is one full cycle. The pattern lasts 16 x 31 = 496 ticks, so the note is not
    // triggered again halfway. The scaling ends in a shift by 6: -1 >> 6 is -1, where -1 / 64
    // would be 0.
    for (int t = 0; t < 256; ++t) {
        run.tick();
        EXPECT_GE(run.channel().periodDelta, -1);
        EXPECT_LE(run.channel().periodDelta, 1);
        below += run.channel().periodDelta == -1;
    }
    EXPECT_EQ(below, 127);
}

// Sine auto-vibrato at depth 64 shows w itself. Positions 64 and 192 lie
// just short of the peaks: 63 and -63, not 64.
TEST(XmPlayer, AutoVibratoSinePeaksStayBelow64) {
    Module m = rowsModule({{0, 0, note(49)}}, 16, 1, 31);
    m.instruments[0].vibratoType = 0;
    m.instruments[0].vibratoDepth = 64;
    // Steps of 64 visit positions 0, 64, 128 and 192 and wrap to 0 on the fifth tick. Depth 64
    // cancels the final shift by 6.
    m.instruments[0].vibratoRate = 64;
    PlayerRun run(m);
    std::vector<int> deltas;
    for (int t = 0; t < 5; ++t) {
        run.tick();
        deltas.push_back(run.channel().periodDelta);
    }
    const std::vector<int> expected = {0, 63, 0, -63, 0};
    EXPECT_EQ(deltas, expected);
}

TEST(XmPlayer, AutoVibratoSweepsIn) {
    Module m = rowsModule({{0, 0, note(49)}}, 16, 1, 31);
    m.instruments[0].vibratoType = 1;  // square: +64 for the first half
    m.instruments[0].vibratoDepth = 8;
    m.instruments[0].vibratoRate = 1;
    m.instruments[0].vibratoSweep = 4;
    PlayerRun run(m);
    std::vector<int> deltas;
    for (int t = 0; t < 6; ++t) {
        run.tick();
        deltas.push_back(run.channel().periodDelta);
    }
    // 64 x 8 = 512 scaled by count / 4 for counts 0..4, then >> 6.
    const std::vector<int> expected = {0, 2, 4, 6, 8, 8};
    // The first step is 512 x 1 / 4 = 128, and 128 >> 6 = 2. The count stops at the sweep length,
    // so the sixth tick repeats 8.
    EXPECT_EQ(deltas, expected);
}

TEST(XmPlayer, RowAt160BpmAndSpeed8Lasts5512Samples) {
    Module m = rowsModule({{0, 0, note(49)}, {1, 0, note(61)}}, 8, 1, 8);
    m.bpm = 160;
    ModulePtr module = load(m);
    ASSERT_TRUE(module);
    beginMusicRender(module.get(), 0);
    EXPECT_EQ(module->samplesPerTick, 689);
    // Six chunks end at sample 5,304: all eight ticks of row 0 have run.
    // The seventh ends at 6,188, past the start of row 1 at 5,512.
    for (int k = 0; k < 6; ++k) renderChunk();
    EXPECT_EQ(module->row, 0);
    // The counter has already wrapped to 0 while the row still reads 0: the row number changes
    // only when the next row's first tick runs.
    EXPECT_EQ(module->tick, 0);
    EXPECT_EQ(module->samplesLeft, 5512 - 5304);
    renderChunk();
    EXPECT_EQ(module->row, 1);
    EXPECT_EQ(module->tick, 1);
    // The first tick of row 1 ends at sample 6,201, 13 past the end of the chunk. Those 13 carry
    // over, so chunk limits do not shift the ticks.
    EXPECT_EQ(module->samplesLeft, 5512 + 689 - 6188);
    // Ends the render while the module still exists; the ModulePtr releases it when the scope
    // closes.
    endMusicRender();
}
