// Script files over the fuzzer's bytes: the words a document's script input types from them.
#include "TavoScriptFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return tavoScriptFuzz(data, size);
}
