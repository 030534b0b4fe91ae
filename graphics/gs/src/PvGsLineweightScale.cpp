#include "PvGsLineweightScale.h"

#include "KtDbLayout.h"
#include "PvPlotConfigData.h"

#include <cmath>

namespace {

constexpr double kTolerance = 1e-10;
// The flag bits of the page setup that decide lineweights.
constexpr int kStandardScale = 0x10;
constexpr int kScaleLineweights = 0x40;
constexpr int kPrintLineweights = 0x80;
// Lineweights are hundredths of a millimetre; a dots-per-inch resolution over this gives
// pixels per lineweight unit.
constexpr double kLineweightUnitsPerInch = 2540.0;

} // namespace

double PsUnitToMM(const KtDbLayout *layout)
{
    if (!layout)
        return 0.0;
    KtGePoint2d lowerLeft;
    KtGePoint2d upperRight;
    layout->getLimits(lowerLeft, upperRight);
    const double height = upperRight.y - lowerLeft.y;
    if (std::fabs(height) <= kTolerance)
        return 0.0;
    double width = 0.0;
    double paperHeight = 0.0;
    if (layout->getPlotPaperSize(width, paperHeight) != Tavo::eOk)
        return 0.0;
    const KtDbPlotSettings::PlotRotation rotation = layout->plotRotation();
    const bool quarterTurn =
            rotation == KtDbPlotSettings::k90degrees || rotation == KtDbPlotSettings::k270degrees;
    return (quarterTurn ? width : paperHeight) / height;
}

PvGsLineweightDisplay PvGsPlotLineweightDisplay(const PvPlotConfigData &record)
{
    PvGsLineweightDisplay display;
    const int flags = record.plotLayoutFlag;
    display.shown = (flags & kPrintLineweights) != 0;
    if (!display.shown)
        return display;
    display.preview = record.previewMode;
    double base = display.preview ? 1.0 : record.dpiX / kLineweightUnitsPerInch;
    if (flags & kScaleLineweights) {
        if (flags & kStandardScale) {
            base *= record.scaleFactor;
        } else {
            const double denominator = record.customScaleDenominator;
            if (std::fabs(denominator) > kTolerance)
                base *= record.customScaleNumerator / denominator;
        }
    }
    display.scale = base;
    return display;
}

double PvGsPaperSpaceLineweightScale(double s, bool shown, double u)
{
    if (!shown)
        return s * 0.01;
    if (std::fabs(u) > kTolerance)
        return s * (0.01 / u);
    return 0.0;
}

double PvGsLayerLockFade(int setting)
{
    return (100 - setting) / 100.0;
}
