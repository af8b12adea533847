/*
 * Decides when an idle session starts the show. Idleness starts it at once unless something
 * inhibits it; then the rule is held, and idleCheck starts the show once the inhibition has been
 * gone for the whole timeout.
 */
#include "screensaver/idle_rule.h"

namespace {

bool startShow(IdleRule& rule) {
    rule.phase = IdlePhase::Showing;
    rule.released = false;
    return true;
}

}  // namespace

bool idleBegan(IdleRule& rule, bool inhibited, std::uint32_t nowMs) {
    if (rule.phase != IdlePhase::Watching) return false;
    if (!inhibited) return startShow(rule);
    rule.phase = IdlePhase::Held;
    rule.released = false;
    rule.releasedAtMs = nowMs;
    return false;
}

bool idleCheck(IdleRule& rule, bool inhibited, std::uint32_t nowMs) {
    if (rule.phase != IdlePhase::Held) return false;
    if (inhibited) {
        // A returning inhibitor discards the time waited so far.
        rule.released = false;
        return false;
    }
    if (!rule.released) {
        rule.released = true;
        rule.releasedAtMs = nowMs;
    }
    // Unsigned difference: right across a wrap of the millisecond clock.
    return nowMs - rule.releasedAtMs >= rule.timeoutMs ? startShow(rule) : false;
}

void userActive(IdleRule& rule) {
    // A running show ends itself on the same input.
    if (rule.phase == IdlePhase::Held) rule.phase = IdlePhase::Watching;
    rule.released = false;
}

// Back to watching, so another show needs a new idleBegan.
void showEnded(IdleRule& rule) {
    if (rule.phase == IdlePhase::Showing) rule.phase = IdlePhase::Watching;
}

// Gives -1 when no check is needed. With 200 ms of the timeout left it returns 200, or
// inhibitCheckMs if that is shorter, so a new inhibitor is still noticed.
int idleCheckDueInMs(const IdleRule& rule, std::uint32_t nowMs) {
    if (rule.phase != IdlePhase::Held) return -1;
    if (!rule.released) return static_cast<int>(inhibitCheckMs);
    std::uint32_t waited = nowMs - rule.releasedAtMs;
    std::uint32_t left = waited >= rule.timeoutMs ? 0 : rule.timeoutMs - waited;
    return static_cast<int>(left < inhibitCheckMs ? left : inhibitCheckMs);
}
