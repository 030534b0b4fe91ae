// A document's database built by the creators from the fuzzer's bytes as a DWG or DXF file.
#include "TavoDbCreatorFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PvCreatorTestEnv env;
    return tavoOpenFuzz(env, data, size);
}
