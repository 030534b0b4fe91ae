// Layer, linetype, text style, application, plain, UCS, view and dimension style symbol table
// records read from DXF and DWG over the fuzzer's bytes.
#include "PvDbSymbolRecordFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbSymbolRecord(data, size);
}
