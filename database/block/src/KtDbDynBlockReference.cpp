// The dynamic-block view of a block reference and its properties.

#include "KtDbDynBlockReference.h"
