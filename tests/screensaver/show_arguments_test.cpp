/*
 * Tests a round trip: each watcher command line is parsed, showArguments turns the resulting
 * options into a new argument list, and parsing that list must give the same host options in Saver
 * mode. A switch lost or misspelt on the way shows up as a differing field or a failed parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensaver/command_line.h"
#include "screensaver/show_arguments.h"

namespace {

// The argv pointers borrow from args, so the loop must bind by reference: a copy per pass would
// leave them dangling. EXPECT is used because a fatal ASSERT cannot return a value.
Options parsed(std::vector<std::string> args) {
    std::vector<const char*> argv = {"kelvanto"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    Options options;
    ParseResult result = parseOptions(static_cast<int>(argv.size()), argv.data(), nullptr, options);
    EXPECT_TRUE(result.ok) << result.error;
    return options;
}

}  // namespace

// Each show the watcher starts is a saver run with the watcher's own host
// options: parsing its arguments gives them back, whatever was given.
TEST(ShowArguments, CarryTheWatchersHostOptionsIntoASaverRun) {
    const std::vector<std::vector<std::string>> cases = {
        {"--idle-watch"},
        {"--idle-watch", "3", "--no-sound", "--detail", "0"},
        {"--idle-watch", "--sound", "--fps", "--max-fps", "30", "--seed", "4294967295"},
        {"--idle-watch=0.5", "--mod", "-odd name.txt", "--dump-frame", "/tmp/frame.png"},
    };
    for (const auto& watcherArgs : cases) {
        Options watcher = parsed(watcherArgs);
        std::vector<std::string> args = showArguments(watcher);
        // Stops here on an empty list, since args[0] would then be undefined.
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], "/s");
        Options show = parsed(args);
        EXPECT_EQ(show.mode, RunMode::Saver);
        EXPECT_EQ(show.detail, watcher.detail);
        EXPECT_EQ(show.sound, watcher.sound);
        EXPECT_EQ(show.modFile, watcher.modFile);
        EXPECT_EQ(show.fps, watcher.fps);
        EXPECT_EQ(show.maxFps, watcher.maxFps);
        EXPECT_EQ(show.seedGiven, watcher.seedGiven);
        EXPECT_EQ(show.seed, watcher.seed);
        EXPECT_EQ(show.dumpFrameFile, watcher.dumpFrameFile);
    }
}
