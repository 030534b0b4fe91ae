// A cell of several contents laid out as one block, and a table broken into parts.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
