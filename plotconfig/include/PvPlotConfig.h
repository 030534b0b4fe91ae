// The plot configuration library: include this to reach all of it.
#pragma once

#include "PvPlotConfigVersion.h"

#include "CPlotStamp.h"
#include "CPssParse.h"
#include "PlotStampData.h"
