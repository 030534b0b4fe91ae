#include "PvPanUtil.h"
