// Umbrella header of the application framework library.
#pragma once

#include "PvSysvarLink.h"
#include "TavoDSLUtil.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include "TgAnsiString.h"
#include "TgCharMapper.h"
#include "TgString.h"
#include "TgStringFunctions.h"
