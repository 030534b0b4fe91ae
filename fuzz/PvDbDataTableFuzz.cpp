// DATATABLE objects read from DWG and DXF.
#include "PvDbDataTableFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbDataTable(data, size);
}
