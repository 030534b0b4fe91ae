// ATTDEF and ATTRIB entities read from DWG and DXF.
#include "PvDbAttributeFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbAttribute(data, size);
}
