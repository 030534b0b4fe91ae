// The custom controls' readers of outside text: search patterns typed into the layer panel, the
// layer table's column settings file, the texts of a layer row painted and clicked, and
// lineweight values turned into texts.
#include "PvCcFuzzDriver.h"
#include "PvWidgetFuzzApp.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    pvStartWidgetFuzzApp("PvCustomControlFuzz");
    // The variable maps stand for the whole run.
    (void)InitializeTavoSysVars();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvCcFuzz(data, size);
}
