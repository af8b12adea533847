/*
 * Trims glibc's heap on request, and maps zero-filled blocks outside it, which must be released
 * with the same size they were reserved with.
 */
#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdlib>  // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void* reserveZeroPages(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void releaseZeroPages(void* block, std::size_t bytes) {
    if (block) munmap(block, bytes);
}
