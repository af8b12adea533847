#pragma once
// The session's own notice of its user leaving the input alone and coming
// back, for the idle watcher: whichever of the desktop's idle services the
// session offers (on Linux GNOME's idle monitor, the Wayland idle
// protocols, the X server's screen-saver extension).
#include <cstdint>
#include <string>

enum class IdleEvent {
    Nothing,  // the wait ran out, or wakeIdleMonitor was called
    Idle,    // no input for the timeout (once per idle stretch)
    Active,  // input again after Idle
    Gone,    // the session's idle service went away (the session ended)
};

// One watcher for each of the user's sessions: false when another holds the
// session's claim. A claim lasts as long as its process.
bool claimIdleWatch();

// Opens the monitor for `timeoutMs` of no input. False when the session
// offers none, with the reason in `error`; `source` names the one in use.
// `exitStatus` says how the watcher ends when false: 3 when this desktop
// has nothing to watch with or its own saver host (nothing will change by
// starting again), 1 otherwise.
bool openIdleMonitor(std::uint32_t timeoutMs, std::string& source, std::string& error, int& exitStatus);
// Waits up to `waitMs` (-1: until something happens) for the next event.
IdleEvent waitIdleEvent(int waitMs);
// Whether something in the session inhibits idling right now (a video).
// Where the session's idle service already holds off its own notice while
// inhibited, this is false.
bool idleInhibited();
// Makes a waiting waitIdleEvent return None soon; safe from any thread.
void wakeIdleMonitor();
void closeIdleMonitor();
