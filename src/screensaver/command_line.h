#pragma once
// Turns the arguments (and XSCREENSAVER_WINDOW) into Options.
#include <string>

#include "screensaver/options.h"

struct ParseResult {
    bool ok = false;
    std::string error;  // one line, without the program name
};

// `screensaverWindow` is the XSCREENSAVER_WINDOW value (nullptr when unset).
ParseResult parseOptions(int argc, const char* const* argv, const char* screensaverWindow, Options& options);

// The usage text printed by --help and after an error.
const char* usageText();
