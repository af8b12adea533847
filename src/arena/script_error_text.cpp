#include "arena/script_error_text.h"

#include <cstdio>

#include "arena/script_compiler.h"

namespace {

bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

}  // namespace

// A mod's bytes are echoed to a terminal: escape sequences in them must
// not reach it as such.
std::string escapeControlBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (!isControl(c)) {
            out += static_cast<char>(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        out += escaped;
    }
    return out;
}

std::string describeScriptError(const std::string& fileName, const char* message) {
    ScriptErrorPlace place = scriptErrorPlace();
    std::string file = escapeControlBytes(fileName);
    if (place.line == 0) return file + ": " + message;
    std::string text = file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " +
                       message + "\n" + escapeControlBytes(place.lineText) + "\n";
    // Tabs are kept so that the caret lines up however wide they are shown;
    // an escaped byte takes the four columns of its escape.
    for (int i = 0; i + 1 < place.column && i < static_cast<int>(place.lineText.size()); ++i) {
        unsigned char c = static_cast<unsigned char>(place.lineText[static_cast<size_t>(i)]);
        text += c == '\t' ? "\t" : isControl(c) ? "    " : " ";
    }
    return text + "^";
}
