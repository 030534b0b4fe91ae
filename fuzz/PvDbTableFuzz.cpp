// ACAD_TABLE entities read from DWG and DXF.
#include "PvDbTableFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbTable(data, size);
}
