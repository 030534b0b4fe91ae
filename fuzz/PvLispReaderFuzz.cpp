// The stand-in LISP interpreter over the fuzzer's bytes: every text is read and evaluated twice
// and must end with a value or with a message.
#include "PvLispFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!PvLispFuzz::run(data, size))
        __builtin_trap();
    return 0;
}
