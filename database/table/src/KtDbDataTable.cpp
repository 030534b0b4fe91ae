#include "KtDbDataTable.h"
