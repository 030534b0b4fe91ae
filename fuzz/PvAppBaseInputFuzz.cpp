// Typed values and keyword lists of the input layer over the fuzzer's bytes.
#include "TavoInputFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when an answer breaks its bounds.
    if (tavoFuzzInputText(data, size) != 0)
        std::abort();
    return 0;
}
