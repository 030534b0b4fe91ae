// Grips, object snaps, extents and intersections of block references.

#include "KtDbBlockReference.h"
