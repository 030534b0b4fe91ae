#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtDbUnitsFormatter.h"
#include "KtMemoryStream.h"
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
