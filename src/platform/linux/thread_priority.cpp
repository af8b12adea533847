#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// A lower nice value needs privileges most desktops do not give; real-time
// scheduling even more so. Either way the thread still runs.
void raiseCurrentThreadPriority() {
    pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread), -10);
}
