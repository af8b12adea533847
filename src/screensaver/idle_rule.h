#pragma once
// When the idle watcher starts the show. The session's idle monitor says
// when the user has left the input alone for the timeout and when they
// come back; the show starts at the first of those moments unless the
// session is inhibited for idling (a video playing). An inhibited session
// is asked again every so often; once nothing inhibits it, the timeout
// runs again from there, so the show never starts the moment a video ends.
#include <cstdint>

enum class IdlePhase {
    Watching,  // waiting for the session to go idle
    Held,      // idle, but inhibited (or the timeout after the inhibitor went is still running)
    Showing,   // the show runs; it ends itself on input
};

struct IdleRule {
    std::uint32_t timeoutMs = 0;
    IdlePhase phase = IdlePhase::Watching;
    bool released = false;      // Held: nothing inhibits any more
    std::uint32_t releasedAtMs = 0;
};

// How often a held session is asked whether it is still inhibited.
constexpr std::uint32_t inhibitCheckMs = 2000;

// Each returns true when the show is to start now (the phase is Showing).
bool idleBegan(IdleRule& rule, bool inhibited, std::uint32_t nowMs);
bool idleCheck(IdleRule& rule, bool inhibited, std::uint32_t nowMs);
void userActive(IdleRule& rule);
void showEnded(IdleRule& rule);

// How long the watcher may wait for the monitor before idleCheck is due;
// -1: only the monitor's next event matters.
int idleCheckDueInMs(const IdleRule& rule, std::uint32_t nowMs);
