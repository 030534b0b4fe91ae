#include "TavoUserPreference.h"

#include <gtest/gtest.h>

TEST(TavoUserPreference, OneRecordWithItsInitialValues)
{
    TavoUserPreference &prefs = tavoGetUserPreference();
    EXPECT_EQ(&prefs, &TavoUserPreference::getUserPreference());
    EXPECT_EQ(prefs.FILEDIA, 1);
    EXPECT_EQ(prefs.POLARADDANG[0], L'\0');
    EXPECT_EQ(prefs.XREFCTL, 1);
    EXPECT_EQ(prefs.XREFNOTIFY, 1);
    EXPECT_EQ(prefs.PICKFIRST, 1);
    EXPECT_EQ(prefs.AUTOSNAP, 63);
    EXPECT_EQ(prefs.POLARMODE, 0);
    EXPECT_DOUBLE_EQ(prefs.POLARANG, 1.5707963267948966);
    EXPECT_EQ(prefs.SNAPTYPE, 0);
    EXPECT_EQ(prefs.EXPERT, 1);
    EXPECT_EQ(prefs.SAVETIME, 10);
    EXPECT_TRUE(prefs.snapFlyOver && prefs.snapMarker && prefs.snapTooltips && prefs.apertureBox
                && prefs.crosshair);
    EXPECT_FALSE(prefs.markerInAllViews || prefs.cursorDecoration || prefs.gripAttraction);
    EXPECT_EQ(prefs.markerSize, 6);
    EXPECT_EQ(prefs.markerThickness, 2);
    EXPECT_EQ(prefs.markerColor, 1);
    EXPECT_EQ(prefs.gripAttractionDistance, 3);
    EXPECT_EQ(prefs.rightClickTime, 250);
    EXPECT_EQ(prefs.reserved2, 16);
}
