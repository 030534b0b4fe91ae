#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtString.h"
#include "PvCharOpSearch.h"
#include "TavoErrorStatusText.h"
