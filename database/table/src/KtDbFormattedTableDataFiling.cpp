#include "KtDbFormattedTableData.h"
