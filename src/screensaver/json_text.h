#pragma once
// Strings as JSON text, for the tools' and the page's output.
#include <string>

// `s` quoted, with quotes, backslashes and control characters escaped.
std::string jsonString(const char* s);
