// Block representation data and purge preventers read from DWG and DXF.
#include "PvDbBlockRepresentationFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbBlockRepresentation(data, size);
}
