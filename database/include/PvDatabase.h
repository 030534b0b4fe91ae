#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbObjectId.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"
