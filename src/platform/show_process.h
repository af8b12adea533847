#pragma once
// One child process of this same program: the show the idle watcher starts.
#include <string>
#include <vector>

// Starts it with `args` (after the program name), with the default signal
// mask and handling. False (and `error` says why) when it cannot start.
bool startShowProcess(const std::vector<std::string>& args, std::string& error);
// Whether it still runs. Once it has ended this collects its exit status
// into `status` (128 + the signal when a signal ended it) and returns false.
bool showProcessRunning(int& status);
// Asks it to end as a host would (SIGTERM); safe from any thread.
void endShowProcess();
