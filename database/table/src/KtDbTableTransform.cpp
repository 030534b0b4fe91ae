// A table transformed, measured, drawn, edited by its grips, and the current cell moved.

#include "KtDbTableContent.h"
#include "KtDbTableImp.h"
