#pragma once
// Hands memory the process has freed back to the system, and blocks whose
// pages the system maps only when they are first written.
#include <cstddef>

// Freed heap pages stay resident until handed back; costs a page fault
// for each page touched again afterwards.
void returnFreeMemory();

// A block of `bytes` that reads as zero and takes no memory until written,
// page by page; returned whole to the system by releaseZeroPages. Heap
// blocks of this size would often reuse pages other work touched, so a
// large list whose front alone is used would hold memory it never wrote.
// Null when the system has no room.
void* reserveZeroPages(std::size_t bytes);
void releaseZeroPages(void* block, std::size_t bytes);
