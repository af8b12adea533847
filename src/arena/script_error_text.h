#pragma once
// How a script error is shown to the modder.
#include <string>

// "FILE:LINE:COLUMN: message", then the offending line and a caret under the
// column, as compilers print them; "FILE: message" alone when the place is
// not known. Reads the place of the last compileScript's error.
// Control bytes in the line and the file name are shown as \xNN.
std::string describeScriptError(const std::string& fileName, const char* message);
// `text` with every control byte but the tab written as \xNN (ESC as \x1b).
std::string escapeControlBytes(const std::string& text);
