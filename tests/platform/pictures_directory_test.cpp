/*
 * Checks how the folder for pictures is chosen. One test hands config text straight to
 * userDirectoryFromConfig; the other points the process environment at a scratch directory and
 * asks picturesDirectory after each change. Those steps build on one another: the file written
 * after the first check stays in place for the later ones, so their order matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/user_dirs.h"

TEST(UserDirs, ReadsTheEntryAsTheShellWould) {
    struct Case {
        const char* text;
        // Empty when the text gives no usable entry. $HOME counts only as a whole word, alone or
        // before a slash, so $HOMEWORK/x is refused.
        const char* found;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ana/Pictures"},
        {"# comment\n  XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n", "/home/ana/My \"Shots\""},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ana/B"},  // the later line wins
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ana"},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},  // neither form
        {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/open\n", ""},    // unclosed quote
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},  // unquoted
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
        {"XDG_PICTURES_DIRS=\"$HOME/x\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(userDirectoryFromConfig(c.text, "XDG_PICTURES_DIR", "/home/ana"), c.found);
    }
}

// The environment first, then the user-dirs file, then ~/Pictures.
TEST(UserDirs, PicturesDirectoryFollowsTheEnvironmentAndTheFile) {
    std::string root = ::testing::TempDir() + "kv-pictures-" + std::to_string(getpid());
    std::string config = root + "/config";
    ASSERT_TRUE(makeDirectories(config));
    const char* savedHome = std::getenv("HOME");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedPictures = std::getenv("XDG_PICTURES_DIR");
    // Copied now because setenv may invalidate what getenv returned; afterwards the old pointers
    // serve only to tell set from unset.
    std::string home = savedHome ? savedHome : "", configHome = savedConfig ? savedConfig : "",
                pictures = savedPictures ? savedPictures : "";
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");

    EXPECT_EQ(picturesDirectory(), root + "/home/Pictures");
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the next line reads it.
    std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(picturesDirectory(), root + "/home/Bilder");
    setenv("XDG_PICTURES_DIR", "relative/ignored", 1);
    EXPECT_EQ(picturesDirectory(), root + "/home/Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/shots", 1);
    EXPECT_EQ(picturesDirectory(), "/srv/shots");

    // An unset variable is removed again, since leaving it set but empty would be a different
    // state.
    auto restore = [](const char* name, bool had, const std::string& value) {
        if (had) setenv(name, value.c_str(), 1);
        else unsetenv(name);
    };
    restore("HOME", savedHome, home);
    restore("XDG_CONFIG_HOME", savedConfig, configHome);
    restore("XDG_PICTURES_DIR", savedPictures, pictures);
}
