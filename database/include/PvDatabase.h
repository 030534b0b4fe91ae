#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbObjectId.h"
#include "KtResBuf.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"
