#pragma once
// The event pump of the thread that opened the window, with the rule that
// decides when input ends the run.

enum class EndRule {
    AnyInput,       // screen saver: a key, a mouse button, or the mouse moved away from where it was
    EscapeOrClose,  // desktop window: Esc or closing the window
    HostOnly,       // preview: the host ends it (its window goes away, or a signal)
};

// Mouse movement within this distance (in pixels, per axis) of the first
// seen position does not end a screen saver.
constexpr int mouseMoveThreshold = 8;

// Starts a new run of the rule (forgets the first mouse position).
void beginEventRule(EndRule rule);
// Waits up to `waitMs`, or until woken (wakeEventPump, requestEventLoopEnd)
// or, where the window's own messages can wake it, until one comes; then
// handles every waiting event. True when the run should end.
bool pumpEvents(int waitMs);
// Lets a waiting pumpEvents look at the input now: the drawing thread calls
// it after each presented frame, so the pump wakes once a frame and not at
// each reply the display sends. Safe from any thread; never blocks.
void wakeEventPump();
// Makes the next pumpEvents return true (within its wait); safe from any
// thread, and never blocks.
void requestEventLoopEnd();
// Presses of the screenshot key (F12) since the last call, counted by
// pumpEvents in a desktop window only (EndRule::EscapeOrClose: elsewhere a
// key ends the saver or belongs to the host). Held keys repeat nothing.
int takeScreenshotKeyPresses();

// The mouse rule alone: true when (x, y) is farther than the threshold from
// (firstX, firstY) along either axis.
bool mouseMovedAway(int firstX, int firstY, int x, int y);

// Where the mouse first was in a run of the rule.
struct MouseWatch {
    bool haveFirst = false;
    int firstX = 0, firstY = 0;
};
// The first position seen becomes where the mouse was (false); afterwards
// true when (x, y) has moved away from it.
bool mouseLeft(MouseWatch& watch, int x, int y);
