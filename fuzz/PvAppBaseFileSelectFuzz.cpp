// File requests on the command line and the DXF options over typed answers.
#include "PvFileSelectFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFileSelectFuzz(data, size);
}
