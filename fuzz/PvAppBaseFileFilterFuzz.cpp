// The file dialog's filter texts and preselection built from arbitrary extension lists,
// "|"-separated filter lists and default names.
#include "TavoFileFilterFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (pvfuzz::fileFilterFuzzOne(data, size) != 0)
        std::abort();
    return 0;
}
