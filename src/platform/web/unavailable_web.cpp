// What a page cannot do. Each function does the one harmless thing in its
// place, and its line says why.
#include <cstdint>
#include <string>

#include "platform/clip_file.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/idle_monitor.h"
#include "platform/process.h"
#include "platform/show_process.h"
#include "platform/sound_claim.h"
#include "platform/window.h"

void watchEndSignals(void (*)(), int) {}  // no signals reach a page: closing its tab ends it
void requestEventLoopEnd() {}             // no event loop runs: the animation frames are the loop
int takeScreenshotKeyPresses() { return 0; }  // the browser keeps its own keys; no files to write pictures to
void prepareProcess() {}                  // no standard streams to set up: output goes to the console
bool bareStartOpensSettings() { return false; }  // a page has no command line
bool claimSaverInstance() { return true; }       // each tab is its own show
bool claimSound() { return true; }               // each tab plays its own sound, as the browser mixes them
bool soundClaimGranted() { return false; }
bool soundDeviceAllowed() { return true; }
void setSettingsDialogOwner(std::uint64_t) {}    // the settings panel is part of the page
std::uint64_t settingsDialogOwner() { return 0; }
std::string programBuildIdentity() { return {}; }  // a page keeps no cache of its own
int displayRefreshRate() { return 0; }  // the browser paces the frames itself
bool foreignWindowExists(std::uint64_t) { return false; }  // the canvas is the only window

// The page records its canvas with the browser's MediaRecorder instead.
namespace {
const char* noClipFiles = "--record is not available on the web page (its Record button makes the clip)";
bool refuseClip(const char** error) {
    if (error) *error = noClipFiles;
    return false;
}
}  // namespace
bool clipRecordingAvailable(const char** error) { return refuseClip(error); }
bool openClipFile(const ClipRequest&, const char** error) { return refuseClip(error); }
bool writeClipFrame(const std::uint32_t*, const char** error) { return refuseClip(error); }
bool writeClipSound(const std::int16_t*, int, const char** error) { return refuseClip(error); }
bool finishClipFile(const char** error) { return refuseClip(error); }
void abandonClipFile() {}
// A page has no session to watch for idleness nor processes to start: the
// browser shows it while its tab is open.
bool claimIdleWatch() { return true; }
bool openIdleMonitor(std::uint32_t, std::string&, std::string& error, int& exitStatus) {
    error = "a page does not watch for idleness";
    exitStatus = 3;
    return false;
}
IdleEvent waitIdleEvent(int) { return IdleEvent::Gone; }  // never opened
bool idleInhibited() { return false; }                    // never opened
void wakeIdleMonitor() {}                                 // nothing waits
void closeIdleMonitor() {}                                // nothing is open
bool startShowProcess(const std::vector<std::string>&, std::string& error) {
    error = "a page starts no processes";
    return false;
}
bool showProcessRunning(int&) { return false; }  // none is ever started
void endShowProcess() {}                          // none is ever started
