// The plot configuration library: include this to reach all of it.
#pragma once

#include "KtPlDSDData.h"
#include "KtPlDSDEntry.h"
#include "KtPlObject.h"
#include "KtPlPlotConfig.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"

#include "CPlotStamp.h"
#include "CPssParse.h"
#include "PlotStampData.h"
