#pragma once
// The command line of a full-screen show that the idle watcher starts: the
// saver mode with the host options the watcher was given.
#include <string>
#include <vector>

#include "screensaver/options.h"

std::vector<std::string> showArguments(const Options& options);
