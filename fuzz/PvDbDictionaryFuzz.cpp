// Dictionaries and dictionaries with default read from DXF and DWG bytes.
#include "PvDbDictionaryFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbDictionary(data, size);
}
