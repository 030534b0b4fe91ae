// The lineweight-to-pixel scale of a view: paper millimetres per layout unit, the scale a plot
// record asks for, and the scale of a layout shown with paper space current.
#pragma once

#include "PvGraphicsExport.h"

class KtDbDatabase;
class KtDbLayout;
class PvGsDeviceImpl;
class PvGsViewImpl;
class PvPlotConfigData;

/// Millimetres of paper per paper-space drawing unit: the paper dimension that runs along the
/// limits' y (the width for quarter-turn rotations, else the height) over the limits' height.
/// 0 for a null layout or limits of no height.
PVGRAPHICS_EXPORT double PsUnitToMM(const KtDbLayout *layout);

/// Whether lineweights show, whether raster images take the preview path, and the lineweight
/// scale in pixels per hundredth of a millimetre.
struct PvGsLineweightDisplay
{
    bool shown = false;
    bool preview = false;
    double scale = 0.0;
};

/// The lineweight display a plot record asks for: shown with its print-lineweights flag; the
/// device's pixels per hundredth of a millimetre (1 for a preview), times the print scale when
/// lineweights are scaled.
PVGRAPHICS_EXPORT PvGsLineweightDisplay PvGsPlotLineweightDisplay(const PvPlotConfigData &record);

/// The scale of a layout shown with paper space current, from the larger diagonal entry s of
/// the world-to-device matrix and u = PsUnitToMM of the layout.
PVGRAPHICS_EXPORT double PvGsPaperSpaceLineweightScale(double s, bool shown, double u);

/// The colour factor of entities on locked layers for a LAYLOCKFADECTL value.
PVGRAPHICS_EXPORT double PvGsLayerLockFade(int setting);

/// Sets the view's lineweight-to-pixel scale and its device environment's lineweight display and
/// plot-preview flags, for the database (the working one when null): from the plot record while
/// a plot is generated, else from the drawing's LWDISPLAY and the space it shows. False, nothing
/// changed, without database, view, current space block, its layout, the view's device or (when
/// plotting) the plot record.
PVGRAPHICS_EXPORT bool ktgsUpdateLW(PvGsViewImpl *view, KtDbDatabase *database);

/// ktgsUpdateLW for each view of the device; nothing for a null device.
PVGRAPHICS_EXPORT void ktgsUpdateLW(PvGsDeviceImpl *device, KtDbDatabase *database);
