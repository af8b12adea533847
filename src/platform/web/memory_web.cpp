#include "platform/memory.h"

// WebAssembly memory only grows; there is nothing to hand back.
void returnFreeMemory() {}
