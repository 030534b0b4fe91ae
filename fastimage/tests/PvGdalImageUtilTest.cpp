// Classifying datasets and opening image files.

#include "PvFastImageTestSupport.h"
#include "PvGdalImageUtil.h"
