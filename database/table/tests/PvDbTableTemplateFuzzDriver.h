#pragma once

// TABLETEMPLATE objects read from DWG and DXF.
// The first byte picks the form of the rest: bit 0 set, a DXF file whose objects are each read
// by a new table template; bit 0 clear, the DWG fields of one template in the version that bits
// 1-3 pick. Every template read is written back to DXF and DWG.

#include "KtDbTableTemplate.h"
#include "PvDbObjectFuzzSupport.h"

#include <cstddef>
#include <cstdint>

inline int pvFuzzDbTableTemplate(const uint8_t *data, size_t size)
{
    return PvDbObjectFuzz::runObjectOf<KtDbTableTemplate, false>(data, size);
}
