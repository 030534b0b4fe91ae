// The selection modes: what each selection type gathers, group widening and the exclusion run.
#include "ITavoDoEntSelect.h"
#include "PvSelectHarness.h"
#include "TavoDoEntSelectContext.h"
