#pragma once
// The show on the page, in the stages the animation frames pass through:
// texture generation spread over frames behind the page's progress bar,
// then the start-up, then the fixed-step loop with one render per frame.

// Opens the canvas's context and schedules the first frame. False (after
// telling the page) when the browser has no WebGL 2.
bool startPageShow();

// Whether the loop runs (the start-up is done).
bool pageShowRunning();
// Frames the running show has drawn (fewer than animation frames under ?fps=).
int pageShowDrawnFrames();

// A fresh bout, with the loop's clock resynchronised: after anything that
// has reused the world (simulate()) or changed the arena. A still shows
// the same tick of the fresh bout.
void restartPageShowBout();
