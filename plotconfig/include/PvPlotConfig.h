// The plot configuration library: include this to reach all of it.
#pragma once

#include "KtPlDSDData.h"
#include "KtPlDSDEntry.h"
#include "KtPlObject.h"
#include "KtPlPlotConfig.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
