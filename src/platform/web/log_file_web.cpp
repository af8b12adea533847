#include "platform/log_file.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"

// The page's files live in its own memory file system.
bool appendLogLine(const char* line, bool restart) {
    std::string path = stateDirectory() + "/debug.!";
    std::FILE* file = std::fopen(path.c_str(), restart ? "w" : "a");
    if (!file) return false;
    bool ok = std::fprintf(file, "%s\n", line) >= 0;
    return std::fclose(file) == 0 && ok;
}
