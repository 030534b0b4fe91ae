// Umbrella header of the application framework library.
#pragma once

#include "PvSysvarAccess.h"
#include "PvSysvarLink.h"
#include "PvSysvarStatics.h"
#include "TavoDSLUtil.h"
#include "TavoInputStringIndexer.h"
#include "TavoNameToRegVarLink.h"
#include "TavoRtCodes.h"
#include "TavoSysVarKey.h"
#include "TavoSysvarUtility.h"
#include "TavoUserPreference.h"

#include "TgAnsiString.h"
#include "TgCharMapper.h"
#include "TgString.h"
#include "TgStringFunctions.h"
