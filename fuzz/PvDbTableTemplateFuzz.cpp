// TABLETEMPLATE objects read from DWG and DXF.
#include "PvDbTableTemplateFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbTableTemplate(data, size);
}
