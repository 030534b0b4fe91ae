// The helix: its parameters, the spline made from them, filing and editing.

#include "KtDbHelixImp.h"
