#pragma once
// An arena text built as a bout would build it, in a world of its own: the
// running show's bodies are set aside meanwhile and put back, so the page
// can check a text as the user types without touching the bout.
#include <string>

struct ArenaCheck {
    bool ok = false;
    std::string error;     // the compiler's message when it failed
    int line = 0;          // 1-based place of the error; 0 when not known
    int column = 0;
    int boxes = 0;         // what the script built, the ground not counted
};

ArenaCheck checkArenaText(const std::string& text);

// {"ok":true,"boxes":N}, or {"ok":false,"error":"…","line":L,"column":C}
// (line and column null when not known).
std::string arenaCheckJson(const ArenaCheck& check);
