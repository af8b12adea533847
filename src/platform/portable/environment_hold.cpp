/*
 * Holds one non-recursive mutex between two separate calls from one thread.
 */
#include <mutex>

#include "platform/environment.h"

namespace {
std::mutex environmentMutex;
}

void holdEnvironment() { environmentMutex.lock(); }
void releaseEnvironment() { environmentMutex.unlock(); }
