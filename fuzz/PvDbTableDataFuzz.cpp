// Linked table data and data links read from DWG and DXF over the fuzzer's bytes.
#include "PvDbTableDataFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbTableData(data, size);
}
