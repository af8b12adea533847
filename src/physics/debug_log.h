#pragma once
// The diagnostic log "debug.!" in the state directory: the first line of a
// run truncates it, every call appends "text number".
void logLine(const char* text, int number);
// Appends `text` as a line of its own.
void logText(const char* text);
