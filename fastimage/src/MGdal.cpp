#include "PvTempImage.h"
