#pragma once
// The signals a host ends a saver with (SIGTERM, SIGINT, SIGHUP; the
// platform's equivalents elsewhere).

// Call before any other thread exists. From then on those signals reach
// only a watcher thread, which calls `onSignal` (from that thread) and, if
// the process is still running `graceMs` later, ends it by the signal
// itself: a run stuck anywhere, start-up included, still ends in time.
void watchEndSignals(void (*onSignal)(), int graceMs);

// After a clean shutdown: ends the process by the signal that asked for
// it, with that signal's default action, so the host sees the run ended by
// its signal and not by an exit of its own. Returns when no signal came.
void endByReceivedSignal();
