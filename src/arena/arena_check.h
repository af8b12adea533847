#pragma once
// An arena text built as a bout would build it, in a world of its own: the
// world in use is set aside meanwhile and put back byte for byte, so an
// editor can check a text at every keystroke while a bout goes on in the
// real one. The caller sets the floating-point mode, as for any build.
#include <string>

struct ArenaCheck {
    bool ok = false;
    std::string error;     // the compiler's message when it failed
    int line = 0;          // 1-based place of the error; 0 when not known
    int column = 0;
    int boxes = 0;         // what the script built, the ground not counted
};

ArenaCheck checkArenaText(const std::string& text);
