/*
 * Works out which part of a drawing a plot covers and how large it falls on the paper, with the
 * plot record as the shared state. Binding a device comes first and fills the record with the
 * device's name, type and papers through the parser. getCurrentPrintInfo then takes the window
 * from getPrintWindow and turns it, with the record's printable area, resolution and scale, into
 * printGeometry, the centring offsets and the layout limits. getActualSize reads the window and
 * scale left there, so it needs that call before it; getPrintableSize needs just the resolution
 * and the printable size.
 */
#include "PvPlotInfo.h"

#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayout.h"
#include "KtDbLayoutManager.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvQtPainterWrapper.h"
#include "PvSysvarValue.h"
#include "PvWin32Types.h"
#include "TavoCmdHostServices.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <memory>
#include <string>

#include "CStdStr.h"
#include "CTavoDwgDoc.h"

namespace {

constexpr double kPlotInfoMmPerInch = 25.4;
// An absolute limit, not one relative to the drawing: window sides, scale factors and view
// directions shorter than this count as zero.
constexpr double kPlotInfoNearZero = 1e-10;

bool plotInfoEndsWithNoCase(const std::wstring &text, const wchar_t *ending)
{
    const std::wstring tail(ending);
    // Keeps text.end() minus the tail's length inside the string.
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - long(tail.size()),
                      [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

bool plotInfoSameNoCase(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::towlower(*a) != std::towlower(*b))
            return false;
    // The loop stops at the first end of either text, so this is true only when both end together:
    // "Top" against "Top1" compares the terminator with '1'.
    return *a == *b;
}

KtDbDatabase *plotInfoDatabase(const PvPlotConfigData *record)
{
    if (record->database)
        return record->database;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

bool plotInfoReadReal(const wchar_t *name, double &value)
{
    // resval holds values of different kinds, so the type is checked before rreal is read. On
    // failure the caller's value stays as it was.
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL)
        return false;
    value = rb.resval.rreal;
    return true;
}

bool plotInfoReadPoint(const wchar_t *name, KtGePoint3d &value)
{
    resbuf rb{};
    if (ktedGetVar(name, &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT))
        return false;
    value.set(rb.resval.rpoint[0], rb.resval.rpoint[1],
              rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0);
    return true;
}

/// The window of what the current drawing view shows.
bool plotInfoDisplayWindow(KtDbDatabase *database, bool modelSpace, KtGePoint3d &lower,
                           KtGePoint3d &upper)
{
    // Without a drawing view the rectangle stays empty, and the height test below answers false.
    CTavoDwgView *view = ktedGetTavoDwgView();
    CRect client{0, 0, 0, 0};
    if (view)
        view->GetClientRect(client);
    const double w = double(client.right - client.left);
    const double h = double(client.bottom - client.top);
    // A view 0 pixels high has no proportions to plot by.
    if (h <= 0.0)
        return false;

    double height = 0.0;
    KtGePoint3d centre;
    // Paper space takes the view from the system variables; model space takes it from the
    // "*Active" viewport record of the given database.
    if (!modelSpace) {
        if (!plotInfoReadReal(L"VIEWSIZE", height) || !plotInfoReadPoint(L"VIEWCTR", centre))
            return false;
    } else {
        KtDbViewportTable *table = nullptr;
        if (database->getViewportTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return false;
        KtDbViewportTableRecord *active = nullptr;
        // The status is kept and the table closed before it is tested, so that the failing return
        // leaves no table open.
        const Tavo::ErrorStatus es = table->getAt(L"*Active", active, KtDb::kForRead);
        (void)table->close();
        if (es != Tavo::eOk || !active)
            return false;
        height = active->height();
        const KtGePoint2d c = active->centerPoint();
        centre.set(c.x, c.y, 0.0);
        (void)active->close();
    }
    // The width comes from the screen's proportions: a view of 800 by 400 pixels showing a height
    // of 10 gives a half width of 10, so a window 20 by 10 about the centre.
    const double halfWidth = w / h * height * 0.5;
    lower.set(centre.x - halfWidth, centre.y - height / 2.0, 0.0);
    upper.set(centre.x + halfWidth, centre.y + height / 2.0, 0.0);
    return true;
}

bool plotInfoNamedViewWindow(KtDbDatabase *database, const PvPlotConfigData *record,
                             bool modelSpace, KtGePoint3d &lower, KtGePoint3d &upper)
{
    KtDbViewTable *table = nullptr;
    if (database->getViewTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    KtDbViewTableIterator *iterator = nullptr;
    if (table->newIterator(iterator) != Tavo::eOk || !iterator) {
        (void)table->close();
        return false;
    }
    // Deletes the iterator on return, whichever way the loop ends.
    std::unique_ptr<KtDbViewTableIterator> owner(iterator);
    bool found = false;
    for (; !iterator->done() && !found; iterator->step()) {
        KtDbViewTableRecord *view = nullptr;
        if (iterator->getRecord(view, KtDb::kForRead) != Tavo::eOk || !view)
            continue;
        const wchar_t *name = nullptr;
        // The two flags differ exactly when the view belongs to the plotted space: a paper space
        // view (true) matches modelSpace false. The first view with the name, ignoring case, ends
        // the search.
        if (view->isPaperspaceView() != modelSpace && view->getName(name) == Tavo::eOk
            && plotInfoSameNoCase(name, record->plotView.c_str())) {
            const KtGePoint2d c = view->centerPoint();
            lower.set(c.x - view->width() / 2.0, c.y - view->height() / 2.0, 0.0);
            upper.set(c.x + view->width() / 2.0, c.y + view->height() / 2.0, 0.0);
            found = true;
        }
        (void)view->close();
    }
    (void)table->close();
    return found;
}

} // namespace

KtGeMatrix3d plotEyeFrame(const KtGePoint3d &target, const KtGeVector3d &direction, double twist)
{
    // A direction of no length has no perpendicular to build on, so the view from above stands in
    // for it.
    KtGeVector3d d = direction;
    if (d.length() < kPlotInfoNearZero)
        d = KtGeVector3d::kZAxis;
    KtGeVector3d x = d.perpVector().normalize();
    x.rotateBy(-twist, d);
    KtGeVector3d y = d.crossProduct(x);
    // x cross y points along the direction while z points against it, so the frame is left-handed.
    // With direction (0,0,1) and x (1,0,0), y is (0,1,0) and z is (0,0,-1). modelExtentsWCS2RP
    // relies on this when it mirrors z.
    KtGeVector3d z = -d;
    KtGeMatrix3d frame;
    frame.setCoordSystem(target, x.normalize(), y.normalize(), z.normalize());
    return frame;
}

bool tavoPlotOpenPrinterAndGetInfo(const wchar_t *deviceName, PvPlotConfigContext *context)
{
    PvPlotConfigData *record = context ? context->getPlotConfigData() : nullptr;
    PvPlotConfigParser *parser = context ? context->getPlotConfigParser() : nullptr;
    if (!record || !parser)
        return false;
    const std::wstring name(deviceName ? deviceName : L"");

    // An exact, case-sensitive match. The resolution is set here to 300, and the answer is true
    // whether or not the parser finds papers.
    if (name == L"defaultplot" || name == L"None") {
        record->printerType = 3;
        record->driverCfgFile = L"defaultplot.ini";
        record->plotConfig = L"defaultplot";
        record->dpiX = 300;
        record->dpiY = 300;
        (void)parser->readPapersInfoFromDriverCfg(record);
        return true;
    }
    // Stored before the test for an empty name, so after that failure the record no longer names
    // the former device.
    record->plotConfig = name.c_str();
    if (name.empty())
        return false;

    if (plotInfoEndsWithNoCase(name, L".pc5")) {
        record->printerType = 0;
        // The name is appended without a separator, so the folder path has to end with one.
        std::wstring path(getPlottersPath().WChar_str());
        path += name;
        (void)parser->readPc5File(path.c_str(), record);
    } else {
        record->plotDevice = name.c_str();
        record->printerType = 1;
        // The printer part is tried only after the full network name could not be read:
        // "\\server\printer" becomes "printer", and a name ending in a backslash leaves nothing
        // and fails.
        if (!parser->getDataFromSystemPrinter(name.c_str(), record, nullptr) && name.size() >= 2
            && name[0] == L'\\' && name[1] == L'\\') {
            const std::wstring shortName = name.substr(name.rfind(L'\\') + 1);
            record->plotConfig = shortName.c_str();
            record->plotDevice = shortName.c_str();
            if (shortName.empty())
                return false;
            (void)parser->getDataFromSystemPrinter(shortName.c_str(), record, nullptr);
        }
    }
    (void)parser->readPapersInfo(record);
    // The parser's results are dropped above, so true means that the name was bound, not that the
    // device's papers were read.
    return true;
}

bool tavoPlotUpdatePlotDataFromCurPlotSettings(PvPlotConfigData *record,
                                               PvPlotConfigContext *context)
{
    KtDbLayoutManager *manager = s_pServices ? s_pServices->layoutManager() : nullptr;
    if (!record || !manager)
        return false;
    const wchar_t *active = manager->findActiveLayout(true);
    KtDbLayout *layout = active ? manager->findLayoutNamed(active, false) : nullptr;
    if (!layout)
        return false;
    const wchar_t *config = nullptr;
    // The binding writes to the context's own record and the page setup goes into record. When
    // both are the same object, the page setup is copied last and its values win. If the
    // configuration name cannot be read, device stays empty and the binding fails, but the copy
    // still happens.
    std::wstring device;
    if (layout->getPlotCfgName(config) == Tavo::eOk && config)
        device = *config ? config : L"Standard";
    (void)tavoPlotOpenPrinterAndGetInfo(device.c_str(), context);
    (void)record->updateFromPlotSettings(layout);
    (void)layout->close();
    return true;
}

bool getPrintWindow(PvPlotConfigData *record, KtGePoint3d &lower, KtGePoint3d &upper)
{
    if (!record)
        return false;
    KtDbDatabase *database = plotInfoDatabase(record);
    if (!database || record->plotType < 0 || record->plotType > 5)
        return false;
    const bool modelSpace = (record->plotLayoutFlag & 0x400) != 0;
    // CVPORT 1 is paper space itself. The starting value 2 makes a variable that cannot be read
    // count as a model viewport, so a layout then uses the model extents.
    short cvport = 2;
    (void)tavoGetShortSysvar(L"CVPORT", cvport);

    KtGePoint3d lo, hi;
    double originX = 0.0, originY = 0.0;
    bool keepOrigin = false;
    switch (record->plotType) {
    case 0:
        if (!plotInfoDisplayWindow(database, modelSpace, lo, hi))
            return false;
        break;
    case 1:
        if (!modelSpace && cvport == 1) {
            lo = database->pextmin();
            hi = database->pextmax();
        } else {
            lo = database->extmin();
            hi = database->extmax();
            KtGePoint3d viewLo, viewHi;
            // The world box is replaced by its outline as seen in the current view; without a
            // viewport record the world box stays.
            if (modelExtentsWCS2RP(lo, hi, viewLo, viewHi, database)) {
                lo = viewLo;
                hi = viewHi;
            }
        }
        if (hi.x < lo.x || hi.y < lo.y || hi.z < lo.z) {
            if (!plotInfoDisplayWindow(database, modelSpace, lo, hi))
                return false;
        }
        break;
    case 2: {
        const KtGePoint2d a = database->limmin(), b = database->limmax();
        lo.set(a.x, a.y, 0.0);
        hi.set(b.x, b.y, 0.0);
        break;
    }
    case 3:
        if (!plotInfoNamedViewWindow(database, record, modelSpace, lo, hi))
            return false;
        break;
    case 4:
        // The window corners may come in either order: 50 and 10 give lo.x 10 and hi.x 50. The
        // origin is taken from the record's window origin, not from the lower corner.
        lo.set(std::min(record->winMinX, record->winMaxX),
               std::min(record->winMinY, record->winMaxY), 0.0);
        hi.set(std::max(record->winMinX, record->winMaxX),
               std::max(record->winMinY, record->winMaxY), 0.0);
        originX = -record->windowOriginX;
        originY = -record->windowOriginY;
        break;
    default:
        lo.set(record->layoutMinX, record->layoutMinY, 0.0);
        hi.set(record->layoutMaxX, record->layoutMaxY, 0.0);
        // This is plot type 5, as the range check above let through 0 to 5. Its image origin stays
        // as the record has it.
        keepOrigin = true;
        break;
    }
    if (record->plotType != 4) {
        // Moves the lower corner to 0: a window starting at (10,20) gets the origin (-10,-20).
        originX = -lo.x;
        originY = -lo.y;
    }
    if (!keepOrigin) {
        record->imageOriginX = originX;
        record->imageOriginY = originY;
    }
    // The corners go back in ascending order, where getActualSize measures them and a later plot
    // of type 4 starts from them.
    record->winMinX = lo.x;
    record->winMinY = lo.y;
    record->winMaxX = hi.x;
    record->winMaxY = hi.y;
    lower = lo;
    upper = hi;
    return true;
}

bool modelExtentsWCS2RP(KtGePoint3d min, KtGePoint3d max, KtGePoint3d &lower, KtGePoint3d &upper,
                        KtDbDatabase *database)
{
    if (!database)
        return false;
    KtDbViewportTableRecord *viewport = nullptr;
    if (ktdbOpenObjectAs(ktdbGetCurVportTableRecordId(database), viewport, KtDb::kForRead)
                != Tavo::eOk
        || !viewport)
        return false;
    const KtGeVector3d direction = viewport->viewDirection();
    const double twist = viewport->viewTwist();
    const KtGePoint3d target = viewport->target();
    (void)viewport->close();

    KtGeMatrix3d mirror;
    // Turns z back after the left-handed eye frame, so that the mapping to view coordinates is a
    // proper rotation and shift.
    mirror(2, 2) = -1.0;
    const KtGeMatrix3d toView = mirror * plotEyeFrame(target, direction, twist).inverse();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The bits of i choose the corner: i = 5 takes max.x, min.y and max.z. In a turned view the
    // outermost point can be any of the eight, and corner 0 starts the four limits.
    for (int i = 0; i < 8; ++i) {
        KtGePoint3d corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y,
                           (i & 4) ? max.z : min.z);
        corner.transformBy(toView);
        if (i == 0 || corner.x < x0)
            x0 = corner.x;
        if (i == 0 || corner.y < y0)
            y0 = corner.y;
        if (i == 0 || corner.x > x1)
            x1 = corner.x;
        if (i == 0 || corner.y > y1)
            y1 = corner.y;
    }
    lower.set(x0, y0, 0.0);
    upper.set(x1, y1, 0.0);
    return true;
}

bool getCurrentPrintInfo(PvPlotConfigData *record)
{
    using namespace PvPlotGeometry;
    KtGePoint3d lower, upper;
    if (!record || !getPrintWindow(record, lower, upper))
        return false;
    // The vertical resolution serves both axes for the printable area and the scale; dpiX enters
    // only in the centring below.
    const double dpi = record->dpiY;
    const bool turned = record->plotRotation == 1 || record->plotRotation == 3;
    double printableX = record->printableWidth / kPlotInfoMmPerInch * dpi;
    double printableY = record->printableHeight / kPlotInfoMmPerInch * dpi;
    // Kept before the swap, because the centring measures the paper as it lies, not as the plot is
    // turned.
    const double unturnedY = printableY;
    if (turned)
        std::swap(printableX, printableY);
    const double pw = printableX, ph = printableY;
    // No printable area, or one that cannot be measured, plots nothing.
    if (!(pw > 0.0) || !(ph > 0.0) || !(dpi > 0.0))
        return false;

    const double dx = std::fabs(upper.x - lower.x);
    const double dy = std::fabs(upper.y - lower.y);
    const bool fit = (record->plotLayoutFlag & 0x10) != 0 && record->scaleType == 0;
    double viewHeight = 0.0;
    double pixelsPerUnit = 0.0;
    if (fit) {
        if (dy < kPlotInfoNearZero && dx < kPlotInfoNearZero)
            return false;
        // The side that reaches the paper's edge first governs. A window of 200 by 100 on 3000 by
        // 2000 pixels has 2 > 1.5, so its width decides: the height shown is 133.33 and the scale
        // 15 pixels per unit. A height of 0 is tested first to avoid dividing by it.
        viewHeight = (dy < kPlotInfoNearZero || dx / dy > pw / ph) ? dx * ph / pw : dy;
        // Taken before the room is added, so the room enlarges the view height but not the scale.
        pixelsPerUnit = ph / viewHeight;
        // A fitted window keeps two pixels of room so that its edges stay on the page.
        viewHeight += std::fabs(2.0 / pixelsPerUnit);
    } else {
        if (std::fabs(record->customScaleNumerator) < kPlotInfoNearZero
            || std::fabs(record->customScaleDenominator) < kPlotInfoNearZero)
            return false;
        // The scale is numerator paper units to denominator drawing units. For 1:100 in
        // millimetres, 2000 pixels at 254 dpi give 787.4, times 25.4 is 20000 units, so 0.1 pixel
        // per unit. A plotPaperUnits of 0 keeps inches.
        viewHeight = record->customScaleDenominator * ph / (dpi * record->customScaleNumerator);
        if (record->plotPaperUnits != 0)
            viewHeight *= kPlotInfoMmPerInch;
        pixelsPerUnit = ph / viewHeight;
    }

    // Nothing fails from here on. The false answers above leave printGeometry alone, though the
    // window in the record may already be new. The paper pair is not turned, unlike the printable
    // pair.
    record->printGeometry[kPaperX] = record->paperSizeX / kPlotInfoMmPerInch * dpi;
    record->printGeometry[kPaperY] = record->paperSizeY / kPlotInfoMmPerInch * dpi;
    record->printGeometry[kPrintableX] = pw;
    record->printGeometry[kPrintableY] = ph;
    record->printGeometry[kFitX] = pw;
    record->printGeometry[kFitY] = ph;
    record->printGeometry[kViewHeight] = viewHeight;
    record->printGeometry[kPixelsPerUnit] = pixelsPerUnit;

    // Each axis of the centred plot is measured in its own resolution: X in dpiX, Y in dpiY.
    if ((record->plotLayoutFlag & 0x4) != 0 && record->dpiX > 0) {
        // The window side that lies along the paper's width. With 3000 printable and 2000 plotted
        // pixels at dpiX 300, the gap is 500 pixels, or 42.33 mm. A window larger than the paper
        // gives a negative offset.
        const double along = turned ? dy : dx;
        const double across = turned ? dx : dy;
        const long a = long(along * pixelsPerUnit);
        const long b = long(across * pixelsPerUnit);
        const long c = long(record->printableWidth / kPlotInfoMmPerInch * record->dpiX);
        const long e = long(unturnedY);
        const double u = double(long((c - a) * 0.5)) / record->dpiX;
        const double v = double(long((e - b) * 0.5)) / record->dpiY;
        // On a turned plot the offsets change places, because the plot's X then runs along the
        // paper's height.
        record->offsetX = (turned ? v : u) * kPlotInfoMmPerInch;
        record->offsetY = (turned ? u : v) * kPlotInfoMmPerInch;
    }

    // The printable area in drawing units, counted from the layout's lower corner: 3000 pixels at
    // 15 per unit make it 200 wide. A plot of type 5 takes these limits as its window on the next
    // call; a scale near 0 or above 1e11 falls back to the margins.
    if (std::fabs(pixelsPerUnit) > kPlotInfoNearZero && std::fabs(pixelsPerUnit) <= 1e11) {
        record->layoutMaxX = record->layoutMinX + pw / pixelsPerUnit;
        record->layoutMaxY = record->layoutMinY + ph / pixelsPerUnit;
    } else {
        record->layoutMaxX = record->rightMarginX - record->leftMarginX;
        record->layoutMaxY = record->rightMarginY - record->leftMarginY;
    }
    return true;
}

PvPlotPixelSize getActualSize(const PvPlotConfigData *record)
{
    PvPlotPixelSize size;
    if (!record)
        return size;
    const double ppu = record->printGeometry[PvPlotGeometry::kPixelsPerUnit];
    const double dx = std::fabs(record->winMaxX - record->winMinX);
    const double dy = std::fabs(record->winMaxY - record->winMinY);
    const bool turned = record->plotRotation == 1 || record->plotRotation == 3;
    // Fractions of a pixel are cut off. A window of 200 by 100 at 15 pixels per unit gives 1500 by
    // 3000 for a rotation of 1 or 3.
    size.cx = int((turned ? dy : dx) * ppu);
    size.cy = int((turned ? dx : dy) * ppu);
    return size;
}

PvPlotPixelSize getPrintableSize(const PvPlotConfigData *record)
{
    PvPlotPixelSize size;
    if (!record)
        return size;
    // Uses dpiX for the width, so it can differ from printGeometry on a device with unequal
    // resolutions. 210 mm at 600 dpi is 4960.6, cut to 4960.
    size.cx = int(record->dpiX * record->printableWidth / kPlotInfoMmPerInch);
    size.cy = int(record->dpiY * record->printableHeight / kPlotInfoMmPerInch);
    return size;
}
