#pragma once
// Hands memory the process has freed back to the system.

// Freed heap pages stay resident until handed back; costs a page fault
// for each page touched again afterwards.
void returnFreeMemory();
