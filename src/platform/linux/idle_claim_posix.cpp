// The idle watcher's claim on its session: an flock on a file named after
// the display in the user's private runtime directory, or, where there is
// none, an abstract socket named after the user and the display. The
// kernel lets go of either when the watcher ends however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/idle_monitor.h"

namespace {

// Kept open for the life of the process: closing it would let go.
int claimFd = -1;

// The session's display, as a file name: a Wayland socket may be named by
// its absolute path.
std::string sessionName() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    std::string name = wayland && wayland[0] ? wayland : (x11 && x11[0] ? x11 : "none");
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

bool claimLockFile(const char* dir) {
    std::string path = std::string(dir) + "/kelvanto-idle-" + sessionName() + ".lock";
    claimFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (claimFd < 0) return true;  // nowhere to hold a claim: the watcher runs alone
    return flock(claimFd, LOCK_EX | LOCK_NB) == 0;
}

bool claimSocket() {
    claimFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (claimFd < 0) return true;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace: no file.
    std::string name = "kelvanto-idle-" + std::to_string(getuid()) + "-" + sessionName();
    std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return bind(claimFd, reinterpret_cast<sockaddr*>(&address),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length)) == 0;
}

}  // namespace

bool claimIdleWatch() {
    if (claimFd >= 0) return true;
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    return dir && dir[0] == '/' ? claimLockFile(dir) : claimSocket();
}
