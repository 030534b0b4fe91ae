// Multiline attributes read back from the records of older DWG and DXF files.
#include "PvDbMultilineAttributeFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbMultilineAttribute(data, size);
}
