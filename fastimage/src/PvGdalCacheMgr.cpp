#include "PvGdalCacheMgr.h"
