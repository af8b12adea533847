#include "platform/thread_priority.h"

// One thread, no priorities.
void raiseCurrentThreadPriority() {}
