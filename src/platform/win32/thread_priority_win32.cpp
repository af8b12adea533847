#include "platform/thread_priority.h"

#include <windows.h>

// Within a normal-priority process every user may raise a thread this far.
void raiseCurrentThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL); }
