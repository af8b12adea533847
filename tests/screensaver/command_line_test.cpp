/*
 * Runs argument lists through parseOptions and checks the Options record and ParseResult that come
 * back. Every line goes through the parse helper, which puts a program name in front and passes a
 * host's window id as a plain string, so no test has to set an environment variable. Accepted
 * lines are judged by the fields they leave in Options, refused ones by a short error text. The
 * limits of a number are often split between two tests: the last good value stands in an accepting
 * one, the first bad value in the table of refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensaver/command_line.h"

namespace {

// The list is taken by value, so the insertion below leaves the caller's const table alone.
// Nothing null follows the last argument, which leaves the count as the only mark of where the
// list ends.
ParseResult parse(std::vector<const char*> args, Options& options, const char* screensaverWindow = nullptr) {
    // Takes the place of argv[0], so even an empty list reaches parseOptions with a count of 1.
    args.insert(args.begin(), "kelvanto");
    return parseOptions(static_cast<int>(args.size()), args.data(), screensaverWindow, options);
}

}  // namespace

// Hosts spell the same request with a slash or a dash, in either case, and with the number after a
// blank, a colon or an equals sign. Numbers may be decimal or hexadecimal: "/C:0x10" must give
// owner window 16.
TEST(CommandLine, HostModes) {
    struct Case {
        std::vector<const char*> args;
        // Null stands for a host that put no window in the environment.
        const char* env;
        RunMode mode;
        std::uint64_t windowId;
        // Filled only by the /c forms that carry a number: "/c:5678" names an owner and leaves
        // windowId at 0. The default lets the other rows leave it out and still check that no
        // owner was set.
        std::uint64_t ownerWindow = 0;
    };
    // With 0x1c00005 in the environment, the saver, root and window id rows all turn into a
    // preview of that window. --window and /c are the exceptions: they keep their own mode, and
    // windowId stays 0.
    const Case cases[] = {
        {{}, nullptr, RunMode::Saver, 0},
        {{"/s"}, nullptr, RunMode::Saver, 0},
        {{"/S"}, nullptr, RunMode::Saver, 0},
        {{"-s"}, nullptr, RunMode::Saver, 0},
        {{"/p", "1234"}, nullptr, RunMode::Preview, 1234},
        {{"/p:4321"}, nullptr, RunMode::Preview, 4321},
        {{"/P:77"}, nullptr, RunMode::Preview, 77},
        {{"-window-id", "0x2a00007"}, nullptr, RunMode::Preview, 0x2a00007},
        {{"--window-id=0x2a00007"}, nullptr, RunMode::Preview, 0x2a00007},
        {{"-root"}, nullptr, RunMode::Root, 0},
        {{"--root"}, nullptr, RunMode::Root, 0},
        // xscreensaver's preview: the window id wins over the root.
        {{"--root", "--window-id", "0x600E22"}, nullptr, RunMode::Preview, 0x600e22},
        {{"-window-id", "5", "-root"}, nullptr, RunMode::Preview, 5},
        // Its window in the environment decides, whatever the arguments say.
        {{}, "0x1c00005", RunMode::Preview, 0x1c00005},
        {{"-root"}, "0x1c00005", RunMode::Preview, 0x1c00005},
        {{"--root"}, "0x1c00005", RunMode::Preview, 0x1c00005},
        {{"-window-id", "7"}, "0x1c00005", RunMode::Preview, 0x1c00005},
        {{"/s"}, "0x1c00005", RunMode::Preview, 0x1c00005},
        {{"--window"}, "0x1c00005", RunMode::Window, 0},
        {{"/c"}, "0x1c00005", RunMode::Configure, 0},
        {{"/c"}, nullptr, RunMode::Configure, 0},
        {{"/c:5678"}, nullptr, RunMode::Configure, 0, 5678},
        {{"/C:0x10"}, nullptr, RunMode::Configure, 0, 16},
        {{"-c"}, nullptr, RunMode::Configure, 0},
        {{"-S"}, nullptr, RunMode::Saver, 0},
        {{"-p", "99"}, nullptr, RunMode::Preview, 99},
        {{"-P:98"}, nullptr, RunMode::Preview, 98},
        {{"/a"}, nullptr, RunMode::ChangePassword, 0},
        {{"/A"}, nullptr, RunMode::ChangePassword, 0},
        {{"--version"}, nullptr, RunMode::Version, 0},
        {{"--help"}, nullptr, RunMode::Help, 0},
        {{"-help"}, nullptr, RunMode::Help, 0},
        {{"-h"}, nullptr, RunMode::Help, 0},
        // "--" ends the options and may end a line that has nothing after it.
        {{"--root", "--"}, nullptr, RunMode::Root, 0},
        {{"--"}, nullptr, RunMode::Saver, 0},
    };
    for (const Case& c : cases) {
        // A new record for each row, so a value left by the row before cannot make this one pass.
        Options o;
        ParseResult r = parse(c.args, o, c.env);
        // The null test comes first because a null pointer must not be added to a std::string.
        std::string joined = c.env ? std::string("env ") + c.env + ": " : "";
        for (const char* a : c.args) joined += std::string(a) + " ";
        // Holds until the end of this pass, so each failure below is printed with the command line
        // that caused it.
        SCOPED_TRACE(joined);
        // A refused line ends the whole test here, since its fields would say nothing useful.
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(o.mode, c.mode);
        EXPECT_EQ(o.windowId, c.windowId);
        EXPECT_EQ(o.ownerWindow, c.ownerWindow);
    }
}

// The overrides go with root, saver, window and preview modes alike, with one dash or two.
TEST(CommandLine, HostModesTakeTheRunOverrides) {
    struct Case {
        std::vector<const char*> args;
        // -1 means the line did not mention the setting, which must stay distinct from an explicit
        // 0: "--no-sound" gives 0, "--sound" gives 1, and neither gives -1.
        int detail, sound;
        bool fps;
        const char* mod;
        // 0 is expected both when the option is absent and when "-max-fps 0" is given. 1000 is the
        // highest value taken; 1001 is among the refusals further down.
        int maxFps = 0;
    };
    const Case cases[] = {
        {{"--root"}, -1, -1, false, ""},
        {{"--root", "--fps", "--detail", "1", "--no-sound", "--mod", "a.kvd"}, 1, 0, true, "a.kvd"},
        {{"-root", "-fps", "-detail", "3", "-sound", "-mod", "b.kvd"}, 3, 1, true, "b.kvd"},
        {{"/s", "--sound"}, -1, 1, false, ""},
        {{"--window", "--detail=0", "--no-sound", "--sound"}, 0, 1, false, ""},  // the last one counts
        {{"/p", "12", "--fps"}, -1, -1, true, ""},
        {{"--root", "--max-fps", "30"}, -1, -1, false, "", 30},
        {{"-root", "-max-fps", "0"}, -1, -1, false, "", 0},
        {{"--window", "--max-fps=1000"}, -1, -1, false, "", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        Options o;
        ParseResult r = parse(c.args, o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(o.detail, c.detail);
        EXPECT_EQ(o.sound, c.sound);
        EXPECT_EQ(o.fps, c.fps);
        EXPECT_EQ(o.modFile, c.mod);
        EXPECT_EQ(o.maxFps, c.maxFps);
    }
}

// A bare --window gives 1280x720. The size may follow as its own word or after an equals sign, and
// other options may come after it.
TEST(CommandLine, WindowSizeIsOptional) {
    Options o;
    ASSERT_TRUE(parse({"--window"}, o).ok);
    EXPECT_EQ(o.mode, RunMode::Window);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // The same record is parsed into again, so 640x480 has to replace the size from the parse
    // before.
    ASSERT_TRUE(parse({"--window", "640x480"}, o).ok);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    ASSERT_TRUE(parse({"--window=800x600", "--seed", "9"}, o).ok);
    EXPECT_EQ(o.width, 800);
    // The flag tells a seed from the command line apart from whatever value the field would hold
    // without one.
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 9u);
}

TEST(CommandLine, IdleWatchMinutesAreOptionalAndMayBeAFraction) {
    struct Case {
        std::vector<const char*> args;
        double minutes;
    };
    // The smallest and largest values here, 0.05 and 1440, are accepted, while 0.01 and 1441 are
    // refused in the table of bad lines. Without a number the watch waits 10 minutes.
    const Case cases[] = {
        {{"--idle-watch"}, 10},
        {{"--idle-watch", "5"}, 5},
        {{"--idle-watch=2.5"}, 2.5},
        {{"--idle-watch", ".5"}, 0.5},
        {{"--idle-watch", "0.05"}, 0.05},
        {{"--idle-watch", "1440"}, 1440},
        // The host options after it are not taken for minutes.
        {{"--idle-watch", "--no-sound"}, 10},
    };
    for (const Case& c : cases) {
        Options o;
        ASSERT_TRUE(parse(c.args, o).ok) << c.args[0];
        EXPECT_EQ(o.mode, RunMode::IdleWatch);
        // The message shows the number where the row has one, else the option itself.
        EXPECT_DOUBLE_EQ(o.idleMinutes, c.minutes) << (c.args.size() > 1 ? c.args[1] : c.args[0]);
    }
}

TEST(CommandLine, ToolsAndTheirOptionsInBothSpellings) {
    // One record serves all the parses in this test, so a changed value shows that the later line
    // took effect: width goes from 320 to 640, the seed from 4294967295 to 9.
    Options o;
    ASSERT_TRUE(parse({"--screenshot", "out.png", "--ticks=30", "--size", "320x200", "--seed=4294967295",
                       "--detail", "0", "--mod", "ring.txt"},
                      o)
                    .ok);
    EXPECT_EQ(o.mode, RunMode::Screenshot);
    EXPECT_EQ(o.path, "out.png");
    EXPECT_EQ(o.ticks, 30);
    EXPECT_TRUE(o.ticksGiven);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    // The largest value that fits in 32 bits; one more is refused, not wrapped to 0.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.detail, 0);
    EXPECT_EQ(o.modFile, "ring.txt");

    ASSERT_TRUE(parse({"--simulate=1000", "--json", "bouts.jsonl"}, o).ok);
    EXPECT_EQ(o.mode, RunMode::Simulate);
    EXPECT_EQ(o.ticks, 1000);
    EXPECT_EQ(o.jsonFile, "bouts.jsonl");
    // With --simulate the word after --json is a file name, so the flag of the same name stays
    // off.
    EXPECT_FALSE(o.json);

    // For --check-arena --json is a flag, wherever it stands.
    ASSERT_TRUE(parse({"--json", "--check-arena", "arena.txt", "--steps", "50"}, o).ok);
    // Here --json comes before the mode. If it took the next word as its file, "--check-arena"
    // would be swallowed and the mode lost, so its meaning has to depend on a mode that stands
    // later in the line.
    EXPECT_EQ(o.mode, RunMode::CheckArena);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.path, "arena.txt");
    EXPECT_EQ(o.steps, 50);

    // --frames is refused without --ticks, so the count has to be part of this line.
    ASSERT_TRUE(parse({"--frames", "dir", "--ticks", "240", "--every=8", "--wav", "a.wav"}, o).ok);
    EXPECT_EQ(o.every, 8);
    EXPECT_EQ(o.wavFile, "a.wav");

    ASSERT_TRUE(parse({"--record", "bout.webm", "--seconds=7.5", "--size", "640x360", "--seed", "9", "--detail", "2"}, o).ok);
    EXPECT_EQ(o.mode, RunMode::Record);
    EXPECT_EQ(o.path, "bout.webm");
    // A clip's length comes from --seconds; --ticks is refused together with --record.
    EXPECT_DOUBLE_EQ(o.seconds, 7.5);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.seed, 9u);

    ASSERT_TRUE(parse({"--render-music", "2.5", "--out", "m.wav", "--order", "6", "--module", "x.xm"}, o).ok);
    // The mode's own number lands in the same field that --seconds fills for a recording.
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.order, 6);
    EXPECT_EQ(o.outFile, "m.wav");
    EXPECT_EQ(o.moduleFile, "x.xm");

    ASSERT_TRUE(parse({"--dump-textures", "/tmp/t"}, o).ok);
    EXPECT_EQ(o.mode, RunMode::DumpTextures);
    EXPECT_EQ(o.path, "/tmp/t");
    ASSERT_TRUE(parse({"--dump-effects=/tmp/e"}, o).ok);
    EXPECT_EQ(o.path, "/tmp/e");
}

// The "--" lets a file whose name starts with a dash be handed to a mode that takes one.
TEST(CommandLine, ArgumentsAfterTheEndOfOptionsAreNeverOptions) {
    Options o;
    ParseResult r = parse({"--check-arena", "--", "-odd.kvd"}, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(o.mode, RunMode::CheckArena);
    EXPECT_EQ(o.path, "-odd.kvd");
    // Two things are wrong before the "--": a second mode, and a tick count that is not a number.
    r = parse({"--window", "--mod", "m.kvd", "--detail", "1", "--simulate=x", "--"}, o);
    EXPECT_FALSE(r.ok);  // the options before "--" are still checked
    // After "--" even --help is just the picture's file name, and the mode stays Screenshot.
    r = parse({"--screenshot", "--", "--help"}, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(o.mode, RunMode::Screenshot);
    EXPECT_EQ(o.path, "--help");
    // The same word twice: before the "--" it sets the flag, after it it is the path.
    r = parse({"--json", "--check-arena", "--", "--json"}, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.path, "--json");
}

TEST(CommandLine, BadArgumentsAreRejectedWithAMessage) {
    // Besides malformed and missing values, the rows cover numbers just out of range (detail 4,
    // where 3 is accepted), values given to plain flags ("--fps=1"), two modes in one line, and
    // options that belong to another mode, such as --fps with --simulate.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"/x"},
        {"stray"},
        {"--screenshot"},                              // missing value
        {"--screenshot", "a.png", "--ticks"},          // missing value
        {"--screenshot", "a.png", "--ticks", "12x"},   // malformed number
        {"--screenshot", "a.png", "--ticks", "-5"},
        {"--screenshot", "a.png", "--size", "100"},
        {"--screenshot", "a.png", "--size", "0x100"},
        {"--screenshot", "a.png", "--detail", "4"},
        {"--screenshot", "a.png", "--seed", "4294967296"},
        {"--simulate", "ten"},
        {"--simulate", "99999999999999999999999"},
        {"/p", "window"},
        {"/p"},
        {"/c:owner"},
        {"/a", "/s"},
        {"/a:1"},
        {"--window", "--window"},
        {"--window=big"},
        {"--frames", "dir"},                           // needs --ticks
        {"--render-music", "3"},                       // needs --out
        {"--render-music", "nan", "--out", "x.wav"},
        {"--version=1"},
        {"--screenshot", "a.png", "--order", "3"},     // not an option of this tool
        {"--simulate", "5", "--every", "2"},
        {"-bogus"},
        {"--root", "--root"},
        {"--root", "/s"},
        {"--root=1"},
        {"--fps=1"},
        {"--no-sound=yes"},
        {"--root", "--detail", "4"},
        {"--window-id"},
        {"--simulate", "5", "--fps"},
        {"--screenshot", "a.png", "--no-sound"},
        // After "--" nothing is an option, and only a mode's own argument may come.
        {"--", "--window"},
        {"--window", "--", "640x480"},
        {"--check-arena", "--"},
        {"--check-arena", "--", "a.kvd", "b.kvd"},
        {"--help", "--", "x"},
        {"--root", "--max-fps", "-1"},
        {"--root", "--max-fps", "1001"},
        {"--root", "--max-fps", "30fps"},
        {"--root", "--max-fps"},
        {"--simulate", "5", "--max-fps", "30"},
        {"--idle-watch", "0"},
        {"--idle-watch", "0.01"},
        {"--idle-watch=1441"},
        {"--idle-watch=ten"},
        {"--idle-watch", "nan"},
        {"--idle-watch", "5", "7"},                    // one number at most
        {"--idle-watch", "--window"},
        {"--idle-watch", "--size", "10x10"},
        {"--simulate", "5", "--dump-frame", "f.png"},
        {"--root", "--dump-frame"},
        {"--record", "a.mp4"},                         // needs --seconds
        {"--record", "a.mp4", "--seconds", "five"},
        {"--record", "a.mp4", "--seconds", "5", "--ticks", "600"},
        {"--record", "a.mp4", "--seconds", "5", "--wav", "a.wav"},
        {"--screenshot", "a.png", "--seconds", "5"},
    };
    for (const auto& args : cases) {
        Options o;
        ParseResult r = parse(args, o);
        std::string joined;
        for (const char* a : args) joined += std::string(a) + " ";
        // These checks do not stop the loop, so one line that is wrongly accepted does not hide
        // the rows after it.
        EXPECT_FALSE(r.ok) << joined;
        EXPECT_FALSE(r.error.empty()) << joined;
        // The message has to stay on a single line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined;
    }
    Options o;
    // An unreadable window id from the host is an error even with no arguments; it must not fall
    // back to the Saver mode that an empty line otherwise gives.
    EXPECT_FALSE(parse({}, o, "not-a-window").ok);
}
