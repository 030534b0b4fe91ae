// The document-properties block of a DXF header through the input filer over the fuzzer's bytes.
#include "PvDbSummaryInfoFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzSummaryInfo(data, size);
}
