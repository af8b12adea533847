// The show runs as a process of its own: it ends (and frees its window,
// its OpenGL context and its memory) on input, while the watcher stays.
#include "platform/show_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

extern char** environ;

namespace {

// 0 while no show runs. Cleared before the ended show is collected, so a
// signal from another thread never reaches a process that reused its id.
std::atomic<pid_t> showPid{0};

std::string ownBinary() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string("/proc/self/exe");
}

}  // namespace

bool startShowProcess(const std::vector<std::string>& args, std::string& error) {
    std::string binary = ownBinary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("kelvanto"));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The watcher leaves the end signals to a thread of its own, with them
    // blocked everywhere else; the show must get them as any process does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, number);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, binary.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        error = "cannot start " + binary + ": " + std::strerror(failed);
        return false;
    }
    showPid = pid;
    return true;
}

bool showProcessRunning(int& status) {
    pid_t pid = showPid.load();
    if (pid == 0) return false;
    siginfo_t info{};
    // Looked at, not yet collected: the id stays the show's until waitpid.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        showPid = 0;
        status = 1;
        return false;
    }
    if (info.si_pid == 0) return true;
    showPid = 0;
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    return false;
}

void endShowProcess() {
    pid_t pid = showPid.load();
    if (pid != 0) kill(pid, SIGTERM);
}
