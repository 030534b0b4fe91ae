// The table entity's DXF groups: its legacy model of counts, sizes, cells and overrides.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
