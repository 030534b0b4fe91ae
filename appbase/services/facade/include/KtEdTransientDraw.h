// Transient drawing on the active document's views, through the flat function interface:
// ktedGrText, ktedGrDraw and ktedGrVecs are declared with the interface's other functions.
#pragma once

#include "KtEdFlatFunctions.h"
