#include "PvZoomUtil.h"
