#include "PvGdalOverview.h"
