// The exclusion rules, their order and counters.
#include "PvSelectHarness.h"
#include "TavoEntExcludeContext.h"
#include "TavoEntExcludeHandler.h"
