// Values of the evaluation graph.

#include "KtDbEvalVariant.h"
