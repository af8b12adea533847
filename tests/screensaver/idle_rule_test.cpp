#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screensaver/idle_rule.h"

namespace {

constexpr std::uint32_t timeout = 10000;

// One thing that happens to the watcher, at a time in milliseconds.
struct Step {
    enum Kind { Idle, Check, Active, ShowEnded } kind;
    std::uint32_t atMs;
    bool inhibited;
    bool showStarts;  // what the rule must answer
};

void play(const std::vector<Step>& steps, const char* name, std::uint32_t startMs = 0) {
    IdleRule rule;
    rule.timeoutMs = timeout;
    int index = 0;
    bool showing = false;
    for (const Step& step : steps) {
        std::uint32_t now = startMs + step.atMs;
        bool started = false;
        switch (step.kind) {
        case Step::Idle: started = idleBegan(rule, step.inhibited, now); break;
        case Step::Check: started = idleCheck(rule, step.inhibited, now); break;
        case Step::Active: userActive(rule); break;
        case Step::ShowEnded: showEnded(rule); break;
        }
        EXPECT_EQ(started, step.showStarts) << name << ", step " << index;
        showing = started || (showing && step.kind != Step::ShowEnded);
        EXPECT_EQ(rule.phase == IdlePhase::Showing, showing) << name << ", step " << index;
        ++index;
    }
}

}  // namespace

TEST(IdleRule, TheShowStartsWhenTheSessionGoesIdleUnlessInhibited) {
    play({{Step::Idle, 0, false, true}}, "idle, nothing inhibits");
    // A second notice while the show runs starts nothing more.
    play({{Step::Idle, 0, false, true}, {Step::Idle, 5, false, false}, {Step::Check, 6, false, false}},
         "one show at a time");
    // After a show the watcher watches again: the next idle stretch starts another.
    play({{Step::Idle, 0, false, true}, {Step::Active, 100, false, false}, {Step::ShowEnded, 200, false, false},
          {Step::Idle, 20000, false, true}},
         "it keeps watching");
    // A show that ended by itself while the user stayed away is not restarted at once.
    play({{Step::Idle, 0, false, true}, {Step::ShowEnded, 50, false, false}, {Step::Check, 60, false, false}},
         "an ended show waits for the next idle stretch");
}

TEST(IdleRule, AnInhibitedSessionWaitsTheWholeTimeoutAfterTheInhibitorGoes) {
    play({{Step::Idle, 0, true, false},
          {Step::Check, 2000, true, false},
          {Step::Check, 4000, false, false},   // the video ended: the timeout runs from here
          {Step::Check, 13999, false, false},
          {Step::Check, 14000, false, true}},
         "held, released, then the full timeout");
    play({{Step::Idle, 0, true, false},
          {Step::Check, 2000, false, false},
          {Step::Check, 6000, true, false},    // inhibited again before the timeout ran out
          {Step::Check, 12001, false, false},
          {Step::Check, 22000, false, false},
          {Step::Check, 22001, false, true}},
         "a new inhibitor starts the wait over");
    play({{Step::Idle, 0, true, false},
          {Step::Active, 1000, false, false},  // the user came back
          {Step::Check, 20000, false, false},
          {Step::Idle, 30000, false, true}},
         "input while held drops the hold");
    // The millisecond clock wraps about every 49.7 days.
    play({{Step::Idle, 0, true, false}, {Step::Check, 1000, false, false}, {Step::Check, 11000, false, true}},
         "across the clock's wrap", 0xFFFFF000u);
}

TEST(IdleRule, TheWatcherIsWokenForTheNextCheckOnlyWhileHeld) {
    IdleRule rule;
    rule.timeoutMs = timeout;
    EXPECT_EQ(idleCheckDueInMs(rule, 0), -1);
    idleBegan(rule, true, 0);
    EXPECT_EQ(idleCheckDueInMs(rule, 0), static_cast<int>(inhibitCheckMs));
    idleCheck(rule, false, 1000);
    EXPECT_EQ(idleCheckDueInMs(rule, 1000), static_cast<int>(inhibitCheckMs));
    EXPECT_EQ(idleCheckDueInMs(rule, 10500), 500);  // the timeout runs out before the next check
    EXPECT_EQ(idleCheckDueInMs(rule, 12000), 0);
    idleCheck(rule, false, 12000);
    EXPECT_EQ(rule.phase, IdlePhase::Showing);
    EXPECT_EQ(idleCheckDueInMs(rule, 12000), -1);
}
