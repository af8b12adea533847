#include "platform/memory.h"

#include <cstdlib>

// WebAssembly memory only grows; there is nothing to hand back.
void returnFreeMemory() {}

// Every page of the module's memory is resident anyway: zeroed heap blocks.
void* reserveZeroPages(std::size_t bytes) { return bytes == 0 ? nullptr : std::calloc(1, bytes); }

void releaseZeroPages(void* block, std::size_t) { std::free(block); }
