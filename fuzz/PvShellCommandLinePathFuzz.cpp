// Names given on the command line, made whole against the folder the program was started in.
#include "PvCommandLinePathFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvCommandLinePathFuzz(data, size);
}
