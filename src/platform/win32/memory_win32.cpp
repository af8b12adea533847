/*
 * Gives unused C heap and process heap memory back to Windows.
 */
#include "platform/memory.h"

#include <windows.h>
#include <malloc.h>

void returnFreeMemory() {
    _heapmin();
    HeapCompact(GetProcessHeap(), 0);
}
