#pragma once
// The signals a host ends a saver with (SIGTERM, SIGINT, SIGHUP; the
// platform's equivalents elsewhere).

// Call before any other thread exists. From then on those signals reach
// only a watcher thread, which calls `onSignal` (from that thread) and, if
// the process is still running `graceMs` later, ends it with status 0
// itself: a run stuck anywhere, start-up included, still ends in time.
void watchEndSignals(void (*onSignal)(), int graceMs);
