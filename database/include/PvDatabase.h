#pragma once

// Everything libPvDatabase offers its users.

#include "KtHeapOperators.h"
#include "TavoErrorStatusText.h"
#include "TavoMemory.h"
