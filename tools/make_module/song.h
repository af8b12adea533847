#pragma once
#include "xm_file.h"

// The built-in module: the patterns and order list around the instruments.
Song composeSong();
