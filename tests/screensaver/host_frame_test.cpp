#include <gtest/gtest.h>

#include "screensaver/host_frame.h"

// Ticks arrive 8 or 9 ms apart (8, 8, 9, ...): which of them a display of a
// given rate gets to see.
TEST(HostFrame, DrawsAsOftenAsTheDisplayRefreshes) {
    struct Case {
        int refresh;
        int drawnOf120;  // frames drawn in one second of ticks
    };
    const Case cases[] = {{60, 60}, {120, 120}, {144, 120}, {75, 60}, {50, 40}, {30, 30}, {0, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refresh);
        int drawn = 0;
        std::uint32_t last = 0;
        bool first = true;
        for (int tick = 1; tick <= 120; ++tick) {
            std::uint32_t ms = static_cast<std::uint32_t>((tick * 1000 + 119) / 120);  // when the tick is due
            if (first || frameDue(ms - last, c.refresh)) {
                first = false;
                last = ms;
                drawn += 1;
            }
        }
        EXPECT_EQ(drawn, c.drawnOf120);
    }
}
