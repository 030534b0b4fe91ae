// The plot configuration library: include this to reach all of it.
#pragma once

#include "CPlotStamp.h"
#include "CPssParse.h"
#include "KtPlObject.h"
#include "KtPlPlotConfig.h"
#include "PlotStampData.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
