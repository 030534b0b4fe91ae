// The grid lines of a table's block: single and double lines per cell edge, trimmed where they meet.

#include "KtDbTableImp.h"
