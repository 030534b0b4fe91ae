#include "PvGdalImageUtil.h"
