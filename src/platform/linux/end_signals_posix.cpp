#include "platform/end_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/clock.h"

namespace {

struct Watch {
    void (*onSignal)();
    int graceMs;
    sigset_t signals;
};

Watch watch;

void watcherMain(void*) {
    int received = 0;
    while (sigwait(&watch.signals, &received) != 0) {
    }
    watch.onSignal();
    sleepMilliseconds(watch.graceMs);
    _exit(0);
}

}  // namespace

void watchEndSignals(void (*onSignal)(), int graceMs) {
    watch.onSignal = onSignal;
    watch.graceMs = graceMs;
    sigemptyset(&watch.signals);
    sigaddset(&watch.signals, SIGTERM);
    sigaddset(&watch.signals, SIGINT);
    sigaddset(&watch.signals, SIGHUP);
    // Blocked here, so every thread started later (the game, sound and
    // driver threads) inherits the mask and only the watcher takes them.
    pthread_sigmask(SIG_BLOCK, &watch.signals, nullptr);
    startThread(watcherMain, nullptr, 256 * 1024, false, nullptr);
}
