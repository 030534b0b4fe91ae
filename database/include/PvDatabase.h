#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtHeapOperators.h"
#include "KtString.h"
#include "KtStringBuf.h"
#include "KtWildcardExpr.h"
#include "TavoErrorStatusText.h"
#include "TavoMemory.h"
