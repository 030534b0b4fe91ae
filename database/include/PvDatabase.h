#pragma once

// Everything libPvDatabase offers its users.

#include "KtCmColor.h"
#include "KtCmColorBase.h"
#include "KtCmEntityColor.h"
#include "KtCmTransparency.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgVersion.h"
#include "KtDbDxfFiler.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtDbUnitsFormatter.h"
#include "KtPalette.h"
#include "KtResBuf.h"
#include "KtString.h"
#include "PvCharOpSearch.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"
