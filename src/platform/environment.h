#pragma once
// The process environment is one table shared by every thread, and adding
// a variable can move that table while another thread (or a library on it,
// fontconfig say) is reading it with getenv. So threads that read it while
// the main thread may still change it hold it, and the platform changes it
// only through these calls.

void holdEnvironment();
void releaseEnvironment();

struct EnvironmentHold {
    EnvironmentHold() { holdEnvironment(); }
    ~EnvironmentHold() { releaseEnvironment(); }
    EnvironmentHold(const EnvironmentHold&) = delete;
    EnvironmentHold& operator=(const EnvironmentHold&) = delete;
};

// setenv / unsetenv under the hold.
void setEnvironmentValue(const char* name, const char* value, bool replace);
void removeEnvironmentValue(const char* name);
