#pragma once
// How a script error is shown to the modder.
#include <string>

// "FILE:LINE:COLUMN: message", then the offending line and a caret under the
// column, as compilers print them; "FILE: message" alone when the place is
// not known. Reads the place of the last compileScript's error.
std::string describeScriptError(const std::string& fileName, const char* message);
