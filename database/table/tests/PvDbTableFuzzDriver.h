#pragma once

// Fuzz driver of table entity input. The first byte picks the form of the rest: bit 0 set, a DXF
// file (text or binary) whose objects are each read whole by a table through the input filer;
// bit 0 clear, the DWG fields of one table read by the file filer in the version that bits 1-3
// pick. Every table read is written back to DXF and to DWG in an old and a new version and
// closed, which rebuilds its block.

#include "KtDbTable.h"
#include "KtRxClass.h"
#include "PvDbFuzzRuntime.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbTable(const uint8_t *data, size_t size)
{
    pvDbFuzzStartRuntime();
    // The table's class is registered by whoever uses it, and joins its parents only then.
    static const bool registered = [] {
        (void)KtDbTable::rxInit();
        ktrxBuildClassHierarchy();
        return true;
    }();
    (void)registered;
    return PvDbObjectFuzz::runObjectOf<KtDbTable>(data, size);
}
