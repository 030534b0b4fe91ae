/*
 * Turns a plot configuration record into one plotted page, either as a print job run by the
 * manager singleton or straight onto a device the caller supplies. A job prepares a device,
 * settles job and file names, builds the page, draws it between the device's page calls and then
 * releases what it made. Both routes share the helpers that put model space or a layout on device
 * views, work out the printer matrix and window region, add the stamp and set the palettes. The
 * page structure carries the plot window, its centre and the plot matrix from one helper to the
 * next. Views, device and stamp texts must be released in that order, since each depends on the
 * next.
 */
#include "TavoPlotManager.h"

#include "ITavoConfigDataManager.h"
#include "ITavoGrRenderer.h"
#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbLayout.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtEdFlatFunctions.h"
#include "KtGeVector3d.h"
#include "KtGsClassFactory.h"
#include "KtGsView.h"
#include "KtString.h"
#include "PvAciPalette.h"
#include "PvGsEnvironment.h"
#include "PvKernel32.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotInfo.h"
#include "TavoCmdHostServices.h"
#include "TavoDocContext.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"
#include "TavoLayoutManager.h"
#include "TavoLayoutUtil.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserPreference.h"
#include "TavoViewInitInfo.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "CGrPolygonRegion.h"
#include "CPlotStamp.h"
#include "CTavoDwgDoc.h"
#include "CpvColor.h"

// The configuration data manager of the facade; its header's profile-root function clashes with
// the plot stamp's, which this file needs too.
PVAPPBASE_EXPORT ITavoConfigDataManager *getConfigDataManager();

namespace {

constexpr double kPlotManagerMmPerInch = 25.4;
constexpr double kPlotQuarterTurn = 1.5707963267948966;
constexpr int kPlotPrintDeviceType = 5;
// The one result of the file dialog that counts as a choice; getPlotFilePath treats every other
// value as a cancelled plot.
constexpr int kPlotDialogDone = 5100;

// Null until GetSingleton is first called and again after ReleaseSingleton, so a later call builds
// a fresh manager.
TavoPlotManager *s_pPlotManager = nullptr;
// Outlives the manager, so the path survives ReleaseSingleton. It is the proposed path when there
// is no document to derive one from.
CStdStr<wchar_t> s_lastPlotFile;

// Null without an active document; otherwise the context is created on demand, so asking for it
// can allocate.
PvPlotConfigContext *plotManagerActiveContext()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->getOrCreatePlotConfigContext() : nullptr;
}

// The sizes are compared first because std::equal takes its length from a alone and would run past
// the end of a shorter b.
bool plotManagerSameNoCase(const std::wstring &a, const std::wstring &b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

ITavoGsDevice *plotDeviceImpl(ITavoGsDevice *device)
{
    return device;
}

KtGsView *plotViewImpl(KtGsView *view)
{
    return view;
}

/// What a built page holds for the steps after the plot views.
struct PvPlotPage
{
    // Null means that no view shows the page, which can happen even when the build reports
    // success. The page does not own the view.
    KtGsView *mainView = nullptr;
    // Takes plot window coordinates to device coordinates: the main view's world-to-device matrix
    // with the eye frame of the camera as its right-hand factor.
    KtGeMatrix3d plotMatrix;
    // The lower and upper corners of the plot window, sorted by plotCentre, and the point the main
    // view is centred on.
    KtGePoint3d lo, hi, centre;
};

/// The renderer mode of a plot view.
int pvPlotRenderMode(const PvPlotConfigData &record, bool hidden)
{
    // Preview makes a difference only for hidden plots; otherwise both kinds get mode 0.
    if (!hidden)
        return 0;
    return record.previewMode ? 9 : 8;
}

/// The info of a view filling the printable area with the plot.
void pvPlotFillPageInfo(TavoViewInitInfo &info, const PvPlotConfigData &record,
                        const PvPlotPage &page)
{
    // The corners 0,0 and 1,1 span the full device. Callers run initValueWith first, so the
    // record's size, centre and height replace those taken from the entity.
    info.lowerLeft.set(0.0, 0.0);
    info.upperRight.set(1.0, 1.0);
    info.deviceWidth = record.printGeometry[PvPlotGeometry::kPrintableX];
    info.deviceHeight = record.printGeometry[PvPlotGeometry::kPrintableY];
    info.center.set(page.centre.x, page.centre.y);
    info.height = record.printGeometry[PvPlotGeometry::kViewHeight];
    // Bit 0x8 of the layout flag asks for a hidden plot: a flag of 12 (8 + 4) has it, a flag of 4
    // does not.
    info.renderMode = pvPlotRenderMode(record, (record.plotLayoutFlag & 0x8) != 0);
    info.perspective = false;
}

/// Shows model space on the main view of the device, with the camera of the first model-space
/// view named in the record (plot type 3) or of the "*Active" viewport. False when the page
/// cannot be built; a missing named view leaves the page without a main view.
bool pvPlotBuildModelSpacePage(PvPlotConfigData &record, ITavoGsDevice *device,
                               ITavoGsManager *manager, KtDbDatabase *database,
                               KtDbBlockTableRecord *modelSpace, const KtPsPlotStyleTable *styles,
                               PvPlotPage &page)
{
    KtDbViewportTable *vports = nullptr;
    if (database->getViewportTable(vports, KtDb::kForRead) != Tavo::eOk || !vports)
        return false;
    KtDbViewportTableRecord *active = nullptr;
    // The result is kept and tested after the table is closed, so the table is closed on the
    // failure path too.
    const Tavo::ErrorStatus es = vports->getAt(L"*Active", active, KtDb::kForRead);
    (void)vports->close();
    if (es != Tavo::eOk || !active)
        return false;

    TavoViewInitInfo info;
    // The camera of the active viewport is the starting value; a matching named view below
    // overwrites all three parts together.
    KtGePoint3d target = active->target();
    KtGeVector3d direction = active->viewDirection();
    double twist = active->viewTwist();
    bool haveCamera = true;
    if (record.plotType == 3) {
        haveCamera = false;
        KtDbViewTable *views = nullptr;
        if (database->getViewTable(views, KtDb::kForRead) != Tavo::eOk || !views) {
            (void)active->close();
            return false;
        }
        KtDbViewTableIterator *it = nullptr;
        if (views->newIterator(it) == Tavo::eOk && it) {
            // Stops at the first match. A record that cannot be opened is skipped by continue,
            // which still steps the iterator.
            for (; !it->done() && !haveCamera; it->step()) {
                KtDbViewTableRecord *view = nullptr;
                if (it->getRecord(view, KtDb::kForRead) != Tavo::eOk || !view)
                    continue;
                const wchar_t *name = nullptr;
                // Paper space views never match, and an empty plotView accepts the first model
                // space view that gives its name. A null name is compared as an empty string.
                if (!view->isPaperspaceView() && view->getName(name) == Tavo::eOk
                    && (record.plotView.empty()
                        || plotManagerSameNoCase(name ? name : L"", record.plotView.c_str()))) {
                    // Everything needed from the view is taken here, while its record is still
                    // open.
                    target = view->target();
                    direction = view->viewDirection();
                    twist = view->viewTwist();
                    info.initValueWith(view);
                    haveCamera = true;
                }
                (void)view->close();
            }
            delete it;
        }
        (void)views->close();
    } else {
        info.initValueWith(active);
    }
    (void)active->close();
    // A missing named view counts as built but leaves mainView null. beginPrinting then reports
    // failure, while generateGraphic carries on with a page that has no main view.
    if (!haveCamera)
        return true;

    KtGsView *view = manager->createMORVAView(nullptr);
    if (!view)
        return true;
    (void)device->add(view);
    // Must follow initValueWith, which would otherwise overwrite the page's size, centre and
    // height with those of the view or viewport.
    pvPlotFillPageInfo(info, record, page);
    (void)InitializeViewWithInformation(view, info);
    // Read only after the view has been initialised, because the device matrix depends on that
    // set-up.
    page.plotMatrix =
            plotViewImpl(view)->worldToDeviceMatrix() * plotEyeFrame(target, direction, twist);
    (void)view->add(modelSpace, manager->getDBModel());
    plotViewImpl(view)->setIsPlotGeneration2GiContext(true);
    plotViewImpl(view)->setPlotStyleTable2GiContext(styles);
    page.mainView = view;
    return true;
}

// Touching edges count as meeting: x ranges 0 to 100 and 100 to 200 share the value 100 and pass.
// An inverted rectangle with INT_MAX minima and INT_MIN maxima fails against any ordinary one.
bool pvPlotRectsMeet(const KtGsDCRect &a, const KtGsDCRect &b)
{
    return a.m_min.x <= b.m_max.x && b.m_min.x <= a.m_max.x && a.m_min.y <= b.m_max.y
           && b.m_min.y <= a.m_max.y;
}

/// The viewport entities of the current layout: those of the VX table when it lists any, else
/// those of the paper space block (a drawing read from a DXF file lists none until its layout
/// was set up). overall receives the sheet's viewport: the VX table's, else the one numbered 1,
/// else the first.
std::vector<KtDbObjectId> pvPlotLayoutViewports(KtDbDatabase *database,
                                                KtDbBlockTableRecord *paperSpace,
                                                KtDbObjectId &overall)
{
    std::vector<KtDbObjectId> ids;
    overall = TavoLayoutUtil::getOverAllViewportId(database);
    KtDbVXTable *vxTable = nullptr;
    KtDbVXTableIterator *it = nullptr;
    if (database->getVXTable(vxTable, KtDb::kForRead) == Tavo::eOk && vxTable) {
        // A failed call may leave the pointer unset, so it is nulled for the loop and the delete
        // below.
        if (vxTable->newIterator(it) != Tavo::eOk)
            it = nullptr;
        (void)vxTable->close();
    }
    for (; it && !it->done(); it->step()) {
        KtDbVXTableRecord *vx = nullptr;
        if (it->getRecord(vx, KtDb::kForRead) != Tavo::eOk || !vx)
            continue;
        // Records without a viewport entity are left out, so the table can have rows and still
        // give an empty list.
        if (!vx->viewportEntityId().isNull())
            ids.push_back(vx->viewportEntityId());
        (void)vx->close();
    }
    delete it;
    // Both parts are needed: with a list but no overall viewport, or the reverse, the paper space
    // block is searched as well.
    if (!overall.isNull() && !ids.empty())
        return ids;

    // Drops the ids found so far, since the block scan would list the same viewports a second
    // time.
    ids.clear();
    KtDbObjectId first, numberedOne;
    KtDbBlockTableRecordIterator *entities = nullptr;
    if (paperSpace->newIterator(entities) == Tavo::eOk && entities) {
        for (; !entities->done(); entities->step()) {
            KtDbEntity *entity = nullptr;
            if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk || !entity)
                continue;
            if (const KtDbViewport *viewport = KtDbViewport::cast(entity)) {
                ids.push_back(viewport->objectId());
                // Remembers the first viewport in block order, the last resort when none is
                // numbered 1.
                if (first.isNull())
                    first = viewport->objectId();
                if (numberedOne.isNull() && viewport->number() == 1)
                    numberedOne = viewport->objectId();
            }
            (void)entity->close();
        }
        delete entities;
    }
    // An overall viewport already found through TavoLayoutUtil is kept even when the list came
    // from the block. The result is still null if the block holds no viewport.
    if (overall.isNull())
        overall = numberedOne.isNull() ? first : numberedOne;
    return ids;
}

/// Shows the layout on the view of its overall viewport and each floating viewport that meets
/// the plotted part of the sheet on a view of its own. False without an overall viewport or a
/// view for it.
bool pvPlotBuildPaperSpacePage(PvPlotConfigData &record, ITavoGsDevice *device,
                               ITavoGsManager *manager, KtDbDatabase *database,
                               KtDbBlockTableRecord *modelSpace, const KtPsPlotStyleTable *styles,
                               PvPlotPage &page)
{
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    KtDbBlockTableRecord *paperSpace = nullptr;
    if (!symbols
        || ktdbOpenObjectAs(symbols->blockPaperSpaceId(database), paperSpace, KtDb::kForRead)
                   != Tavo::eOk)
        return false;
    KtDbViewport *overall = nullptr;
    KtDbObjectId overallId;
    const std::vector<KtDbObjectId> viewports =
            pvPlotLayoutViewports(database, paperSpace, overallId);
    // Without the sheet's viewport there is no camera or view for the sheet, so the build fails
    // here before anything is added to the device.
    if (overallId.isNull() || ktdbOpenObjectAs(overallId, overall, KtDb::kForRead) != Tavo::eOk) {
        (void)paperSpace->close();
        return false;
    }
    KtGsView *view = manager->createMORVAView(overall);
    if (!view) {
        (void)overall->close();
        (void)paperSpace->close();
        return false;
    }
    (void)device->add(view);
    TavoViewInitInfo info;
    info.initValueWith(overall);
    pvPlotFillPageInfo(info, record, page);
    // Puts back the corner of a fresh TavoViewInitInfo in place of the 0,0 that pvPlotFillPageInfo
    // has just set, so it has to stay after that call.
    info.lowerLeft = TavoViewInitInfo().lowerLeft;
    (void)InitializeViewWithInformation(view, info);
    page.plotMatrix =
            plotViewImpl(view)->worldToDeviceMatrix()
            * plotEyeFrame(overall->viewTarget(), overall->viewDirection(), overall->twistAngle());
    (void)view->add(paperSpace, manager->getDBModel());
    plotViewImpl(view)->setIsPlotGeneration2GiContext(true);
    plotViewImpl(view)->setPlotStyleTable2GiContext(styles);
    page.mainView = view;
    // Unlike plotMatrix this leaves out the eye frame; it is what positions the floating viewports
    // on the device.
    const KtGeMatrix3d paperToDevice = plotViewImpl(view)->worldToDeviceMatrix();

    KtGsDCRect clip;
    // Starts as the full rectangle of the main view, so for plot types other than 4 a floating
    // viewport is dropped only when it misses the page view entirely.
    view->getViewport(clip);
    // Plot type 4 narrows the clip to the plot window, so viewports outside the window get no
    // view.
    if (record.plotType == 4) {
        KtGePoint3d a(page.lo.x, page.lo.y, 0.0), b(page.hi.x, page.hi.y, 0.0);
        a.transformBy(page.plotMatrix);
        b.transformBy(page.plotMatrix);
        KtGsDCRect cut;
        // The transform can flip an axis, so the corners are sorted again. The casts give std::max
        // and std::min two arguments of the same type.
        cut.m_min.x = std::max(clip.m_min.x, decltype(clip.m_min.x)(std::min(a.x, b.x)));
        cut.m_min.y = std::max(clip.m_min.y, decltype(clip.m_min.y)(std::min(a.y, b.y)));
        cut.m_max.x = std::min(clip.m_max.x, decltype(clip.m_max.x)(std::max(a.x, b.x)));
        cut.m_max.y = std::min(clip.m_max.y, decltype(clip.m_max.y)(std::max(a.y, b.y)));
        // No overlap, as with a clip of 0 to 1000 and a window of 1200 to 1500, which gives 1200
        // to 1000. Left like that it would still meet a viewport spanning 0 to 2000, because 0 <=
        // 1000 and 1200 <= 2000; the extreme values rule that out.
        if (cut.m_min.x > cut.m_max.x || cut.m_min.y > cut.m_max.y) {
            cut.m_min.x = cut.m_min.y = INT_MAX;
            cut.m_max.x = cut.m_max.y = INT_MIN;
        }
        clip = cut;
    }

    for (const KtDbObjectId &viewportId : viewports) {
        KtDbViewport *viewport = nullptr;
        // The overall viewport is already shown by the main view, and a second view of it would
        // draw the sheet's own viewport as a floating one. Viewports that cannot be opened are
        // passed over.
        if (viewportId == overallId
            || ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) != Tavo::eOk)
            continue;
        // Number 1 is left out even when its id differs from overallId; the viewport is still
        // closed below.
        if (viewport->number() != 1) {
            if (KtGsView *floating = manager->createMORVAView(viewport)) {
                (void)device->add(floating);
                TavoViewInitInfo vpInfo;
                // Converts the viewport's place on the sheet with the main view's matrix, so the
                // main view has to be initialised before this loop.
                vpInfo.initValueWith(viewport, paperToDevice);
                // Each floating viewport chooses hidden rendering by its own shade plot value, not
                // by the record's layout flag.
                vpInfo.renderMode = pvPlotRenderMode(record, viewport->shadePlot() == 2);
                vpInfo.borderColor = 0;
                vpInfo.borderWeight = 1;
                vpInfo.perspective = false;
                (void)InitializeViewWithInformation(floating, vpInfo);
                KtGsDCRect rect;
                // The device rectangle exists only once the view is initialised, which is why the
                // view is made first and discarded afterwards if it misses the clip.
                floating->getViewport(rect);
                if (!pvPlotRectsMeet(rect, clip)) {
                    (void)plotDeviceImpl(device)->erase(floating);
                    // The view is taken off the device before it is destroyed, so the device keeps
                    // no pointer to it.
                    manager->destroyMORVAView(floating);
                } else {
                    (void)floating->add(modelSpace, manager->getDBModel());
                    plotViewImpl(floating)->setIsPlotGeneration2GiContext(true);
                    plotViewImpl(floating)->setPlotStyleTable2GiContext(styles);
                }
            }
        }
        (void)viewport->close();
    }
    (void)overall->close();
    (void)paperSpace->close();
    return true;
}

/// The printer matrix and the window region of the page, handed to the device's renderer.
void pvPlotPlacePage(const PvPlotConfigData &record, ITavoGsDevice *device, const PvPlotPage &page)
{
    ITavoGrRenderer *renderer = plotDeviceImpl(device)->getRenderer();
    // Left as constructed for a preview, so the window region below is then transformed by a
    // default matrix and the renderer receives no print matrix.
    KtGeMatrix3d printer;
    if (!record.previewMode) {
        KtGePoint3d p = page.centre;
        // The centre is moved to device coordinates first, because the printer matrix acts on
        // device points and turns the page about this one.
        p.transformBy(page.plotMatrix);
        printer = TavoPlotManager::printerMatrix(record, p);
        if (renderer)
            renderer->setPrintMatrix(printer);
    }
    // Keeps its default corners when there is no main view to ask.
    KtGsDCRectDouble rect;
    if (page.mainView)
        plotViewImpl(page.mainView)->getViewport(rect);
    CGrPolygonRegion bounds(kPolygonRegion);
    (void)bounds.createFromRect(KtGePoint3d(rect.m_min.x, rect.m_min.y, 0.0),
                                KtGePoint3d(rect.m_max.x, rect.m_max.y, 0.0), kPolygonRegion, 1);
    CGrPolygonRegion window(kPolygonRegion);
    (void)window.createFromRect(page.lo, page.hi, kPolygonRegion, 1);
    // The order matters: the window goes to device coordinates, is clipped there to the main
    // view's rectangle, and only then gets the printer's shift and turn. Clipping last would
    // compare a moved window with unmoved bounds.
    window.transformBy(page.plotMatrix);
    window.clip(bounds, kRegionAnd);
    window.transformBy(printer);
    if (renderer)
        renderer->setWindowRegion(window);
}

/// The stamp view: on the device, but not one of the views the device draws.
KtGsView *pvPlotMakeStampView(const PvPlotConfigData &record, ITavoGsDevice *device,
                              ITavoGsManager *manager, const PvPlotPage &page)
{
    KtGsView *view = manager->createMORVAView(nullptr);
    if (!view)
        return nullptr;
    (void)device->add(view);
    (void)plotDeviceImpl(device)->erase(view);
    // Built from the record alone, with no entity behind it. It uses the same printable size,
    // height and centre as the main view, so stamp coordinates match the page.
    TavoViewInitInfo info;
    info.deviceWidth = record.printGeometry[PvPlotGeometry::kPrintableX];
    info.deviceHeight = record.printGeometry[PvPlotGeometry::kPrintableY];
    info.height = record.printGeometry[PvPlotGeometry::kViewHeight];
    info.center.set(page.centre.x, page.centre.y);
    info.renderMode = 0;
    (void)InitializeViewWithInformation(view, info);
    // Since the view is no longer in the device's list, a loop over that list will not find it;
    // the caller has to destroy it separately.
    return view;
}

/// The plot stamp text on the stamp view, when the stamp is printed, and the plot log.
void pvPlotAddStamp(CPlotStamp *stamp, PvPlotConfigContext *context, PvPlotConfigData &record,
                    KtGsView *view, ITavoGsManager *manager, const PvPlotPage &page,
                    std::vector<KtDbMText *> &texts)
{
    // Returns before the log step too, so without a stamp view no log file is written.
    if (!stamp || !view)
        return;
    if (CPlotStamp::IsPrintPlotStamp()) {
        // Bits 1 and 4 must both be set to load the stored stamp: 5 and 7 pass, while 3 lacks bit
        // 4 and leads to the defaults being set and saved.
        const int access = CPlotStamp::GetCurPssAccess();
        if ((access & 1) && (access & 4)) {
            (void)stamp->UpDatePlotStampFromPss();
        } else {
            stamp->GetPlotStampData()->SetDefault();
            (void)stamp->SavePlotStampData();
        }
        auto *text = new KtDbMText;
        // Handed to the caller's list before the text is filled in, so it is freed even if
        // creating the stamp fails. The caller deletes it only after the stamp view is gone.
        texts.push_back(text);
        const double centre[3] = {page.centre.x, page.centre.y, 0.0};
        if (stamp->CreatePlotStampMtext(text, centre, context, &record))
            (void)view->add(text, manager->getDBModel());
    }
    // Separate from printing the stamp: the log can be written with the stamp switched off, but
    // not for a preview.
    if (stamp->GetPlotStampData()->create_logfile == 1 && !record.previewMode)
        (void)stamp->CreateLogFile(&record);
}

/// A palette entry (blue, green, red, reserved) as a device colour (red, green, blue, filler).
KtGsColor pvPlotDeviceColor(const tagRGBQUAD &entry)
{
    // Red lands in the low byte: red 0x11, green 0x22 and blue 0x33 give 0x332211.
    return KtGsColor(entry.rgbRed) | KtGsColor(entry.rgbGreen) << 8
           | KtGsColor(entry.rgbBlue) << 16;
}

/// The device's palettes for the page: the physical palette shows the colour indexes on the
/// device's background; the logical palette, when asked for, is that palette adjusted so that
/// no colour vanishes on the page, whose colour becomes the device's background.
void pvPlotSetPalettes(ITavoGsDevice *device, bool logical)
{
    // The mask keeps the three colour bytes of the device background and drops the top one.
    CpvColor background;
    (void)background.SetColor(CpvColor::kTrueColor, 0, device->getBackgroundColor() & 0xFFFFFFu,
                              nullptr);
    tagRGBQUAD entries[kPvAciPaletteCount] = {};
    (void)FillAciPalette(entries, background);
    KtGsColor colors[kPvAciPaletteCount];
    for (int i = 0; i < kPvAciPaletteCount; ++i)
        colors[i] = pvPlotDeviceColor(entries[i]);
    plotDeviceImpl(device)->setPhysicalPalette(colors, kPvAciPaletteCount);

    // The page colour is the last palette entry, read before BKFilterColorArray gets to change the
    // entries.
    const KtGsColor pageColor = pvPlotDeviceColor(entries[kPvAciPaletteCount - 1]);
    CpvColor page;
    (void)page.SetColor(CpvColor::kTrueColor, 0, pageColor, nullptr);
    BKFilterColorArray(entries, kPvAciPaletteCount, page);
    if (!logical)
        return;
    // The colour array is filled a second time, now from the adjusted entries; the physical
    // palette was set from the unadjusted ones.
    for (int i = 0; i < kPvAciPaletteCount; ++i)
        colors[i] = pvPlotDeviceColor(entries[i]);
    device->setLogicalPalette(colors, kPvAciPaletteCount);
    // Replaced last, because the physical palette above was computed against the previous
    // background.
    device->setBackgroundColor(pageColor);
}

void pvPlotSizeToPage(const PvPlotConfigData &record, ITavoGsDevice *device)
{
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 2479.6 becomes 2480, where a
    // plain cast would give 2479.
    device->onSize(int(record.printGeometry[PvPlotGeometry::kPrintableX] + 0.5),
                   int(record.printGeometry[PvPlotGeometry::kPrintableY] + 0.5));
}

/// The page of the record on the device: plot views, printer matrix and window region. False
/// when it cannot be built.
bool pvPlotBuildPage(PvPlotConfigData &record, ITavoGsDevice *device, ITavoGsManager *manager,
                     KtDbDatabase *database, bool modelSpaceLayout, PvPlotPage &page)
{
    // Fills lo and hi as well as the centre, which both page builders and pvPlotPlacePage read.
    page.centre = TavoPlotManager::plotCentre(record, page.lo, page.hi);
    const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc();
    KtDbBlockTableRecord *modelSpace = nullptr;
    if (!symbols
        || ktdbOpenObjectAs(symbols->blockModelSpaceId(database), modelSpace, KtDb::kForRead)
                   != Tavo::eOk)
        return false;
    // Plot styles are not applied: every plot view gets no table.
    const bool built = modelSpaceLayout
                               ? pvPlotBuildModelSpacePage(record, device, manager, database,
                                                           modelSpace, nullptr, page)
                               : pvPlotBuildPaperSpacePage(record, device, manager, database,
                                                           modelSpace, nullptr, page);
    (void)modelSpace->close();
    // Placing the page needs the plot matrix and main view set by the builder, so it is skipped
    // after a failure.
    if (built)
        pvPlotPlacePage(record, device, page);
    return built;
}

} // namespace

// Created on first request and kept in the document context, so later calls for the same document
// see the same settings.
PvPlotConfigContext *TavoDocContext::getOrCreatePlotConfigContext()
{
    if (!m_pPlotConfigContext)
        m_pPlotConfigContext = new PvPlotConfigContext;
    return m_pPlotConfigContext;
}

TavoPlotManager *TavoPlotManager::GetSingleton()
{
    if (!s_pPlotManager)
        s_pPlotManager = new TavoPlotManager;
    return s_pPlotManager;
}

// Harmless when no manager exists. Pointers obtained earlier from GetSingleton are invalid
// afterwards.
void TavoPlotManager::ReleaseSingleton()
{
    delete s_pPlotManager;
    s_pPlotManager = nullptr;
}

// Covers a manager released while a job still holds something; after endPrinting both the device
// and the list are already empty.
TavoPlotManager::~TavoPlotManager()
{
    deleteHeldDevice();
    for (KtDbMText *text : stampTexts)
        delete text;
    stampTexts.clear();
}

const CStdStr<wchar_t> &TavoPlotManager::lastPlotFile()
{
    return s_lastPlotFile;
}

// Deletes the device through the class factory of the current manager, with a plain delete when no
// factory can be reached. Nulling the pointer allows repeated calls, which DoPrint relies on.
void TavoPlotManager::deleteHeldDevice()
{
    if (!printDevice)
        return;
    KtGsClassFactory *factory = gsManager ? gsManager->getGSClassFactory() : nullptr;
    if (factory)
        factory->deleteDevice(printDevice);
    else
        delete printDevice;
    printDevice = nullptr;
}

KtGeMatrix3d TavoPlotManager::printerMatrix(const PvPlotConfigData &record, const KtGePoint3d &p)
{
    // Margins in millimetres become device dots after the printer's physical offset is taken off.
    // A left margin of 12.7 with an offset of 2.54 at 600 dpi gives 10.16 / 25.4 * 600 = 240 dots.
    KtGeVector3d t((record.leftMarginX - record.physicalOffsetX) / kPlotManagerMmPerInch
                           * record.dpiX,
                   (record.paperSizeY - record.rightMarginY - record.physicalOffsetY)
                           / kPlotManagerMmPerInch * record.dpiY,
                   0.0);
    // For a quarter or three-quarter turn the page's width and height swap, so the centre's
    // coordinates must swap too. With zero margins and p at (400, 300), t is (-100, 100) and p
    // ends at (300, 400).
    if (record.plotRotation == 1 || record.plotRotation == 3) {
        t.x += p.y - p.x;
        t.y += p.x - p.y;
        t.z = -p.z;
    }
    // Rotation counts quarter turns, so 2 is half a turn. Turning about p leaves p in place, and
    // the translation alone decides where the centre lands.
    const KtGeMatrix3d rotation =
            KtGeMatrix3d::rotation(record.plotRotation * kPlotQuarterTurn, KtGeVector3d::kZAxis, p);
    return KtGeMatrix3d::translation(t) * rotation;
}

KtGePoint3d TavoPlotManager::plotCentre(const PvPlotConfigData &record, KtGePoint3d &lo,
                                        KtGePoint3d &hi)
{
    // The window may have been given from any pair of opposite corners; from here on lo is the
    // smaller and hi the larger on each axis.
    lo.set(std::min(record.winMinX, record.winMaxX), std::min(record.winMinY, record.winMaxY), 0.0);
    hi.set(std::max(record.winMinX, record.winMaxX), std::max(record.winMinY, record.winMaxY), 0.0);
    const double ppu = record.printGeometry[PvPlotGeometry::kPixelsPerUnit];
    // Written as a negated comparison so that NaN is caught along with zero. Without a usable
    // scale the lower corner stands in for the centre, and the divisions below are avoided.
    if (!(std::fabs(ppu) > 0.0))
        return lo;
    const double w = record.printGeometry[PvPlotGeometry::kPrintableX] / ppu;
    const double h = record.printGeometry[PvPlotGeometry::kPrintableY] / ppu;
    const double ox = record.dpiY * record.offsetX / kPlotManagerMmPerInch / ppu;
    const double oy = record.dpiY * record.offsetY / kPlotManagerMmPerInch / ppu;
    // With 3000 by 2000 printable pixels at 10 pixels per unit the area is 300 by 200 units, so a
    // window at 0,0 is centred on (150, 100). An x offset of 25.4 mm at 300 dpi is 30 units and
    // moves the centre to 120, which shifts the drawing right on the paper.
    return KtGePoint3d(lo.x + w / 2.0 - ox, lo.y + h / 2.0 - oy, 0.0);
}

bool TavoPlotManager::IsPreviewMode() const
{
    return plotConfigData && plotConfigData->previewMode;
}

// Makes the device on first use. The result can still be null when there is no view, graphics or
// manager to make it from, and the next call then tries again.
ITavoGsDevice *TavoPlotManager::GetPrintDevice()
{
    if (!printDevice)
        createPrintDevice();
    return printDevice;
}

void TavoPlotManager::createPrintDevice()
{
    TavoGraphics *graphics = dwgView ? dwgView->GetGraphics() : nullptr;
    ITavoGsManager *manager = graphics ? graphics->getGsManager() : nullptr;
    if (manager)
        printDevice = ktgsTavoDeviceOf(manager->createDevice(nullptr, kPlotPrintDeviceType));
}

// Goes through the graphics manager, unlike deleteHeldDevice. If the manager cannot be reached,
// the device and its pointer stay as they are.
void TavoPlotManager::destroyPrintDevice()
{
    TavoGraphics *graphics = dwgView ? dwgView->GetGraphics() : nullptr;
    if (printDevice && graphics && graphics->getGsManager()) {
        graphics->getGsManager()->destroyMORVADevice(printDevice);
        printDevice = nullptr;
    }
}

// Gathers what a job needs from the active document: manager, new device, configuration, stamp and
// drawing view. The other steps of the job read these members.
bool TavoPlotManager::preparePrinting()
{
    TavoGraphics *graphics = GetActiveGraphics();
    if (!graphics)
        return false;
    gsManager = graphics->getGsManager();
    if (!gsManager)
        return false;
    KtGsClassFactory *factory = gsManager->getGSClassFactory();
    if (!factory)
        return false;
    ITavoGsDevice *device = ktgsTavoDeviceOf(
            factory->createDevice(nullptr, static_cast<GS::DeviceType>(kPlotPrintDeviceType)));
    if (!device)
        return false;
    plotDeviceImpl(device)->setManager(gsManager);
    // The previous device is dropped only once the new one exists, so an earlier failure leaves it
    // held.
    deleteHeldDevice();
    printDevice = device;
    PvPlotConfigContext *context = plotManagerActiveContext();
    plotConfigData = context ? context->getPlotConfigData() : nullptr;
    plotStamp = context ? context->getPlotStamp() : nullptr;
    dwgView = ktedGetTavoDwgView();
    prepared = true;
    // The new device is already held when this is false, so the caller still has to release it, as
    // DoPrint does at its end.
    return plotConfigData != nullptr;
}

// Derives the job name, and for a plot to file also the output path. A failure from
// getPlotFilePath, such as a cancelled dialog, is passed on with the job name unchanged.
Tavo::ErrorStatus TavoPlotManager::taskFilename(CStdStr<wchar_t> &jobName,
                                                CStdStr<wchar_t> *baseName,
                                                CStdStr<wchar_t> &outputPath)
{
    CStdStr<wchar_t> base = jobName;
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    if (base.empty() && document)
        base = document->GetTitle();
    // outputPath is left untouched when the plot goes to a printer.
    if (plotConfigData && plotConfigData->plotToFile) {
        const Tavo::ErrorStatus es = getPlotFilePath(base, outputPath);
        if (es != Tavo::eOk)
            return es;
    }
    if (jobName.empty())
        jobName = base;
    const std::wstring::size_type dot = std::wstring(jobName.c_str()).rfind(L'.');
    // Cuts at the last dot only, and not when that dot is the first character: "Plan.v2.dwg"
    // becomes "Plan.v2" and ends as "Plan.v2-Layout1", while ".dwg" stays whole. The base name
    // keeps its extension.
    if (dot != std::wstring::npos && dot > 0)
        jobName = std::wstring(jobName.c_str()).substr(0, dot).c_str();
    jobName += L"-";
    if (TavoLayoutManager *layouts = TavoLayoutManager::getInstance())
        if (const wchar_t *layout = layouts->currentLayoutName())
            jobName += layout;
    if (baseName)
        *baseName = base;
    return Tavo::eOk;
}

// Builds a proposal from title, folder, layout and suffix, then lets the user change it in a
// dialog if one is due. For "/a/Plan.dwg", a configured folder "/plots" and layout "Layout1", it
// proposes "/plots/Plan-Layout1.plt".
Tavo::ErrorStatus TavoPlotManager::getPlotFilePath(const CStdStr<wchar_t> &baseName,
                                                   CStdStr<wchar_t> &path)
{
    std::wstring proposal(s_lastPlotFile.c_str());
    std::wstring filter;
    std::wstring suffix;
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    if (document) {
        proposal = document->GetTitle();
        // The length test comes first because size() - 4 is unsigned and would wrap round for a
        // shorter title.
        if (proposal.size() >= 4
            && plotManagerSameNoCase(proposal.substr(proposal.size() - 4), L".dwg"))
            proposal.resize(proposal.size() - 4);
        std::wstring folder;
        if (ITavoConfigDataManager *config = getConfigDataManager()) {
            resbuf rb{};
            if (config->tavoGetRegVar(L"PlotToFileLocation", &rb) && rb.restype == RTSTR
                && rb.resval.rstring) {
                folder = rb.resval.rstring;
                // The string in the result buffer belongs to this caller, so it is freed once
                // folder holds a copy.
                std::free(rb.resval.rstring);
            }
        }
        const std::wstring::size_type slash = proposal.find_last_of(L"/\\");
        if (folder.empty()) {
            // A title that already has a directory keeps it; a bare name is placed in the current
            // directory.
            if (slash == std::wstring::npos) {
                // Zero-filled so that it reads as an empty string if the call writes nothing.
                wchar_t current[1024] = {};
                (void)GetCurrentDirectoryW(1024, current);
                std::wstring here(current);
                if (!here.empty() && here.back() != L'/')
                    here += L'/';
                proposal = here + proposal;
            }
        } else {
            if (folder.back() != L'/' && folder.back() != L'\\')
                folder += L'/';
            // Only the file name part of the title is kept, because the configured folder replaces
            // the document's own.
            proposal =
                    folder + (slash == std::wstring::npos ? proposal : proposal.substr(slash + 1));
        }
        const bool eps = plotConfigData
                         && plotManagerSameNoCase(plotConfigData->plotDevice.c_str(),
                                                  L"MORVA Virtual Eps Plotter 1.0");
        filter = eps ? L"Encapsulated PostScript File|eps" : L"Plot file|plt";
        suffix = eps ? L".eps" : L".plt";
        if (TavoLayoutManager *layouts = TavoLayoutManager::getInstance()) {
            const wchar_t *layout = layouts->currentLayoutName();
            // Without a current layout name the dash is left out as well.
            if (layout && *layout) {
                proposal += L"-";
                proposal += layout;
            }
        }
        proposal += suffix;
    }
    path = proposal.c_str();

    // Printer type 2 takes the proposed path without asking, whatever FILEDIA says.
    const bool fileOnly = plotConfigData && plotConfigData->printerType == 2;
    if (!fileOnly && TavoUserPreference::getUserPreference().FILEDIA != 0) {
        resbuf chosen{};
        if (ktedGetFileD(baseName.c_str(), proposal.c_str(), filter.c_str(), 2053, &chosen)
                    != kPlotDialogDone
            || chosen.restype != RTSTR || !chosen.resval.rstring) {
            // A cancelled dialog ends the job here: the device goes at once, and endPrinting later
            // copes with the null pointer.
            prepared = false;
            deleteHeldDevice();
            return Tavo::ePlotCancelled;
        }
        path = chosen.resval.rstring;
        std::free(chosen.resval.rstring);
    }
    // Paths of 1023 characters or more are still used for this plot but not remembered; the
    // earlier one stays.
    if (path.size() < 1023)
        s_lastPlotFile = path;
    return Tavo::eOk;
}

// Builds the page on the prepared device and adds stamp, palettes and size. Views and a changed
// resolution may remain after a false result, so endPrinting has to follow either way.
bool TavoPlotManager::beginPrinting()
{
    PvPlotConfigData *record = plotConfigData;
    CTavoDwgDoc *document = dwgView ? dwgView->GetDocument() : nullptr;
    // A database named in the record wins over that of the open document.
    KtDbDatabase *database = record && record->database
                                     ? record->database
                                     : (document ? document->GetDatabase() : nullptr);
    if (!record || !database || !printDevice || !gsManager)
        return false;
    // A preview is laid out at 150 dpi on both axes. The record's own values are saved before the
    // change so that endPrinting can put them back.
    if (record->previewMode) {
        savedResolutionX = record->dpiX;
        savedResolutionY = record->dpiY;
        record->dpiX = record->dpiY = 150;
    }
    if (!getCurrentPrintInfo(record))
        return false;
    if (!record->previewMode)
        (void)plotDeviceImpl(printDevice)->setPrintContex(record, nullptr);

    PvPlotPage page;
    if (!pvPlotBuildPage(*record, printDevice, gsManager, database, database->tilemode(), page))
        return false;
    stampView = pvPlotMakeStampView(*record, printDevice, gsManager, page);
    pvPlotAddStamp(plotStamp, plotManagerActiveContext(), *record, stampView, gsManager, page,
                   stampTexts);
    // gsManager was checked at the top, so the logical palette is requested here every time.
    pvPlotSetPalettes(printDevice, gsManager != nullptr);
    pvPlotSizeToPage(*record, printDevice);
    // False for a named view that was not found: the page counts as built but has nothing to show,
    // and DoPrint reports kNoPage.
    return page.mainView != nullptr;
}

void TavoPlotManager::doPrinting()
{
    if (!printDevice || !dwgView)
        return;
    (void)UpdateDeviceSystemVars(printDevice, nullptr);
    // Without an overall view the device is updated with no rectangle; otherwise the update covers
    // the device's full size.
    if (!plotDeviceImpl(printDevice)->overallView()) {
        (void)printDevice->update(nullptr);
        return;
    }
    KtGsDCRect rect;
    int width = 0, height = 0;
    printDevice->getSize(width, height);
    rect.m_max.x = width;
    rect.m_max.y = height;
    (void)printDevice->update(&rect);
}

// Undoes preparePrinting and beginPrinting, and copes with a job that stopped part way, since each
// step checks what is there.
void TavoPlotManager::endPrinting()
{
    if (plotConfigData && plotConfigData->previewMode) {
        plotConfigData->dpiX = savedResolutionX;
        plotConfigData->dpiY = savedResolutionY;
    }
    if (printDevice && gsManager) {
        // Takes views from the end of the list; each erase shortens it, which is what ends the
        // loop.
        while (printDevice->numViews() > 0) {
            KtGsView *view = printDevice->viewAt(printDevice->numViews() - 1);
            (void)plotDeviceImpl(printDevice)->erase(view);
            gsManager->destroyMORVAView(view);
        }
        // Needs its own step because pvPlotMakeStampView took this view off the device's list, so
        // the loop above does not reach it.
        if (stampView) {
            (void)plotDeviceImpl(printDevice)->erase(stampView);
            gsManager->destroyMORVAView(stampView);
        }
    }
    stampView = nullptr;
    // Comes after the views, which are erased from this device.
    deleteHeldDevice();
    // Deleted after the stamp view, which was given these texts to show.
    for (KtDbMText *text : stampTexts)
        delete text;
    stampTexts.clear();
}

// Runs a whole job and reports how far it got. Each stage starts only if the one before succeeded,
// and cleanup follows on every path.
TavoPlotJobStatus TavoPlotManager::DoPrint(CStdStr<wchar_t> jobName)
{
    TavoPlotJobStatus status = TavoPlotJobStatus::kNotPrepared;
    if (preparePrinting()) {
        CStdStr<wchar_t> job = jobName;
        CStdStr<wchar_t> base;
        CStdStr<wchar_t> output;
        const Tavo::ErrorStatus named = taskFilename(job, &base, output);
        if (named != Tavo::eOk) {
            status = TavoPlotJobStatus::kCancelled;
        } else {
            _DOCINFOW info;
            // The structure holds bare pointers, so job and output have to stay alive and
            // unchanged until the document has been started.
            info.lpszDocName = job.c_str();
            if (plotConfigData->plotToFile)
                info.lpszOutput = plotConfigData->printerType == 2 ? L"" : output.c_str();
            // The page is built before StartDoc, so a page that cannot be built starts no
            // document.
            if (!beginPrinting()) {
                status = TavoPlotJobStatus::kNoPage;
            } else if (plotDeviceImpl(printDevice)->StartDoc(&info) <= 0) {
                status = TavoPlotJobStatus::kDocumentRefused;
            } else {
                const int page = plotDeviceImpl(printDevice)->StartPage();
                // A negative result from StartPage skips the drawing, but EndPage is still called;
                // both results must be zero or more for the job to count as printed.
                if (page >= 0)
                    doPrinting();
                const int ended = plotDeviceImpl(printDevice)->EndPage();
                if (page >= 0 && ended >= 0) {
                    (void)plotDeviceImpl(printDevice)->EndDoc();
                    status = TavoPlotJobStatus::kPrinted;
                } else {
                    status = TavoPlotJobStatus::kPageFailed;
                }
            }
        }
        // Whatever stopped the job, its views, device and stamp texts go.
        endPrinting();
    }
    prepared = false;
    // Also covers a preparePrinting that failed after making a device, a path on which endPrinting
    // is not called.
    deleteHeldDevice();
    return status;
}

void TavoPlotManager::LoadPlotStyleTable(const KtString &path, KtPsPlotStyleTable *&)
{
    if (path.isEmpty())
        return;
    QFile file(QString::fromWCharArray(path.kwszPtr()));
    if (file.open(QIODevice::ReadOnly))
        file.close();
}

void TavoPlotManager::WritePlotStyleTable(const KtString &, const KtPsPlotStyleTable *) {}

// Returns 0 even when there is no environment to mark, so callers ignore the result.
int UpdateDeviceSystemVars(ITavoGsDevice *device, KtDbDatabase *)
{
    // The environment belongs to the graphics module, which this library reaches only through
    // the module it bound; marked as plotting, the device draws raster images on the plot path.
    if (PvGsEnvironment *environment = TavoGraphicSystem::ensureDeviceEnvironment(device))
        environment->plotting = true;
    return 0;
}

// Draws one layout on the caller's device in a single call, without the manager's job members or
// any document calls. The plot views stay on that device for the caller; only the stamp view and
// its texts are released here.
bool generateGraphic(PvPlotConfigData *record, ITavoGsDevice *device, KtDbObjectId layoutId)
{
    TavoGraphics *graphics = GetActiveGraphics();
    ITavoGsManager *manager = graphics ? graphics->getGsManager() : nullptr;
    if (!manager || !record || !device)
        return false;
    (void)getCurrentPrintInfo(record);
    // The database comes from the layout id, not from the active document, so the layout decides
    // which drawing is plotted.
    KtDbDatabase *database = layoutId.originalDatabase();
    KtDbLayout *layout = nullptr;
    if (!database || ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
        return false;
    const wchar_t *name = nullptr;
    // The name is stored in the record while the layout is still open.
    if (layout->getLayoutName(name) == Tavo::eOk && name)
        record->layoutName = name;
    const bool modelLayout = layout->modelType();
    (void)layout->close();

    PvPlotPage page;
    if (!pvPlotBuildPage(*record, device, manager, database, modelLayout, page))
        return false;
    std::vector<KtDbMText *> texts;
    KtGsView *stamp = pvPlotMakeStampView(*record, device, manager, page);
    PvPlotConfigContext *context = plotManagerActiveContext();
    // Without a context the stamp is null, and pvPlotAddStamp returns at once; the stamp view then
    // stays empty.
    pvPlotAddStamp(context ? context->getPlotStamp() : nullptr, context, *record, stamp, manager,
                   page, texts);
    pvPlotSetPalettes(device, true);
    pvPlotSizeToPage(*record, device);
    (void)UpdateDeviceSystemVars(device, database);
    if (!plotDeviceImpl(device)->overallView()) {
        (void)device->update(nullptr);
    } else {
        KtGsDCRect rect;
        int width = 0, height = 0;
        device->getSize(width, height);
        rect.m_max.x = width;
        rect.m_max.y = height;
        (void)device->update(&rect);
    }
    if (stamp) {
        if (ITavoGrRenderer *renderer = plotDeviceImpl(device)->getRenderer()) {
            // The page update leaves the stamp view out, so it is drawn here on its own. The
            // plot's window region is set aside for a null one meanwhile, so the stamp is not held
            // to that window, and is then put back.
            CGrPolygonRegion saved(kPolygonRegion);
            renderer->getWindowRegion(saved);
            CGrPolygonRegion open(kPolygonRegion);
            open.setNull();
            renderer->setWindowRegion(open);
            plotViewImpl(stamp)->updateGsView();
            renderer->setWindowRegion(saved);
        }
        (void)plotDeviceImpl(device)->erase(stamp);
        manager->destroyMORVAView(stamp);
    }
    // Only now is the stamp view gone, so nothing shows these texts any more.
    for (KtDbMText *text : texts)
        delete text;
    return true;
}
