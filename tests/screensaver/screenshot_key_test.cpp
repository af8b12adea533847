/*
 * Follows a picture from its time stamp to the notice on screen: its file name, the PNG written
 * into a folder, and the path shortened to fit one line. The saving tests work on real files in
 * the test framework's temporary folder and read them back, so they do not rely on the returned
 * record alone. A save that fails must come back with ok false and a reason to show.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screensaver/screenshot_key.h"

namespace {

// std::tm counts years from 1900 and months from 0, so January 2027 is stored as 127 and 0. The
// fields not set here stay zero.
std::tm moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    return when;
}

// Only builds a path; nothing is created. The process id keeps test runs going on at the same time
// out of each other's files.
std::string scratch(const std::string& name) {
    return ::testing::TempDir() + "kv-screenshot-" + std::to_string(getpid()) + "-" + name;
}

// A file that cannot be opened gives an empty string, which pngSize turns into 0 by 0.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Width and height from the PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // The two sizes end at byte 24, so anything shorter is turned away before it is indexed.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // PNG stores its numbers with the highest byte first: 0, 0, 0, 8 is 8. The casts keep a byte
    // of 0x80 or more from turning negative where char is signed.
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {word(16), word(20)};
}

}  // namespace

// The first try carries no number; from the second on it is added at the end.
TEST(ScreenshotKey, FilesAreNamedWithTheLocalTime) {
    EXPECT_EQ(screenshotFileName(moment(2027, 1, 2, 10, 15, 30), 1), "kelvanto-2027-01-02-10-15-30.png");
    EXPECT_EQ(screenshotFileName(moment(2027, 1, 2, 10, 15, 30), 2), "kelvanto-2027-01-02-10-15-30-2.png");
    EXPECT_EQ(screenshotFileName(moment(1999, 12, 31, 23, 59, 59), 17), "kelvanto-1999-12-31-23-59-59-17.png");
}

// A picture never replaces a file and never writes through a link planted
// at one of its names; the folder is made when missing.
TEST(ScreenshotKey, SavesUnderTheFirstFreeNameWithoutFollowingLinks) {
    // Neither level exists yet, so both have to be made.
    std::string folder = scratch("pictures") + "/deeper";
    // Both saves use the same second, which forces their names to clash.
    std::tm when = moment(2027, 1, 2, 10, 15, 30);
    const int width = 8, height = 4;
    std::vector<std::uint32_t> pixels(width * height, 0xFF336699u);

    ScreenshotSaved first = saveScreenshot(folder, when, pixels.data(), width, height);
    ASSERT_TRUE(first.ok) << first.reason;
    EXPECT_EQ(first.path, folder + "/kelvanto-2027-01-02-10-15-30.png");
    EXPECT_EQ(pngSize(contents(first.path)), std::make_pair(width, height));

    std::string victim = scratch("victim.txt");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the link and the second save come along.
    std::ofstream(victim) << "keep me";
    // The first picture has the plain name and this link has number 2, so the next picture must
    // take number 3. Writing through the link would change the text checked below.
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/kelvanto-2027-01-02-10-15-30-2.png").c_str()), 0);
    ScreenshotSaved second = saveScreenshot(folder, when, pixels.data(), width, height);
    ASSERT_TRUE(second.ok) << second.reason;
    EXPECT_EQ(second.path, folder + "/kelvanto-2027-01-02-10-15-30-3.png");
    EXPECT_EQ(contents(victim), "keep me");
    EXPECT_EQ(pngSize(contents(first.path)), std::make_pair(width, height)) << "the first picture was replaced";
}

TEST(ScreenshotKey, AFolderThatCannotBeUsedIsAReasonNotACrash) {
    std::vector<std::uint32_t> pixels(4, 0);
    std::tm when = moment(2027, 1, 2, 10, 15, 30);
    std::string file = scratch("not-a-folder");
    std::ofstream(file) << "x";
    struct Case {
        std::string folder;
        const char* says;
    };
    // No folder at all, a plain file in the folder's place, and a folder that would have to lie
    // below a plain file.
    const Case cases[] = {
        {"", "no pictures folder"},
        {file, "cannot make the folder"},
        {file + "/below", "cannot make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ScreenshotSaved saved = saveScreenshot(c.folder, when, pixels.data(), 2, 2);
        EXPECT_FALSE(saved.ok);
        EXPECT_NE(saved.reason.find(c.says), std::string::npos) << saved.reason;
    }
    if (geteuid() != 0) {  // root writes anywhere
        std::string locked = scratch("locked");
        // Mode 0500 lets the owner list and enter the folder but create nothing in it.
        ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
        ScreenshotSaved saved = saveScreenshot(locked, when, pixels.data(), 2, 2);
        EXPECT_FALSE(saved.ok);
        EXPECT_NE(saved.reason.find("cannot write " + locked + "/kelvanto-"), std::string::npos) << saved.reason;
    }
}

TEST(ScreenshotKey, TheNoticeIsWhatFitsTheLine) {
    const std::string home = "/home/ana", path = "/home/ana/Pictures/kelvanto-2027-01-02-10-15-30.png";
    struct Case {
        std::string path;
        int columns;
        std::string shown;
    };
    // The long form takes 61 columns: 18 for the words, 11 for "~/Pictures/" and 32 for the file
    // name. At 60 the folder is dropped, and the short form needs 6 + 32 = 38, so 37 columns show
    // nothing. The home folder is shortened only as a whole folder name: "/home/anabel" begins
    // with "/home/ana" but stays as it is.
    const Case cases[] = {
        {path, 80, "Screenshot saved: ~/Pictures/kelvanto-2027-01-02-10-15-30.png"},
        {path, 61, "Screenshot saved: ~/Pictures/kelvanto-2027-01-02-10-15-30.png"},
        {path, 60, "Saved kelvanto-2027-01-02-10-15-30.png"},
        {path, 37, ""},
        {"/data/shots/kelvanto-2027-01-02-10-15-30.png", 80,
         "Screenshot saved: /data/shots/kelvanto-2027-01-02-10-15-30.png"},
        {"/home/anabel/kelvanto-2027-01-02-10-15-30.png", 80,
         "Screenshot saved: /home/anabel/kelvanto-2027-01-02-10-15-30.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + std::to_string(c.columns));
        EXPECT_EQ(screenshotNotice(c.path, home, c.columns), c.shown);
    }
}
