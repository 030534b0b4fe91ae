// Typed characters, prompts and recalls on a document's command line over the fuzzer's bytes.
#include "TavoCmdLineFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return tavoCmdLineFuzz(data, size);
}
