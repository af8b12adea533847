#include "platform/end_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "platform/clock.h"

namespace {

struct Watch {
    void (*onSignal)();
    int graceMs;
    sigset_t signals;
};

Watch watch;
std::atomic<int> receivedSignal{0};

[[noreturn]] void dieBy(int signal) {
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Only reached if the default action were to ignore it.
    _exit(128 + signal);
}

void watcherMain(void*) {
    int received = 0;
    while (sigwait(&watch.signals, &received) != 0) {
    }
    receivedSignal.store(received);
    watch.onSignal();
    sleepMilliseconds(watch.graceMs);
    dieBy(received);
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

void endByReceivedSignal() {
    if (int signal = receivedSignal.load()) dieBy(signal);
}
