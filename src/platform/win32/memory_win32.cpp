#include "platform/memory.h"

#include <windows.h>
#include <malloc.h>

void returnFreeMemory() {
    _heapmin();
    HeapCompact(GetProcessHeap(), 0);
}

// Committed pages are zero and backed only once touched.
void* reserveZeroPages(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseZeroPages(void* block, std::size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}
