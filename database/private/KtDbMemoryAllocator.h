#pragma once

// Not public: the allocator of the paged lists, blocks of the base layer's heap.

#include "PvHeap.h"

#include <cstddef>

/// Blocks of the base heap for containers that manage their own pages.
struct KtDbMemoryAllocator
{
    /// A block of size bytes; null when the heap has none.
    static void *allocate(std::size_t size) { return _pvMalloc(size); }

    static void deallocate(void *block) { _pvFree(block); }
};
