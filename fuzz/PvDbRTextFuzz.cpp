// RTEXT entities read from DWG and DXF.
#include "PvDbRTextFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbRText(data, size);
}
