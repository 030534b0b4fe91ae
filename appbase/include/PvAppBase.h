// Umbrella header of the application framework library.
#pragma once

#include "TgCharMapper.h"
#include "TgStringFunctions.h"
