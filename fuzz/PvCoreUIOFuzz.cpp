// The user-input module's input object over the fuzzer's bytes: records and texts of every kind
// queued, read in between and read back to the end, with the counts checked at every step.
#include "PvCoreUIOFuzzDriver.h"

extern "C" ITavoCoreUIOFactory *GetTavoCoreUIOFactory();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!PvCoreUIOFuzz::run(GetTavoCoreUIOFactory(), data, size))
        __builtin_trap();
    return 0;
}
