#pragma once
// The diagnostic log "debug.!" in the state directory.

// Appends `line` and a line end; `restart` empties the log first. False
// when it cannot be written (no state directory, or something other than
// a plain file of ours stands in the log's place).
bool appendLogLine(const char* line, bool restart);
