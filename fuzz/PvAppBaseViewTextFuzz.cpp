// Typed texts of zoom and plotting over the fuzzer's bytes: the zoom scale ("2x", "0.5xp"),
// page setup names and plain decimal numbers.
#include "PvViewTextFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when an answer breaks its bounds.
    if (pvViewFuzzText(data, size) != 0)
        std::abort();
    return 0;
}
