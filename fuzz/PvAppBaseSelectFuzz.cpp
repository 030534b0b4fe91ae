// Filter lists of the selection over the fuzzer's bytes, against the entities of a small drawing,
// and mode strings with their typed arguments.
#include "TavoSelFilterFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return TavoSelFilterFuzz::run(data, size);
}
