// Texts the snap layer reads over the fuzzer's bytes: additional polar angles in every angle
// unit, and hyperlink addresses as a double click checks them.
#include "TavoSnapFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return TavoSnapFuzz::run(data, size);
}
