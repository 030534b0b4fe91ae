// Lists built from the fuzzer's bytes handed to the making and modifying functions.
#include "KtEdFlatMakeFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return KtEdFlatMakeFuzz::run(data, size);
}
