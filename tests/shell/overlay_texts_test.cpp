/*
 * Sets the global phase, score, last winner and game-over flag, runs the overlay's queueing
 * function with a recording callback, and checks the texts it emits and the flag it leaves. The
 * shared helper empties the record before each run, so indexes into it count only that run's
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/game_state.h"
#include "shell/overlay.h"

namespace {

struct Drawn {
    float x, y;
    std::string text;
    unsigned colour;
};
std::vector<Drawn> drawn;

void record(float x, float y, const char* text, unsigned colour) { drawn.push_back({x, y, text, colour}); }

void queueWith(int state, int s0, int s1, int winner, int overBefore) {
    drawn.clear();
    GameState = static_cast<BoutPhase>(state);
    score[0] = s0;
    score[1] = s1;
    lastWinner = winner;
    gameOver = overBefore;
    queueOverlayTextsWith(record);
}

}  // namespace

TEST(OverlayTexts, GameOverFollowsTheScoringTable) {
    struct Case {
        int s0, s1;
        int over;
        bool banner;
    };
    // The cases fit a game won at 5 or more with a lead of two, or at 11 with a lead of one: 5:4
    // goes on, 6:4 ends. 11:10 ends the game without the banner, so one text is queued, not three.
    const Case cases[] = {
        {5, 3, 1, true},  {5, 4, 0, false},  {6, 4, 1, true},  {4, 2, 0, false},
        {11, 10, 1, false}, {10, 10, 0, false}, {3, 5, 1, true}, {0, 5, 1, true}, {12, 9, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s0 << ":" << c.s1);
        // The flag starts opposite to the expected value, so it must really be written. The winner
        // stays 0 even at 3:5, so the arrow has to follow lastWinner, not the score.
        queueWith(2, c.s0, c.s1, 0, 1 - c.over);
        EXPECT_EQ(gameOver, c.over);
        EXPECT_EQ(drawn.size(), c.banner ? 3u : 1u);
        EXPECT_EQ(drawn.back().text, "Winner\n  ->  ");  // the winner line is queued last
    }
}

TEST(OverlayTexts, ResultTextsPointAtTheWinnerInItsColour) {
    queueWith(2, 3, 5, 1, 0);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, " Game \n  <-  ");
    EXPECT_EQ(drawn[0].colour, 0xC0FFFFFFu);
    EXPECT_FLOAT_EQ(drawn[0].x, -0.1f);
    EXPECT_FLOAT_EQ(drawn[0].y, 0.42f);
    EXPECT_EQ(drawn[1].text, "           \n Game Over \n           ");
    EXPECT_EQ(drawn[1].colour, 0xC0FFFF00u);
    EXPECT_FLOAT_EQ(drawn[1].y, 0.1f);
    EXPECT_EQ(drawn[2].text, "Winner\n  <-  ");
    EXPECT_EQ(drawn[2].colour, 0xC0FFFFFFu);
    EXPECT_FLOAT_EQ(drawn[2].x, -0.2f);
    EXPECT_FLOAT_EQ(drawn[2].y, 0.5f);

    queueWith(2, 5, 2, 0, 0);
    EXPECT_EQ(drawn[0].text, " Game \n  ->  ");
    EXPECT_EQ(drawn[0].colour, 0xE08080FFu);
    EXPECT_EQ(drawn[2].colour, 0xE08080FFu);
}

TEST(OverlayTexts, BeforeAndDuringTheBoutTheCaptionShowsAndGameOverKeepsItsValue) {
    for (int state : {0, 1}) {
        for (int over : {0, 1}) {
            // 5:0 would end the game in state 2, so an unchanged flag shows that the scoring rule
            // is skipped in these states.
            queueWith(state, 5, 0, 0, over);
            EXPECT_EQ(gameOver, over);
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(drawn[0].text, "Kelvanto Dreams Screen Saver");
            EXPECT_EQ(drawn[0].colour, 0xC0FFFF00u);
            EXPECT_FLOAT_EQ(drawn[0].x, -0.3f);
            EXPECT_FLOAT_EQ(drawn[1].y, -0.5f);
            EXPECT_EQ(drawn[1].colour, 0xC0FFFFFFu);
        }
    }
}
