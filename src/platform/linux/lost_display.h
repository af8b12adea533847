#pragma once
// The display going away (the session ended, the server died) leaves
// nothing to draw on or to answer: the process says so in one line and
// ends at once, without exit-time clean-up that would trip over the freed
// connection. Xlib's handler is process-wide, and GTK puts in its own,
// silent one when it connects; this takes its place again.
void endOnLostDisplay();
