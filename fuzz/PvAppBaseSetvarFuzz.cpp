// The variable dialogue and the drawing-header accessors over typed names and answers.
#include "PvSysvarSetvarFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvSetvarFuzz(data, size);
}
