#pragma once
// kelvanto --idle-watch: for desktops without a saver host, starts the
// full-screen show whenever the session has been idle for the timeout, and
// goes on watching after each show. Returns the exit status.
#include "screensaver/options.h"

int runIdleWatch(const Options& options);
