/*
 * Builds the quoted text byte by byte; bytes from 0x80 up pass through unchanged, so UTF-8 input
 * stays UTF-8.
 */
#include "screensaver/json_text.h"

#include <cstdio>

std::string jsonString(const char* s) {
    std::string out = "\"";
    for (; *s; ++s) {
        // Unsigned, or bytes from 0x80 up could count as negative and be escaped as controls.
        unsigned char c = static_cast<unsigned char>(*s);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
