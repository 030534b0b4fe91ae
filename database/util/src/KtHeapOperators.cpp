/*
 * Sends class-level new and delete and a set of plain functions to the _pvMalloc, _pvRealloc and
 * _pvFree heap. A block taken through this code must go back through it, not through std::free or
 * the global delete.
 */
#include "KtHeapOperators.h"

#include "PvHeap.h"

#include <new>

void *KtHeapOperators::allocRawMem(std::size_t size)
{
    return _pvMalloc(size);
}

void *KtHeapOperators::allocRawMem(std::size_t size, const char *, int)
{
    return _pvMalloc(size);
}

void KtHeapOperators::freeRawMem(void *p)
{
    _pvFree(p);
}

void KtHeapOperators::freeRawMem(void *p, const char *, int)
{
    _pvFree(p);
}

void *KtHeapOperators::operator new(std::size_t size)
{
    // A throwing operator new may not answer null.
    void *p = allocRawMem(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void *KtHeapOperators::operator new[](std::size_t size)
{
    return operator new(size);
}

void KtHeapOperators::operator delete(void *p)
{
    freeRawMem(p);
}

void KtHeapOperators::operator delete[](void *p)
{
    freeRawMem(p);
}

// Answers null as it comes from _pvMalloc; only operator new turns it into std::bad_alloc.
void *ktdbAlloc(std::size_t size)
{
    return _pvMalloc(size);
}

void *ktdbRealloc(void *p, std::size_t size)
{
    return _pvRealloc(p, size);
}

void ktdbFree(void *p)
{
    if (p)
        _pvFree(p);
}
