#pragma once

// Everything libPvDatabase offers its users.

#include "KtMemoryStream.h"
#include "KtStreamBuf.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"
#include "PvStream.h"
#include "TavoErrorStatusText.h"

#include "IPvFile.h"
