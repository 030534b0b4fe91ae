// Umbrella header of the application framework library.
#pragma once

#include "PvMorvaResource.h"
#include "PvSysvarLink.h"
#include "TavoRtCodes.h"
#include "TavoSysvarUtility.h"

#include "OrelRealText.h"
#include "OrelString.h"
#include "TgAnsiString.h"
#include "TgCharMapper.h"
#include "TgString.h"
#include "TgStringFunctions.h"
