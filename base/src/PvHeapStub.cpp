// Placeholder translation unit until the heap lands.
#include "PvOsBaseExport.h"
PVOSBASE_EXPORT int pvOsBasePlaceholder() { return 1; }
