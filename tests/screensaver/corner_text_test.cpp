#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screensaver/corner_text.h"

namespace {

std::vector<std::string> wrap(const char* text, int columns, int maxLines) {
    int starts[8], lengths[8];
    int lines = wrapCornerText(text, columns, maxLines, starts, lengths);
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i) out.emplace_back(text + starts[i], static_cast<size_t>(lengths[i]));
    return out;
}

}  // namespace

// A notice names a path and a message: it breaks at blanks where it can,
// cuts a long path hard, keeps its own line ends and stops at the line limit.
TEST(CornerText, WrapsAtBlanksCutsLongWordsAndStopsAtTheLimit) {
    struct Case {
        const char* text;
        int columns, maxLines;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"5.0 fps", 40, 1, {"5.0 fps"}},
        {"a.kvd:2:5: Value or ( expected", 16, 3, {"a.kvd:2:5: ", "Value or ( ", "expected"}},
        {"/a/very/long/path.kvd:1:1: x", 10, 4, {"/a/very/lo", "ng/path.kv", "d:1:1: x"}},
        {"one two three four", 8, 2, {"one two ", "three "}},
        {"first\nsecond", 40, 3, {"first", "second"}},
        {"", 10, 3, {}},
        {"abc", 0, 2, {"a", "b"}},  // no room at all still shows something, within the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap(c.text, c.columns, c.maxLines), c.lines);
    }
}
