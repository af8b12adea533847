#pragma once
// The POSIX environment calls the tests use, for the Windows C runtime.
// Force-included into every test when building for Windows.
#ifdef _WIN32
#include <cstdlib>
#include <string>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif
