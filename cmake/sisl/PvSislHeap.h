/* Forced into every SISL source file when scripts/build-sisl compiles the library: SISL's
 * allocation calls go to the base heap of the system instead of the C library, so that every
 * array and record SISL hands back can be released with _pvFree or SISL's own free routines.
 * Overlapping copies are made safe as well. */
#ifndef PV_SISL_HEAP_H
#define PV_SISL_HEAP_H

#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

/* The base heap (libPvOsBase) and the zero-filling routine of the geometry library
 * (libPvGeometry); both are loaded before SISL is called. */
void *_pvMalloc(size_t size);
void *_pvRealloc(void *p, size_t size);
void _pvFree(void *p);
void *pvMallocAndZeroMem(unsigned int size);

/* calloc's count times size can overflow, and pvMallocAndZeroMem takes 32 bits: such a
 * request fails as calloc would, instead of handing back a short block. */
static inline void *pvSislZeroedArray(size_t count, size_t size)
{
    if (size != 0 && count > UINT_MAX / size)
        return NULL;
    return pvMallocAndZeroMem((unsigned int)(count * size));
}

#define malloc(n) _pvMalloc(n)
#define calloc(n, s) pvSislZeroedArray((size_t)(n), (size_t)(s))
#define realloc(p, n) _pvRealloc((p), (n))
#define free(p) _pvFree(p)

/* Some routines copy an array onto an overlapping part of itself (newCurve dropping surplus end
 * knots, for one); memmove is what they mean. */
#define memcpy(d, s, n) memmove((d), (s), (n))

#endif
