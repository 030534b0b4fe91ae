// Blocks from which the string list and the pointer map carve their nodes.
#pragma once

#include "PvOsBaseExport.h"

#include <cstddef>

/// The header of one block in a chain; the payload follows it. A chain is freed as a whole.
struct PVOSBASE_EXPORT CPlex
{
    CPlex *pNext;

    void *data() { return this + 1; }

    /// A block of count x size payload bytes linked at the front of head and returned; null
    /// when count or size is 0 or the size overflows.
    static CPlex *Create(CPlex *&head, std::size_t count, std::size_t size);
    /// Frees this block and every block after it.
    void FreeDataChain();
};
