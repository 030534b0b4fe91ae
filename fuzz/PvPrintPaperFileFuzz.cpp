// The plot data manager's largest paper of a device over the fuzzer's bytes, read as the
// device's paper file or its driver configuration file.
#include "PvPlotPaperFileFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzPlotPaperFile(data, size);
}
