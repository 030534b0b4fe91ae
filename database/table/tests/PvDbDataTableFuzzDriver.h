#pragma once

// Fuzz driver of data table input. The first byte picks the form of the rest: bit 0 set, a DXF
// file (text or binary) whose objects are each read by a data table through the input filer;
// bit 0 clear, the DWG fields of one data table read by the file filer in the version that bits
// 1-3 pick. Every table read is written back to DXF and to DWG in an old and a new version and
// closed.

#include "KtDbDataTable.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbDataTable(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runObjectOf<KtDbDataTable>(data, size);
}
