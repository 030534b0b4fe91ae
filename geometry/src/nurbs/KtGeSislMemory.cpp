/*
 * Allocates through _pvMalloc and zeroes the block, passing null through unchanged.
 */
#include "KtGeSislMemory.h"

#include "PvHeap.h"

#include <cstring>

void *pvMallocAndZeroMem(unsigned int size)
{
    void *block = _pvMalloc(size);
    if (block && size != 0)
        std::memset(block, 0, size);
    return block;
}
