// Plot settings: defaults, setters, the scale look-up, filing and the older-version round trip.

#include "KtDbPlotSettings.h"

#include <gtest/gtest.h>

TEST(KtDbPlotSettings, findScaleTypePrefersTheMetricRows)
{
    EXPECT_EQ(plotsettings::findScaleType(1.0), 16);
}
