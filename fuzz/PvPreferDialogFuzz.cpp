// The options pages' readers of outside text: the Files page's search path and font texts shown
// and applied back, and text typed or set into the General page's number fields, then applied.
#include "PvPreferDialogFuzzDriver.h"
#include "PvWidgetFuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    pvStartWidgetFuzzApp("PvPreferDialogFuzz");
    // The variable maps stand for the whole run.
    (void)InitializeTavoSysVars();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvPdFuzz(data, size);
}
