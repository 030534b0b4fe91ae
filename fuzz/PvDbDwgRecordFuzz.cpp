// libFuzzer harness for the object record readers; the driver is in PvDbDwgRecordFuzzDriver.h.
#include "PvDbDwgRecordFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDwgRecord(data, size);
}
