// Snapshot records read from a store file of the fuzzer's bytes and written back.
#include "TavoSnapshotFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when a record does not survive a rewrite.
    if (tavoSnapshotFuzzRecords(data, size) != 0)
        std::abort();
    return 0;
}
