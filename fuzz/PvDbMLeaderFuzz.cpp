// MULTILEADER entities and their context data read from DWG and DXF.
#include "PvDbMLeaderFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbMLeader(data, size);
}
