// Typed file names checked in every mode against a folder prefix and an extension list, and
// split into their pieces.
#include <cstdlib>

#include "../appbase/document/files/tests/TavoFileNameFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when a check breaks its promises.
    if (tavoFuzzFileName(data, size) != 0)
        std::abort();
    return 0;
}
