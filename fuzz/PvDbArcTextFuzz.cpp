// ARCALIGNEDTEXT entities read from DWG and DXF.
#include "PvDbArcTextFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbArcText(data, size);
}
