#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtDbUnitsFormatter.h"
#include "KtString.h"
#include "TavoErrorStatusText.h"
