/*
 * Changes the process environment, holding an EnvironmentHold for the length of each setenv or
 * unsetenv.
 */
#include <cstdlib>

#include "platform/environment.h"

void setEnvironmentValue(const char* name, const char* value, bool replace) {
    EnvironmentHold hold;
    setenv(name, value, replace ? 1 : 0);
}

void removeEnvironmentValue(const char* name) {
    EnvironmentHold hold;
    unsetenv(name);
}
