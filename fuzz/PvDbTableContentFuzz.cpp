// TABLECONTENT and TABLEGEOMETRY objects read from DWG and DXF.
#include "PvDbTableContentFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDbTableContent(data, size);
}
