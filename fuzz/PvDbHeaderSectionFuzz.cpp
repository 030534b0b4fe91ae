// The header section record of DWG files read over the fuzzer's bytes, at the version the first
// byte picks.
#include "PvDbHeaderSectionFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return PvDbHeaderSectionFuzz::checkSection(data, size);
}
