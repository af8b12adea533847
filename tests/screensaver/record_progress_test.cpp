/*
 * Checks the small calculations around recording a clip: the container a file name asks for, the
 * number of frames in a length of time, and the text line that reports progress. The helpers are
 * called directly with fixed numbers, so no clip is recorded and no terminal is needed.
 * progressLine gets the work done, the total, the elapsed milliseconds and the terminal's columns.
 */
#include <gtest/gtest.h>

#include <string>

#include "screensaver/progress_bar.h"
#include "screensaver/record_clip.h"

// Only the last ending counts, in any case, and it needs a name before it: "bout.mp4.part", "mp4"
// and ".webm" are all refused.
TEST(RecordClip, TheFileNameChoosesTheContainer) {
    struct Case {
        const char* path;
        bool ok;
        // Only a filler in the rows that are refused, where it is not compared.
        ClipContainer container;
    };
    const Case cases[] = {
        {"bout.mp4", true, ClipContainer::Mp4},     {"/tmp/Bout.MP4", true, ClipContainer::Mp4},
        {"bout.webm", true, ClipContainer::WebM},   {"clips/b.WebM", true, ClipContainer::WebM},
        {"bout.mkv", false, ClipContainer::Mp4},    {"bout.mp4.part", false, ClipContainer::Mp4},
        {"mp4", false, ClipContainer::Mp4},         {".webm", false, ClipContainer::Mp4},
        {"", false, ClipContainer::Mp4},            {"bout.mp", false, ClipContainer::Mp4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ClipContainer container = ClipContainer::Mp4;
        EXPECT_EQ(clipContainerFor(c.path, container), c.ok);
        if (c.ok) {
            EXPECT_EQ(container, c.container);
        }
    }
}

// At 60 frames a second 2.5 seconds make 150 frames, while 0.004 seconds make 0.24 of one and
// round to 0.
TEST(RecordClip, SecondsBecomeTheNearestWholeFrames) {
    EXPECT_EQ(clipFrames(5), 300);
    EXPECT_EQ(clipFrames(2.5), 150);
    EXPECT_EQ(clipFrames(1.0 / 60), 1);
    EXPECT_EQ(clipFrames(0.004), 0);  // less than half a frame: nothing to record
    // The longest clip is one hour: 216000 / 60 = 3600 seconds.
    EXPECT_EQ(clipFrames(longestClipSeconds), 216000);
}

TEST(ProgressLine, ShowsPercentBarElapsedAndLeft) {
    // With nothing done there is no pace to reckon from, so the time left stays open.
    EXPECT_EQ(progressLine(0, 200, 0, 60), "  0% [.........................]   0:00 elapsed  --:-- left");
    // 50 of 200 took 10 seconds, so the other 150 need 30. A quarter of the 25 cells is 6.25, and
    // only full cells are drawn.
    EXPECT_EQ(progressLine(50, 200, 10000, 60), " 25% [######...................]   0:10 elapsed   0:30 left");
    EXPECT_EQ(progressLine(200, 200, 65500, 60), "100% [#########################]   1:05 elapsed   0:00 left");
    EXPECT_EQ(progressLine(1, 4, 3600000, 70),
              " 25% [#######........................]  1:00:00 elapsed  3:00:00 left");
}

TEST(ProgressLine, FitsTheTerminalAndSurvivesOddNumbers) {
    // Never into the last column, the bar dropped where it no longer fits,
    // and no wider than 50 on a wide terminal.
    for (int columns : {1, 20, 40, 41, 80, 200}) {
        SCOPED_TRACE(columns);
        std::string line = progressLine(3, 7, 1234, columns);
        // The four characters of the percentage stay even where the terminal is narrower than
        // that.
        EXPECT_LE(line.size(), static_cast<std::size_t>(columns > 5 ? columns - 1 : 4));
        EXPECT_EQ(line.substr(0, 4), " 42%");
    }
    EXPECT_EQ(progressLine(3, 7, 1234, 40).find('['), std::string::npos);
    // 3 * 50 / 7 is 21.4, which fills 21 of the 50 cells.
    EXPECT_NE(progressLine(3, 7, 1234, 200).find("[" + std::string(21, '#') + std::string(29, '.') + "]"),
              std::string::npos);
    // Long runs: a week of work, and figures whose product overflows 64 bits.
    EXPECT_NE(progressLine(1000, 604800000, 1000, 80).find("167:59:59 left"), std::string::npos);
    // The time left stops at 9999 hours.
    EXPECT_NE(progressLine(1, 1000000000000000LL, 1000000000000LL, 80).find("9999:00:00 left"), std::string::npos);
    // Past the end, before the start, no total: clamped, never garbage.
    EXPECT_EQ(progressLine(9, 4, 1000, 60).substr(0, 4), "100%");
    EXPECT_EQ(progressLine(-3, 4, -50, 60).substr(0, 4), "  0%");
    // A total of 0 must not be divided by.
    EXPECT_EQ(progressLine(0, 0, 0, 60).substr(0, 4), "  0%");
}
