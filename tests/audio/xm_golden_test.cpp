/*
 * Plays a fixed song through the player tick by tick, prints the state of both channels and their
 * mixer voices as text, and holds that text against a stored table. goldenModule builds the song
 * from cells made by c, table drives it through a PlayerRun, and the test either compares the
 * result or stores it anew. PlayerRun works on the global player and mixer voices, so two runs
 * must not overlap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/xm_fixture.h"

using namespace xmtest;

// A per-tick table of the player's output for a small two-channel song that
// uses most of the effect subset together: any change in what reaches the
// voices shows as a changed line. KELVANTO_UPDATE_GOLDEN=1 rewrites the
// table after a deliberate change.

namespace {

// The casts let the song be written in plain ints; brace initialisation would refuse to narrow
// them to bytes.
Cell c(int n, int i, int v, int e, int p) {
    return Cell{static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(v),
                static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(p)};
}

Module goldenModule() {
    Module m = rowsModule({{0, 0, c(49, 1, 0, 0x0, 0x47)},
                           {0, 1, c(37, 2, 0x38, 0x4, 0x66)},
                           {1, 0, c(0, 0, 0x64, 0x1, 0x08)},
                           {1, 1, c(44, 0, 0xf8, 0x3, 0x00)},
                           {2, 0, c(56, 0, 0, 0x3, 0x10)},
                           {2, 1, c(0, 0, 0xd2, 0xe, 0xc4)},
                           {3, 0, c(97, 0, 0, 0x0, 0x00)},
                           {3, 1, c(37, 2, 0, 0x1b, 0x42)},
                           {4, 0, c(61, 1, 0x48, 0xe, 0xd3)},
                           {4, 1, c(0, 0, 0, 0xe, 0x22)},
                           {5, 0, c(0, 0, 0, 0xf, 0x03)},
                           {5, 1, c(49, 2, 0xb4, 0x9, 0x01)},
                           {6, 0, c(0, 0, 0x75, 0x2, 0x04)},
                           {7, 1, c(0, 0, 0, 0x14, 0x00)}},
                          8, 2, 5);
    // At tempo 5 the key off in row 3 comes after 15 ticks, past the sustain point at 12, so the
    // volume envelope reaches its hold before the release.
    Instrument& a = m.instruments[0];
    a.volume.points = {{0, 64}, {6, 40}, {12, 48}, {30, 0}};
    a.volume.sustain = 2;
    a.volume.type = envelopeOn | envelopeSustain;
    a.panning.points = {{0, 20}, {10, 44}};
    a.panning.type = envelopeOn;
    a.fadeout = 2000;
    a.vibratoType = 0;
    a.vibratoDepth = 6;
    a.vibratoRate = 20;
    a.vibratoSweep = 3;
    Sample s = loopedSample(600);
    s.relativeNote = -5;
    s.finetune = 37;
    s.panning = 90;
    s.volume = 50;
    s.loopType = 2;
    Instrument b = instrument(s);
    b.vibratoType = 3;
    b.vibratoDepth = 3;
    b.vibratoRate = 9;
    // push_back may move the instruments, so the reference a must not be used from here on.
    m.instruments.push_back(b);
    m.bpm = 150;
    return m;
}

std::string table() {
    PlayerRun run(goldenModule());
    std::ostringstream out;
    out << "# row tick channel period delta volume panning | voice level pan frequency\n";
    for (int t = 0; t < 8 * 5 + 3 * 3; ++t) {
        // Read before the tick runs, because the tick moves these fields on. At tick 0 a new row
        // is due: nextRow if one is set, otherwise row.
        int row = run.module->tick == 0 ? (run.module->nextRow >= 0 ? run.module->nextRow : run.module->row)
                                        : run.module->row;
        int tick = run.module->tick;
        run.tick();
        for (int ch = 0; ch < 2; ++ch) {
            const XmChannel& x = run.channel(ch);
            const MixerVoice& v = run.voice(ch);
            out << row << ' ' << tick << ' ' << ch << ' ' << x.period << ' ' << x.periodDelta << ' ' << x.volume << ' '
                << x.panning << " | " << v.index << ' ' << v.level << ' ' << v.pan << ' ' << v.frequency << '\n';
        }
    }
    return out.str();
}

}  // namespace

TEST(XmGolden, PerTickTable) {
    std::string path = std::string(KELVANTO_SOURCE_DIR) + "/tests/audio/golden/xm_ticks.txt";
    std::string now = table();
    // Being set is enough, whatever the value. The skip ends the test here, so a rewriting run
    // never counts as a comparison.
    if (std::getenv("KELVANTO_UPDATE_GOLDEN")) {
        std::ofstream(path) << now;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream golden;
    golden << in.rdbuf();
    std::istringstream a(golden.str()), b(now);
    std::string expected, actual;
    for (int line = 1; std::getline(a, expected); ++line) {
        ASSERT_TRUE(std::getline(b, actual)) << "line " << line << " missing";
        ASSERT_EQ(actual, expected) << "line " << line;
    }
    // The loop ends with the stored table, so only this line notices a longer new one. An empty
    // stored file fails here too.
    EXPECT_FALSE(std::getline(b, actual)) << "extra lines";
}
