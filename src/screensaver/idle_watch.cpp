#include "screensaver/idle_watch.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/end_signals.h"
#include "platform/idle_monitor.h"
#include "platform/show_process.h"
#include "screensaver/idle_rule.h"
#include "screensaver/show_arguments.h"

namespace {

// A signal ends the show first (it has half a second for it) and then the
// watcher; the watcher is ended for it if that takes longer than this.
constexpr int signalGraceMs = 1500;
// How often a running show is looked at to see whether it has ended.
constexpr int showCheckMs = 500;

std::atomic<bool> stopRequested{false};

void stopOnSignal() {
    stopRequested = true;
    endShowProcess();
    wakeIdleMonitor();
}

int waitFor(const IdleRule& rule, std::uint32_t nowMs) {
    int wait = idleCheckDueInMs(rule, nowMs);
    if (rule.phase == IdlePhase::Showing && (wait < 0 || wait > showCheckMs)) wait = showCheckMs;
    return wait;
}

bool startShow(const std::vector<std::string>& args) {
    std::string error;
    if (startShowProcess(args, error)) return true;
    std::fprintf(stderr, "kelvanto: %s\n", error.c_str());
    return false;
}

void noteShowEnd(IdleRule& rule) {
    int status = 0;
    if (rule.phase != IdlePhase::Showing || showProcessRunning(status)) return;
    if (status != 0) std::fprintf(stderr, "kelvanto: the show ended with status %d\n", status);
    showEnded(rule);
}

// Once the show has been asked to end: waits for it, a little longer than
// it takes.
void waitForShowToEnd() {
    int status = 0;
    for (int waited = 0; showProcessRunning(status) && waited < signalGraceMs - 250; waited += 50)
        sleepMilliseconds(50);
}

}  // namespace

int runIdleWatch(const Options& options) {
    watchEndSignals(stopOnSignal, signalGraceMs);
    // A second watcher (the autostart entry beside the user unit, say)
    // would start a second show on top of the first.
    if (!claimIdleWatch()) {
        std::fprintf(stderr, "kelvanto: another idle watcher runs in this session\n");
        return 3;
    }
    auto timeoutMs = static_cast<std::uint32_t>(std::lround(options.idleMinutes * 60000.0));
    std::string source, error;
    int failureStatus = 1;
    if (!openIdleMonitor(timeoutMs, source, error, failureStatus)) {
        std::fprintf(stderr, "kelvanto: %s\n", error.c_str());
        return failureStatus;
    }
    std::fprintf(stderr, "kelvanto: watching through %s; the show starts after %g minutes without input\n",
                 source.c_str(), options.idleMinutes);
    const std::vector<std::string> args = showArguments(options);
    IdleRule rule;
    rule.timeoutMs = timeoutMs;
    int status = 0;
    while (!stopRequested.load()) {
        IdleEvent event = waitIdleEvent(waitFor(rule, millisecondClock()));
        std::uint32_t now = millisecondClock();
        bool start = false;
        if (event == IdleEvent::Gone) {
            std::fprintf(stderr, "kelvanto: the session's idle monitor went away\n");
            status = 1;
            break;
        }
        if (event == IdleEvent::Idle) start = idleBegan(rule, idleInhibited(), now);
        else if (event == IdleEvent::Active) userActive(rule);
        else if (rule.phase == IdlePhase::Held) start = idleCheck(rule, idleInhibited(), now);
        if (start && !stopRequested.load() && !startShow(args)) showEnded(rule);
        noteShowEnd(rule);
    }
    endShowProcess();
    waitForShowToEnd();
    closeIdleMonitor();
    return status;
}
