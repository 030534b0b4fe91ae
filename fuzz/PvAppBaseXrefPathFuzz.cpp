// External-reference and font path texts split, named and given extensions over the fuzzer's
// bytes, which are also read as a font's name table.
#include "TavoXrefPathFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when an operation breaks its bounds.
    if (tavoFuzzXrefPath(data, size) != 0)
        std::abort();
    return 0;
}
