#pragma once
// The spline library takes all its memory from the base heap: its allocation, reallocation and
// release calls are mapped to _pvMalloc, _pvRealloc and _pvFree when it is built, and its
// zero-filled allocations to the routine below. Whatever it hands back (curves, parameter
// arrays) is released with _pvFree or its own free routines, never with the C library's free.
#include "PvGeometryExport.h"

#include <cstddef>

extern "C" {

/// A block of size bytes from the base heap with every byte zero, or null when the heap
/// refuses the request. Never falls back to the C library.
PVGEOMETRY_EXPORT void *pvMallocAndZeroMem(unsigned int size);
}
