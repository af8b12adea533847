// The user's sound claim: a named mutex of the session. A mutex belongs to
// the thread that took it and is given up when that thread ends, so the
// thread that takes it lives as long as the process: the main thread when
// it is free at once, else a waiter that keeps it once it has it.
#include "platform/sound_claim.h"

#include <windows.h>

#include <atomic>

#include "platform/clock.h"

namespace {

enum class Claim { notAsked, waiting, held };

std::atomic<Claim> claim{Claim::notAsked};
std::atomic<bool> grantedAfterWait{false};
HANDLE soundMutex = nullptr;

constexpr std::size_t waiterStackBytes = 64 * 1024;

bool taken(DWORD result) { return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED; }

void waitForMutex(void*) {
    // Abandoned: the holder ended without letting go, as a killed one does.
    if (!taken(WaitForSingleObject(soundMutex, INFINITE))) return;
    grantedAfterWait.store(true);
    claim.store(Claim::held);
    Sleep(INFINITE);  // the claim is held while this thread lives
}

}  // namespace

bool claimSound() {
    if (claim.load() != Claim::notAsked) return claim.load() == Claim::held;
    soundMutex = CreateMutexW(nullptr, FALSE, L"Local\\KelvantoDreamsSound");
    // No mutex to be had: play, as before there was a claim.
    if (!soundMutex || taken(WaitForSingleObject(soundMutex, 0)) ||
        !startThread(waitForMutex, nullptr, waiterStackBytes, false, nullptr)) {
        claim.store(Claim::held);
        return true;
    }
    Claim expected = Claim::notAsked;
    if (claim.compare_exchange_strong(expected, Claim::waiting)) return false;
    grantedAfterWait.store(false);  // the waiter won already: the sound starts with the run
    return true;
}

bool soundClaimGranted() { return grantedAfterWait.exchange(false); }

bool soundDeviceAllowed() { return claim.load() != Claim::waiting; }
