// INSERT entities with rows and columns read from DWG and DXF.
#include "PvDbMInsertFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbMInsert(data, size);
}
