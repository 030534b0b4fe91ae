// Typed distance and angle text read by the flat interface's readers, over the fuzzer's bytes.
#include "KtEdFlatUnitsFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static KtEdFlatUnitsFuzzDrawing drawing;
    // The driver answers non-zero when a reader answers what it must not.
    if (ktedFlatUnitsFuzz(data, size) != 0)
        std::abort();
    return 0;
}
