// Tables and table styles kept through older file versions in round-trip records.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
