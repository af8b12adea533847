#include "physics/debug_log.h"

#include <string>

#include "platform/log_file.h"

namespace {

bool logStarted = false;

// The first line of a run starts the log afresh.
void writeLine(const std::string& line) {
    appendLogLine(line.c_str(), !logStarted);
    logStarted = true;
}

}  // namespace

void logLine(const char* text, int number) { writeLine(std::string(text) + " " + std::to_string(number)); }

void logText(const char* text) { writeLine(text); }
