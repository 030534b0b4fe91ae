#pragma once

// Everything libPvDatabase offers its users.

#include "KtDbHandle.h"
#include "KtMemoryStream.h"
#include "KtStreamBuf.h"
#include "KtString.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"
#include "PvStream.h"
#include "TavoErrorStatusText.h"
#include "TavoTextWriter.h"

#include "IPvFile.h"
