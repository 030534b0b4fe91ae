#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtDbUnitsFormatter.h"
#include "KtResBuf.h"
#include "KtString.h"
#include "PvCharOpSearch.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"
