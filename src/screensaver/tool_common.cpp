#include <cstdio>

#include "screensaver/tools.h"

int toolNotAvailable(const char* name) {
    std::fprintf(stderr, "kelvanto: %s is not available yet in this build\n", name);
    return 1;
}
