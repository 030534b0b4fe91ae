// The paper of a layout, as the application hands it to the screen device.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "PvGsEnvironment.h"

/// The sheet the screen device draws behind a layout: kept in the device's properties under
/// "PaperInfo", which own it. The outlines are four corners each, in paper-space units; model space
/// carries three false flags and empty outlines.
class PVGRAPHICS_EXPORT PvGiPaperHelper : public PvGsPropertyValue
{
public:
    bool showBackground = false;   ///< fill the device around the sheet with the paper background
    bool showShadow = false;       ///< draw the sheet's shadow
    bool showPlotableArea = false; ///< outline the printable area
    KtArray<KtGePoint3d> paperOutline;
    KtArray<KtGePoint3d> printableArea;
    KtArray<KtGePoint3d> shadowOutline;
};
