// Binding a plot device to the plot record, and the window and page numbers of a plot: what the
// print dialog asks whenever the plot area, scale or paper changes, and what the plot manager
// places the page with.
//
// The record keeps the numbers worked out here in printGeometry: [0] and [1] the paper, [2] and
// [3] the printable area, [4] and [5] the printable area the dialog fits to (all in device
// pixels, the last two pairs turned with the plot), [6] the height of the drawing shown on the
// printable area in drawing units and [7] the device pixels per drawing unit.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

class KtDbDatabase;
class PvPlotConfigContext;
class PvPlotConfigData;

/// Where getCurrentPrintInfo leaves its numbers in the record's printGeometry.
namespace PvPlotGeometry {
enum Index : int {
    kPaperX = 0,
    kPaperY = 1,
    kPrintableX = 2,
    kPrintableY = 3,
    kFitX = 4,
    kFitY = 5,
    kViewHeight = 6,
    kPixelsPerUnit = 7,
};
} // namespace PvPlotGeometry

/// A size in device pixels.
struct PvPlotPixelSize
{
    int cx = 0;
    int cy = 0;
};

/// Binds the named device to the context's record and reads its papers: "defaultplot" and
/// "None" the default device, a name ending in ".pc5" (any case) a configuration file of the
/// plotter folder, any other a system printer (a network name "\\server\printer" is tried by
/// its printer part too). False without record or parser, or for an empty name.
PVAPPBASE_EXPORT bool tavoPlotOpenPrinterAndGetInfo(const wchar_t *deviceName,
                                                    PvPlotConfigContext *context);
/// Binds the device of the active layout's page setup ("Standard" when it names none) and
/// copies the page setup into record. False without record, layout manager or active layout.
PVAPPBASE_EXPORT bool tavoPlotUpdatePlotDataFromCurPlotSettings(PvPlotConfigData *record,
                                                                PvPlotConfigContext *context);
/// The part of the drawing that record's plot type plots, in drawing units of the plotted
/// space; the record's window and, but for a layout plot, its image origin follow. False
/// without a database, for a plot type above 5, a missing named view or a drawing view 0
/// pixels high when the display is asked for.
PVAPPBASE_EXPORT bool getPrintWindow(PvPlotConfigData *record, KtGePoint3d &lower,
                                     KtGePoint3d &upper);
/// The window, the printable size in pixels, the plotted height and the pixels per drawing unit
/// and, for a centred plot, its offsets. The plotted height is exactly the printable height at
/// the scale asked; only a fitted plot keeps two pixels of room. False, numbers untouched, for a
/// null record, a window that cannot be made, a printable area, scale or window that would
/// divide by zero.
PVAPPBASE_EXPORT bool getCurrentPrintInfo(PvPlotConfigData *record);
/// The plotted window in device pixels, turned with the plot.
PVAPPBASE_EXPORT PvPlotPixelSize getActualSize(const PvPlotConfigData *record);
/// The printable area in device pixels, not turned.
PVAPPBASE_EXPORT PvPlotPixelSize getPrintableSize(const PvPlotConfigData *record);
/// The box min to max of model space seen along the current viewport's direction, twist and
/// target: lower and upper span its corners' view coordinates, z 0. False when the current
/// viewport record cannot be opened.
PVAPPBASE_EXPORT bool modelExtentsWCS2RP(KtGePoint3d min, KtGePoint3d max, KtGePoint3d &lower,
                                         KtGePoint3d &upper, KtDbDatabase *database);

class KtGeMatrix3d;
class KtGeVector3d;

/// The eye frame of a camera: origin at target, x the direction's perpendicular turned by minus
/// twist about the direction, y the direction across x, z the direction reversed. It maps the
/// camera's display coordinates (x right, y up) to the world.
PVAPPBASE_EXPORT KtGeMatrix3d plotEyeFrame(const KtGePoint3d &target, const KtGeVector3d &direction,
                                           double twist);
