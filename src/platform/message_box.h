#pragma once
// A modal message to the user; on stderr when there is no display.
// Returns when the user dismisses it, or at once when the run is ending
// (sleepersWoken): a host that ends the saver never waits on a dialog.

void showMessageBox(const char* title, const char* text);
