#include <cstdio>

#include "screensaver/tools.h"

// Placeholder entry until the command line and host modes land.
int main(int argc, char** argv) {
    std::fprintf(stderr, "kelvanto: not available yet\n");
    return 1;
}
