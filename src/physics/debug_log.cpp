#include "physics/debug_log.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"

namespace {

bool logStarted = false;

}  // namespace

// Opened per line: the event is rare, and the file stays complete if the
// process is ended at any moment.
static std::FILE* openLog() {
    std::string directory = stateDirectory();
    makeDirectories(directory);
    std::string path = directory + "/debug.!";
    std::FILE* file = std::fopen(path.c_str(), logStarted ? "a" : "w");
    logStarted = true;
    return file;
}

void logLine(const char* text, int number) {
    std::FILE* file = openLog();
    if (!file) return;
    std::fprintf(file, "%s %d\n", text, number);
    std::fclose(file);
}

void logText(const char* text) {
    std::FILE* file = openLog();
    if (!file) return;
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}
