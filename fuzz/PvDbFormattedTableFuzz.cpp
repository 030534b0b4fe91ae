// Formatted table data read from DWG and DXF.
#include "PvDbFormattedTableFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbFormattedTable(data, size);
}
