// The table entity's DWG record: its legacy model of counts, sizes, cells and overrides.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
