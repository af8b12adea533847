#pragma once
// What the tools need to know about the terminal their standard error goes
// to, for a progress line that is shown to a person and never to a file.

// Whether standard error, or standard output, is a terminal.
bool stderrIsTerminal();
bool stdoutIsTerminal();
// Its width in characters; 0 when it does not say.
int stderrColumns();
