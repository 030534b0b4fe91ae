// The plot configuration parser over the fuzzer's bytes, read as a device's paper file and
// paper-modification file.
#include "PvPlotConfigParserFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzPlotConfigParser(data, size);
}
