#pragma once

// The base-layer heap behind the database interface classes and the ktdbAlloc blocks.

#include "PvDatabaseExport.h"

#include <cstddef>

/// Base of the interface classes whose instances live on the base-layer heap, so that an object
/// made in one module can be deleted in any other. It has no data and no virtual functions.
class PVDATABASE_EXPORT KtHeapOperators
{
public:
    /// A block of size bytes from the base-layer heap; null when the heap cannot serve it.
    static void *allocRawMem(std::size_t size);
    /// The same; the file and line of the caller are not kept.
    static void *allocRawMem(std::size_t size, const char *file, int line);
    /// Returns a block of allocRawMem to the heap; null is ignored.
    static void freeRawMem(void *p);
    /// The same; the file and line of the caller are not kept.
    static void freeRawMem(void *p, const char *file, int line);

    /// Throw std::bad_alloc when allocRawMem gives null.
    static void *operator new(std::size_t size);
    static void *operator new[](std::size_t size);
    static void operator delete(void *p);
    static void operator delete[](void *p);

    static void *operator new(std::size_t, void *where) noexcept { return where; }

    static void operator delete(void *, void *) noexcept {}
};

/// A block of size bytes from the base-layer heap (the heap of KtHeapOperators); null when the
/// heap cannot serve it. Release it with ktdbFree.
PVDATABASE_EXPORT void *ktdbAlloc(std::size_t size);
/// Moves p (from ktdbAlloc, or null) into a block of at least size bytes on the same heap and
/// returns it; null on failure, when p stays valid. Size 0 returns p unchanged.
PVDATABASE_EXPORT void *ktdbRealloc(void *p, std::size_t size);
/// Returns a block of ktdbAlloc or ktdbRealloc; null is ignored.
PVDATABASE_EXPORT void ktdbFree(void *p);
