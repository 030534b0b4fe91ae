// A module file without the modeler's entry: loading it as the modeler fails.

#include "PvSpaModelerNoEntryTestExport.h"

extern "C" PVSPAMODELERNOENTRYTEST_EXPORT int pvSpaModelerNoEntryTest()
{
    return 1;
}
