// RTF text read, decoded and converted into MText contents.
#include "PvDbRtfFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbRtf(data, size);
}
