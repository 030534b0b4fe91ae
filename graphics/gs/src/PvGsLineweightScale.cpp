#include "PvGsLineweightScale.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbLayout.h"
#include "PvGiContextImpl.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsHostServices.h"
#include "PvGsViewImpl.h"
#include "PvPlotConfigData.h"

#include <algorithm>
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

bool ktgsUpdateLW(PvGsViewImpl *view, KtDbDatabase *database)
{
    if (!database)
        database = PvGsWorkingDatabase();
    if (!database || !view)
        return false;

    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, database->currentSpaceId(), KtDb::kForRead) != Tavo::eOk
        || !object)
        return false;
    const KtDbBlockTableRecord *space = KtDbBlockTableRecord::cast(object);
    const KtDbObjectId layoutId = space ? space->getLayoutId() : KtDbObjectId();
    (void)object->close();
    if (!space || layoutId.isNull())
        return false;
    if (ktdbOpenKtDbObject(object, layoutId, KtDb::kForRead) != Tavo::eOk || !object)
        return false;
    const double u = PsUnitToMM(KtDbLayout::cast(object));
    (void)object->close();

    PvGsDeviceImpl *device = view->getDevice();
    if (!device)
        return false;

    const PvGsHostServices &host = PvGsHostServices::instance();
    PvGsLineweightDisplay display;
    const PvGiContextImpl *context = view->userGiContext();
    if (context && context->isPlotGeneration()) {
        const PvPlotConfigData *record =
                host.currentPlotConfig ? host.currentPlotConfig() : nullptr;
        if (!record)
            return false;
        display = PvGsPlotLineweightDisplay(*record);
    } else {
        display.shown = database->lineWeightDisplay();
        if (database->tilemode()) {
            display.scale = host.tavoGetLWDISPSCALE ? host.tavoGetLWDISPSCALE() : 1.0;
        } else {
            const auto *overall = dynamic_cast<const PvGsViewImpl *>(device->overallView());
            const KtGeMatrix3d toDevice = (overall ? overall : view)->worldToDeviceMatrix();
            const double s = std::max(toDevice(0, 0), toDevice(1, 1));
            double current = 0.0;
            if (PvGsReadSystemVariable(L"CVPORT", current) && current == 1.0)
                display.scale = PvGsPaperSpaceLineweightScale(s, display.shown, u);
            else
                display.scale = overall ? overall->lineweightToDcScale() : 0.0;
        }
    }

    view->setLineweightToDcScale(display.scale);
    PvGsEnvironment &env = PvGsEnsureEnvironment(device->properties());
    env.lineWeightDisplay = display.shown;
    env.plotPreview = display.preview;
    return true;
}

void ktgsUpdateLW(PvGsDeviceImpl *device, KtDbDatabase *database)
{
    if (!device)
        return;
    if (!database)
        database = PvGsWorkingDatabase();
    for (int i = 0; i < device->numViews(); ++i)
        (void)ktgsUpdateLW(dynamic_cast<PvGsViewImpl *>(device->viewAt(i)), database);
}
