// Undo buffers of arbitrary bytes walked backwards and their inverse records replayed.
#include <cstdlib>

#include "../appbase/document/undo/tests/TavoUndoRecordsFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when the walk answers a status it does not promise or leaves
    // inverse records that do not replay.
    if (tavoFuzzUndoRecords(data, size) != 0)
        std::abort();
    return 0;
}
