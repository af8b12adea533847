#pragma once
// What the operating system's conventions add around the program's start.
#include <cstdint>
#include <string>
#include <vector>

// Called first in main: the standard streams as the tools expect them
// (bytes written as they are, no line-ending translation).
void prepareProcess();

// The command line as UTF-8 strings, argv[0] first. Where the system keeps
// it in UTF-16 (Windows), it is read from there, so no letter is lost to
// the code page the narrow argv was made in.
std::vector<std::string> programArguments(int argc, char** argv);

// True where a start with no arguments at all opens the settings, as the
// Windows screen-saver host expects; elsewhere it runs the saver.
bool bareStartOpensSettings();

// One full-screen saver at a time: false when another process holds the
// claim. The claim lasts as long as the process.
bool claimSaverInstance();

// Bytes that differ between any two builds of the program (the linker's
// build id, else the program file's identity), for keys of what a build
// stores; empty where there are none.
std::string programBuildIdentity();

// The window the settings window belongs to, as the host passed it (0: none).
void setSettingsDialogOwner(std::uint64_t window);
std::uint64_t settingsDialogOwner();
