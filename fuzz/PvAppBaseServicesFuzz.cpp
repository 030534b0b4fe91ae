// Points, distances, angles and colours typed for the interface layer's services manager, over
// the fuzzer's bytes.
#include <cstdlib>

#include "COrelServicesFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static COrelServicesFuzzDrawing drawing;
    // The driver answers non-zero when a reader delivers a value it must not.
    if (orelServicesFuzz(data, size) != 0)
        std::abort();
    return 0;
}
