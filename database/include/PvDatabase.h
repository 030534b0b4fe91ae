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
#include "KtMemoryStream.h"
#include "KtPalette.h"
#include "KtResBuf.h"
#include "KtStreamBuf.h"
#include "KtString.h"
#include "PvCharOpSearch.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"
#include "PvStream.h"
#include "TavoErrorStatusText.h"
#include "TavoResBuf.h"
#include "TavoTextWriter.h"

#include "IPvFile.h"
