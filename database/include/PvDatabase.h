#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtDbUnitsFormatter.h"
#include "KtHeapOperators.h"
#include "KtResBuf.h"
#include "KtString.h"
#include "KtStringBuf.h"
#include "KtWildcardExpr.h"
#include "PvCharOpSearch.h"
#include "TavoErrorStatusText.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"
