// The user's sound claim: an flock on a file in the user's private runtime
// directory, or, where there is none, an abstract socket named after the
// user. The kernel lets go of either when the holding process ends however
// it ends, and a waiting instance sleeps in the kernel until then.
#include "platform/sound_claim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"

namespace {

enum class Claim { notAsked, waiting, held };

std::atomic<Claim> claim{Claim::notAsked};
std::atomic<bool> grantedAfterWait{false};

// Kept open for the life of the process: closing it would let go.
int lockFile = -1;
int claimSocket = -1;

constexpr std::size_t waiterStackBytes = 64 * 1024;
// When the holder is between binding and listening, or gone between a
// failed bind and the connect, the waiter looks again after this long.
constexpr int socketRetryMs = 100;

// Said before it is held, so that a claimSound still running when the
// waiter wins sees both and takes the sound at start-up instead.
void grant() {
    grantedAfterWait.store(true);
    claim.store(Claim::held);
}

// ---- the lock file ----

std::string lockPath() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || dir[0] != '/') return "";  // relative values are invalid
    return std::string(dir) + "/kelvanto-sound.lock";
}

void waitForLockFile(void*) {
    while (flock(lockFile, LOCK_EX) != 0) {
        if (errno != EINTR) return;  // cannot happen on a lock we could open; stay silent
    }
    grant();
}

// Held, waiting, or (returned as notAsked) no lock file to be had.
Claim claimLockFile() {
    std::string path = lockPath();
    if (path.empty()) return Claim::notAsked;
    lockFile = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFile < 0) return Claim::notAsked;
    if (flock(lockFile, LOCK_EX | LOCK_NB) == 0) return Claim::held;
    if (errno == EWOULDBLOCK && startThread(waitForLockFile, nullptr, waiterStackBytes, false, nullptr))
        return Claim::waiting;
    close(lockFile);
    lockFile = -1;
    return Claim::notAsked;
}

// ---- the abstract socket ----

sockaddr_un socketAddress(socklen_t* length) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace: no file,
    // and the name goes with the last descriptor.
    int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "kelvanto-dreams-sound-%u",
                          static_cast<unsigned>(getuid()));
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

// 1 bound (the claim is this process's), 0 the name is taken, -1 no socket.
int bindClaimSocket() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t length = 0;
    sockaddr_un address = socketAddress(&length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
        claimSocket = fd;
        return 1;
    }
    int error = errno;
    close(fd);
    return error == EADDRINUSE ? 0 : -1;
}

// Connects to the holder and sleeps until its end closes the connection
// (nothing is ever sent on it); returns at once when there is no holder.
void sleepWhileHeld() {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        sleepMilliseconds(socketRetryMs);
        return;
    }
    socklen_t length = 0;
    sockaddr_un address = socketAddress(&length);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
        pollfd watch = {fd, POLLIN, 0};
        while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
        }
    } else {
        sleepMilliseconds(socketRetryMs);
    }
    close(fd);
}

void waitForSocket(void*) {
    for (;;) {
        sleepWhileHeld();
        int bound = bindClaimSocket();
        if (bound != 0) {
            // Bound, or sockets failed altogether: play rather than stay silent.
            grant();
            return;
        }
    }
}

Claim claimSocketName() {
    int bound = bindClaimSocket();
    if (bound != 0) return Claim::held;
    return startThread(waitForSocket, nullptr, waiterStackBytes, false, nullptr) ? Claim::waiting : Claim::held;
}

}  // namespace

bool claimSound() {
    if (claim.load() != Claim::notAsked) return claim.load() == Claim::held;
    Claim result = claimLockFile();
    if (result == Claim::notAsked) result = claimSocketName();
    // The waiter may have won already: then the sound starts with the run.
    Claim expected = Claim::notAsked;
    if (claim.compare_exchange_strong(expected, result) && result == Claim::waiting) return false;
    grantedAfterWait.store(false);
    return true;
}

bool soundClaimGranted() { return grantedAfterWait.exchange(false); }

bool soundDeviceAllowed() { return claim.load() != Claim::waiting; }
