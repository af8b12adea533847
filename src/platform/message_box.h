#pragma once
// A modal message to the user; on stderr when there is no display.

void showMessageBox(const char* title, const char* text);
