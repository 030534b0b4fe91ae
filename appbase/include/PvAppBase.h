// Umbrella header of the application framework library.
#pragma once

#include "TgAnsiString.h"
#include "TgCharMapper.h"
#include "TgString.h"
#include "TgStringFunctions.h"
