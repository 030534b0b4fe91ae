// The view and the database viewport it mirrors: a tiled view mirrors a viewport table record,
// the sheet of a layout and each floating viewport mirror a viewport entity. The view takes its
// rectangle, camera, render mode and settings from the object when it is set up and whenever
// the object changes, and writes its camera and settings back when asked.

#include "ITavoGraphics.h"
#include "ITavoOPM.h"
#include "ITavoViewport.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectPointer.h"
#include "KtDbStub.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeCoordinateSystem.h"
#include "KtGeTol.h"
#include "KtRxModuleGlobal.h"
#include "PvGsDbViewDcs.h"
#include "PvGsDeviceImpl.h"
#include "PvGsGripManager.h"
#include "PvGsViewImpl.h"
#include "TavoDocData.h"
#include "TavoInternalServices.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

// Lengths, lens values and divisors no larger than this count as zero.
constexpr double kSyncZero = 1e-10;
/// 2^-23: corners of a record this close to 0 and 1 lie on the window's edges.
constexpr double kSyncEdgeTolerance = 1.1920928955078125e-7;
constexpr double kSyncTwoPi = 6.283185307179586476925286766559;
/// The window a view without a device is laid out in.
constexpr int kSyncDefaultWidth = 900;
constexpr int kSyncDefaultHeight = 600;
/// The border of a tiled viewport, and its weight when it is the active one.
constexpr KtGsColor kSyncTiledBorder = 0xC8C8C8;
constexpr int kSyncActiveBorderWeight = 3;

/// The view's 3D wireframe mode, the least a perspective view draws in.
constexpr int kSyncWireframe3d = 2;

/// The view mode of a database render mode: 0 for the 2D optimised mode (or below), else one
/// more, and at least 3D wireframe in perspective.
int syncViewMode(int stored, bool perspective)
{
    // A stored 0 gives 0, 1 gives 2 and 2 gives 3, so 1 never comes out. Perspective therefore
    // alters just the 0, which it raises to 2.
    int mode = stored < 1 ? 0 : stored + 1;
    if (perspective && mode < kSyncWireframe3d)
        mode = kSyncWireframe3d;
    return mode;
}

/// The device's window size; 900 x 600 without a device or for one of no size.
void syncWindowSize(const PvGsDeviceImpl *device, double &width, double &height)
{
    int w = 0;
    int h = 0;
    if (device)
        device->getSize(w, h);
    // One bad dimension replaces both: 1000 x 0 becomes 900 x 600. Callers divide width by height
    // and rely on neither being zero.
    if (w <= 0 || h <= 0) {
        w = kSyncDefaultWidth;
        h = kSyncDefaultHeight;
    }
    width = w;
    height = h;
}

const KtDbViewport *syncFacade(const KtDbViewportImp *viewport)
{
    // A null implementation object, or a facade of another class, gives null; callers test for
    // that before they read anything.
    return viewport ? KtDbViewport::cast(viewport->facade()) : nullptr;
}

const KtDbViewportTableRecord *syncFacade(const KtDbViewportTableRecordImp *record)
{
    return record ? KtDbViewportTableRecord::cast(record->facade()) : nullptr;
}

const KtDbViewportImp *syncImp(const KtDbViewport *viewport)
{
    // The way back from syncFacade, from the public object to its implementation object. The cast
    // is unchecked and holds because the parameter type fixes the class.
    return static_cast<const KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}

const KtDbViewportTableRecordImp *syncImp(const KtDbViewportTableRecord *record)
{
    return static_cast<const KtDbViewportTableRecordImp *>(
            KtDbSystemInternals::getImpObject(record));
}

/// What the two kinds of mirrored object name differently: their change bits, target, view
/// height and view centre.
std::uint8_t syncChangeMask(const KtDbViewportImp &viewport)
{
    // These overloads let takeDbViewportChanges be written once for both classes; a new kind of
    // mirrored object needs one of each.
    return viewport.changeBits();
}

std::uint8_t syncChangeMask(const KtDbViewportTableRecordImp &record)
{
    return record.changeFlags();
}

KtGePoint3d syncTarget(const KtDbViewport &viewport)
{
    return viewport.viewTarget();
}

KtGePoint3d syncTarget(const KtDbViewportTableRecord &record)
{
    return record.target();
}

double syncViewHeight(const KtDbViewport &viewport)
{
    return viewport.viewHeight();
}

double syncViewHeight(const KtDbViewportTableRecord &record)
{
    return record.height();
}

KtGePoint2d syncViewCentre(const KtDbViewport &viewport)
{
    return viewport.viewCenter();
}

KtGePoint2d syncViewCentre(const KtDbViewportTableRecord &record)
{
    return record.centerPoint();
}

/// The id of the viewport entity that shows the sheet of the layout viewport belongs to: that
/// of the device's overall view, else the one the drawing's current paper space names.
KtDbObjectId syncOverallViewportId(const PvGsDeviceImpl *device, const KtDbViewport &viewport)
{
    const KtGsView *overall = device ? device->overallView() : nullptr;
    if (const auto *view =
                overall ? static_cast<const PvGsViewImpl *>(overall->asViewImpl()) : nullptr) {
        // A view that mirrors no object has no valid id, and the search goes on to the drawing's
        // header.
        const KtDbObjectId id = view->getDbViewportObjectId();
        if (id.isValid())
            return id;
    }
    KtDbDatabase *db = viewport.database();
    if (!db)
        return KtDbObjectId();
    // The header variable names a table record, not the viewport entity itself, so the record is
    // opened to read the entity's id. The smart pointer closes it on return. A failure on the way
    // gives a null id, which the caller checks.
    const KtDbObjectId record = KtDbSystemInternals::getImpDatabase(db)->headerVar().topvpind();
    KtDbObjectPointer<KtDbVXTableRecord> paperSpace(record, KtDb::kForRead);
    if (paperSpace.openStatus() != Tavo::eOk)
        return KtDbObjectId();
    return paperSpace->viewportEntityId();
}

} // namespace

// Turns the corners of a tile, given as fractions of the window from its lower left, into pixels
// with y growing downwards. The result is true when the tile fills the window. Otherwise the tile
// is inset: in a 900 x 600 window the left half, (0,0) to (0.5,1), gives x from 2 to 448.5 and y
// from 2 to 598. Its right neighbour starts at 451.5, which leaves 3 pixels between them for the
// borders.
bool pvGsTiledViewportRect(const KtGePoint2d &lowerLeft, const KtGePoint2d &upperRight,
                           double width, double height, KtGsDCRectDouble &rect)
{
    // Left and bottom also accept corners below 0, while right and top must lie close to 1.
    const bool atLeft = lowerLeft.x < kSyncEdgeTolerance;
    const bool atRight = std::fabs(upperRight.x - 1.0) < kSyncEdgeTolerance;
    const bool atBottom = lowerLeft.y < kSyncEdgeTolerance;
    const bool atTop = std::fabs(upperRight.y - 1.0) < kSyncEdgeTolerance;
    // A single tile over the whole window keeps the exact window rectangle, with no inset.
    if (atLeft && atRight && atBottom && atTop) {
        rect.m_min.x = lowerLeft.x * width;
        rect.m_min.y = (1.0 - upperRight.y) * height;
        rect.m_max.x = upperRight.x * width;
        rect.m_max.y = (1.0 - lowerLeft.y) * height;
        return true;
    }
    // An edge on the window's rim is set in by 2 pixels, one shared with another tile by 1.5. The
    // minimum of y comes from the upper corner because y is flipped.
    rect.m_min.x = atLeft ? 2.0 : lowerLeft.x * width + 1.5;
    rect.m_max.x = upperRight.x * width - (atRight ? 2.0 : 1.5);
    rect.m_max.y = (1.0 - lowerLeft.y) * height - (atBottom ? 2.0 : 1.5);
    rect.m_min.y = (1.0 - upperRight.y) * height + (atTop ? 2.0 : 1.5);
    return false;
}

// ---- Reading the database view ------------------------------------------------------------

void PvGsViewImpl::setCameraFromDb(const KtGeVector3d &direction, double twist,
                                   const KtGePoint2d &centre, const KtGePoint3d &target,
                                   bool perspective, double height, double lens, int renderMode,
                                   double aspect)
{
    // The display origin stays at the database target, even when the camera's aim is moved off it
    // below.
    m_dcsOrigin = target;
    KtGePoint3d aim = target;
    // The centre is measured in the view's own plane, from the target. In a parallel view a centre
    // of (3, 4) moves the aim 3 along the view's x axis and 4 along its y axis. In perspective the
    // centre is not applied and the camera aims at the target itself.
    if (!perspective && !centre.isEqualTo(KtGePoint2d::kOrigin)) {
        const KtGeVector3d zAxis = direction.normal();
        const KtGeVector3d xAxis = pvGsDbViewXAxis(direction, twist);
        const KtGeVector3d yAxis = zAxis.crossProduct(xAxis);
        aim = target + xAxis.normal() * centre.x + yAxis.normal() * centre.y;
    }
    // A view without direction looks down the Z axis.
    KtGeVector3d eye = direction;
    // The test has to come before the up vector is worked out, since a direction of no length has
    // no normal to build it from.
    if (eye.length() <= KtGeContext::gTol.vectorTol())
        eye = KtGeVector3d::kZAxis;
    // The direction to the eye is the view's z axis, and z cross x gives y, so up is perpendicular
    // to both and already carries the twist.
    const KtGeVector3d up = eye.normal().crossProduct(pvGsDbViewXAxis(eye, twist));
    m_baseViewHeight = height;
    // The eye stands off the aim by the full direction vector, so the length of the stored
    // direction becomes the camera's distance. The field follows from height and aspect: height 10
    // at aspect 1.5 gives 15 x 10.
    setView(aim + eye, aim, up, aspect * height, height, perspective ? kPerspective : kParallel);
    // A lens length of practically zero is replaced by 50.
    setLensLength(std::fabs(lens) <= kSyncZero ? 50.0 : lens);
    setMode(static_cast<RenderMode>(syncViewMode(renderMode, perspective)));
}

void PvGsViewImpl::synchroFromDbView(const KtDbViewportTableRecordImp *imp)
{
    const KtDbViewportTableRecord *record = syncFacade(imp);
    if (!record)
        return;
    const KtGePoint2d low = record->lowerLeftCorner();
    const KtGePoint2d high = record->upperRightCorner();
    // The fractions are set first and the inset pixel rectangle after them, so that the pixel
    // rectangle is the last one given.
    setViewport(low, high);

    double width = 0.0;
    double height = 0.0;
    syncWindowSize(m_pDevice, width, height);
    KtGsDCRectDouble rect;
    const bool fills = pvGsTiledViewportRect(low, high, width, height, rect);
    setViewport(rect);
    // A tile that fills the window has no neighbour to be set off from, so it gets no border.
    setViewportBorderVisibility(!fills);
    if (!fills) {
        // The border is heavy when the record's name can be read and is the active viewport's
        // name; a failed read counts as inactive.
        const wchar_t *name = nullptr;
        const bool active = record->getName(name) == Tavo::eOk && name
                            && KtDbSymbolUtilities::servicesPtr106()->isViewportActiveName(name);
        setViewportBorderProperties(kSyncTiledBorder, active ? kSyncActiveBorderWeight : 1);
    }

    // The aspect is that of the window, not of the tile. The division cannot meet a zero height
    // because syncWindowSize falls back to 600.
    setCameraFromDb(record->viewDirection(), record->viewTwist(), record->centerPoint(),
                    record->target(), record->perspectiveEnabled(), record->height(),
                    record->lensLength(), int(record->renderMode()), width / height);
    const double viewHeight = record->height();
    // The base aspect comes from the record's own width and height, with 1.5 when the height is
    // practically zero.
    m_baseViewAspect = std::fabs(viewHeight) <= kSyncZero ? 1.5 : record->width() / viewHeight;

    m_ucsSavedWithViewport = record->isUcsSavedWithViewport();
    // For a table record the per-viewport UCS follows the saved flag. The overload for viewport
    // entities leaves m_ucsPerVp as it is.
    m_ucsPerVp = m_ucsSavedWithViewport;
    // Bit 1 means the icon is shown and bit 2 that it sits at the origin, so 3 is both.
    // synchroDbView takes the same bits apart again.
    m_ucsIcon = (record->iconEnabled() ? 1 : 0) | (record->iconAtOrigin() ? 2 : 0);
    m_frontClipAtEye = record->frontClipAtEye();
    m_ucsFollowMode = record->ucsFollowMode();
    // The members are assigned directly, not through their setters. Those would record undo steps
    // and redraw, and setGridOn and setSnapMode would write back to the very object being read.
    m_snapBase = record->snapBase();
    m_snapAngle = record->snapAngle();
    m_snapPair = record->snapPair();
    m_gridOn = record->gridEnabled();
    m_snapUnit = record->snapIncrements();
    m_gridUnit = record->gridIncrements();
    m_snapMode = record->snapEnabled() ? 1 : 0;
    m_snapStyle = record->isometricSnapEnabled() ? 1 : 0;
}

void PvGsViewImpl::synchroFromDbView(const KtDbViewportImp *imp)
{
    const KtDbViewport *viewport = syncFacade(imp);
    if (!viewport)
        return;
    setViewport(KtGePoint2d(0.0, 0.0), KtGePoint2d(1.0, 1.0));

    double aspect = 1.0;
    KtGsDCRectDouble rect;
    // Space 1 is the sheet itself. m_viewingSpace must therefore be set before this method is
    // called, as setupGsView does.
    if (m_viewingSpace == 1) {
        // The sheet fills the window.
        double width = 0.0;
        double height = 0.0;
        syncWindowSize(m_pDevice, width, height);
        rect.m_max.x = width;
        rect.m_max.y = height;
        setViewport(rect);
        setViewportBorderVisibility(false);
        aspect = width / height;
    } else {
        // A floating viewport lies where the sheet's view shows its frame.
        const KtGePoint3d centre = viewport->centerPoint();
        const double halfWidth = viewport->width() / 2.0;
        const double halfHeight = viewport->height() / 2.0;
        // The corners are the upper left and lower right of the frame on paper. Device y grows
        // downwards, so once transformed the first becomes the minimum of the rectangle and the
        // second the maximum.
        KtGePoint3d corner1(centre.x - halfWidth, centre.y + halfHeight, centre.z);
        KtGePoint3d corner2(centre.x + halfWidth, centre.y - halfHeight, centre.z);
        const KtDbObjectId overallId = syncOverallViewportId(m_pDevice, *viewport);
        const PvGsViewImpl *sheet = nullptr;
        // The sheet's own viewport is not opened through its id, since it cannot lie within
        // itself.
        if (overallId.isValid() && overallId != viewport->objectId()) {
            // The entity is open just for this block; the view found through it is used after the
            // entity is closed.
            KtDbObjectPointer<KtDbViewport> overall(overallId, KtDb::kForRead);
            if (overall.openStatus() == Tavo::eOk && overall->getGsView())
                sheet = static_cast<const PvGsViewImpl *>(overall->getGsView()->asViewImpl());
        }
        // When the entity leads to no view, the device's overall view stands in for it.
        if (!sheet && m_pDevice && m_pDevice->overallView())
            sheet = static_cast<const PvGsViewImpl *>(m_pDevice->overallView()->asViewImpl());
        // The result depends on the sheet's present camera, so the sheet should be in step with
        // its object before its floating viewports are. A view that turns out to be the sheet is
        // left untransformed.
        if (sheet && sheet != this) {
            const KtGeMatrix3d toDevice = sheet->worldToDeviceMatrix();
            corner1.transformBy(toDevice);
            corner2.transformBy(toDevice);
        }
        rect.m_min.x = corner1.x;
        rect.m_min.y = corner1.y;
        rect.m_max.x = corner2.x;
        rect.m_max.y = corner2.y;
        // Without the sheet's view the rectangle stays in paper units, upside down; its
        // proportions still give the camera its field.
        const double rise = corner2.y - corner1.y;
        // The absolute value makes the aspect independent of which way y runs. A frame 20 wide and
        // 10 high around (20, 15) has corners (10, 20) and (30, 10): the rise is -10 and the
        // aspect 2. A frame of practically no height gets 1.5.
        aspect = std::fabs(rise) <= kSyncZero ? 1.5 : std::fabs((corner2.x - corner1.x) / rise);
        setViewport(rect);
    }

    setCameraFromDb(viewport->viewDirection(), viewport->twistAngle(), viewport->viewCenter(),
                    viewport->viewTarget(), viewport->isPerspectiveOn(), viewport->viewHeight(),
                    viewport->lensLength(), int(viewport->renderMode()), aspect);
    m_baseViewAspect = aspect;
    // Visibility follows the entity's on state at each synchronisation, so an earlier show or hide
    // on the view does not outlast it.
    if (viewport->isOn())
        show();
    else
        hide();

    m_ucsSavedWithViewport = viewport->isUcsSavedWithViewport();
    m_ucsIcon = (viewport->isUcsIconVisible() ? 1 : 0) | (viewport->isUcsIconAtOrigin() ? 2 : 0);
    m_frontClipAtEye = viewport->isFrontClipAtEyeOn();
    m_ucsFollowMode = viewport->isUcsFollowModeOn();
    m_snapBase = viewport->snapBasePoint();
    m_snapAngle = viewport->snapAngle();
    m_snapPair = viewport->snapIsoPair();
    m_gridOn = viewport->isGridOn();
    // The entity gives its increments as vectors while the view keeps points, hence the copy by
    // coordinates.
    const KtGeVector2d snap = viewport->snapIncrement();
    const KtGeVector2d grid = viewport->gridIncrement();
    m_snapUnit.set(snap.x, snap.y);
    m_gridUnit.set(grid.x, grid.y);
    m_snapMode = viewport->isSnapOn() ? 1 : 0;
    m_snapStyle = viewport->isSnapIsometric() ? 1 : 0;
}

void PvGsViewImpl::_setModeFromDb(const KtDbViewportTableRecordImp *imp)
{
    // Takes over the render mode alone; camera, rectangle and settings stay as they are.
    // Perspective is read too, because it sets the least mode allowed.
    if (const KtDbViewportTableRecord *record = syncFacade(imp))
        setMode(static_cast<RenderMode>(
                syncViewMode(int(record->renderMode()), record->perspectiveEnabled())));
}

void PvGsViewImpl::_setModeFromDb(const KtDbViewportImp *imp)
{
    if (const KtDbViewport *viewport = syncFacade(imp))
        setMode(static_cast<RenderMode>(
                syncViewMode(int(viewport->renderMode()), viewport->isPerspectiveOn())));
}

Tavo::ErrorStatus PvGsViewImpl::setupGsView(const KtDbViewportTableRecord *record, short number)
{
    if (!record)
        return Tavo::eOk;
    m_viewingSpace = 0;
    m_clientViewInfo.viewportObjectId = record->objectId();
    synchroFromDbView(syncImp(record));
    // A number of -1 keeps the present one. It matters for table records, for which viewNumb
    // answers with m_viewNumb; an entity supplies its own number.
    if (number != -1)
        m_viewNumb = number;
    return Tavo::eOk;
}

Tavo::ErrorStatus PvGsViewImpl::setupGsView(const KtDbViewport *viewport, int viewingSpace)
{
    if (!viewport)
        return Tavo::eOk;
    // The space must be in place before the synchronisation, which chooses by it between filling
    // the window and lying on the sheet.
    m_viewingSpace = viewingSpace;
    m_clientViewInfo.viewportObjectId = viewport->objectId();
    synchroFromDbView(syncImp(viewport));
    // The active viewport is made the active view through the graphics object, if there is one.
    // The others lose any border left from earlier use.
    if (viewport->isActiveViewport()) {
        if (m_pGraphics)
            (void)m_pGraphics->activateGsView(this, true);
    } else {
        setViewportBorderProperties(0, 1);
        setViewportBorderVisibility(false);
    }
    return Tavo::eOk;
}

// ---- Changes of the database view ---------------------------------------------------------

template <class Imp> void PvGsViewImpl::takeDbViewportChanges(Imp *imp)
{
    // Known at compile time, so the entity-only branches below are dropped for table records, for
    // which the cast to KtDbViewport would not compile.
    constexpr bool kEntity = std::is_same_v<Imp, KtDbViewportImp>;
    const auto *object = syncFacade(imp);
    if (!object)
        return;
    // One change can carry several bits, so each is tested on its own and not as alternatives.
    const std::uint8_t mask = syncChangeMask(*imp);
    const auto invalidate = [this](int bits) {
        if (m_pGraphics)
            m_pGraphics->invalidate(bits, false, false);
    };
    if (mask & Imp::kDirectionChanged) {
        const KtGePoint3d target = syncTarget(*object);
        m_dcsOrigin = target;
        // m_target is still the aim from before this change, as synchroFromDbView runs further
        // down. Geometry is regenerated here if the view has a persistent coordinate system and
        // the target's height differs from that aim.
        if (getPersistentCS() && std::fabs(m_target.z - target.z) > kSyncZero) {
            if (m_pViewport)
                m_pViewport->persistentCSModified();
            invalidate(ITavoGraphics::kDirtyGeometry);
        }
        invalidateGridGraphCache();
    }
    if (mask & Imp::kViewChanged) {
        m_ucsIconUpdatePending = true;
        // This has to be asked before synchroFromDbView, which overwrites the camera and the base
        // height with the new values.
        const bool regenerate =
                isRegenRequiredAfterZoom(syncViewHeight(*object), syncViewCentre(*object));
        synchroFromDbView(imp);
        if constexpr (kEntity) {
            if (m_viewingSpace == 1 && m_pDevice) {
                // The floating viewports follow the sheet.
                const KtGeMatrix3d toDevice = worldToDeviceMatrix();
                // The matrix is taken after the sheet's own synchronisation, so the other views
                // move by its new camera. Views of another class are skipped by the cast.
                for (int i = 0; i < m_pDevice->numViews(); ++i) {
                    auto *other = dynamic_cast<PvGsViewImpl *>(m_pDevice->viewAt(i));
                    if (other && other != this)
                        other->setViewportPosAdjustMatrix(toDevice);
                }
            }
        }
        if (m_pViewport) {
            m_pViewport->sceneCSModified();
            m_pViewport->persistentCSModified();
        }
        // Regenerating costs more than redrawing, so geometry is marked dirty just when the zoom
        // calls for it; otherwise a device redraw is enough.
        invalidate(regenerate ? ITavoGraphics::kDirtyGeometry : ITavoGraphics::kDirtyDevice);
        invalidateGridGraphCache();
    }
    if (mask & Imp::kGridSnapChanged) {
        // Grid and snap do not touch the geometry of the drawing, so a device redraw and a new
        // grid suffice.
        invalidate(ITavoGraphics::kDirtyDevice);
        invalidateGridGraphCache();
    }
    if (mask & Imp::kUcsChanged) {
        // The icon is not redrawn here; the mark makes the next updateUcsIcon pass true for its
        // forced argument.
        m_ucsIconUpdatePending = true;
        if (m_pViewport)
            m_pViewport->userCSModified();
        invalidateGridGraphCache();
    }
    if (mask & Imp::kRenderModeChanged) {
        m_ucsIconUpdatePending = true;
        // The mode must be taken over before the geometry is invalidated, so that it is rebuilt
        // for the new mode.
        _setModeFromDb(imp);
        invalidate(ITavoGraphics::kDirtyGeometry);
    }
    if (mask & Imp::kCircleSidesChanged)
        invalidate(ITavoGraphics::kDirtyGeometry);
    // Grips and cursor are refreshed whatever bits were set, even when the mask is empty.
    if (m_pGraphics) {
        if constexpr (kEntity) {
            if (ITavoGripManager *grips = m_pGraphics->gripManager())
                (void)grips->updateDrawable(const_cast<KtDbViewport *>(object));
        }
        m_pGraphics->invalidateCursor();
    }
}

void PvGsViewImpl::onDbViewportModify(KtDbViewportTableRecordImp *imp)
{
    takeDbViewportChanges(imp);
}

void PvGsViewImpl::onDbViewportModify(KtDbViewportImp *imp)
{
    takeDbViewportChanges(imp);
}

// ---- Writing the view back ----------------------------------------------------------------

Tavo::ErrorStatus PvGsViewImpl::synchroDbView() const
{
    // The grid is drawn for the settings written back: its cached display object goes.
    const_cast<PvGsViewImpl *>(this)->invalidateGridGraphCache();
    // A view that mirrors no object has nothing to write, which counts as success.
    const KtDbObjectId id = getDbViewportObjectId();
    if (id.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    // From here on the object is open for write and held by a plain pointer, so each way out must
    // close it.
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (!object)
        return Tavo::eOk;
    auto *viewport = KtDbViewport::cast(object);
    auto *record = viewport ? nullptr : KtDbViewportTableRecord::cast(object);
    if (!viewport && !record) {
        (void)object->close();
        return Tavo::eOk;
    }

    // A view whose camera was never set (the object's view had no size) leaves the object's
    // view as it is.
    if (!m_xAxis.isZeroLength() && !m_upVector.isZeroLength()) {
        // The object's display system and the centre of its view in the world.
        KtGeCoordinateSystem dbDcs;
        // Centre and target are read before setViewportScene replaces them, since the new ones are
        // worked out from the old.
        KtGePoint2d centre;
        KtGePoint3d target;
        if (viewport) {
            establishDBDCS(dbDcs, viewport);
            centre = viewport->viewCenter();
            target = viewport->viewTarget();
        } else {
            establishDBDCS(dbDcs, record);
            centre = record->centerPoint();
            target = record->target();
        }
        // The stored centre is a point in the object's display plane. Taken into the world, its
        // distance from the target is the pan that the new target has to keep.
        const KtGePoint3d centreInWorld =
                KtGePoint3d(centre.x, centre.y, 0.0).transformBy(dbDcs.meToWcs());
        const KtGeVector3d offset = centreInWorld - target;

        // The new target: the old one in the plane of the view's centre, seen along the camera.
        const KtGeVector3d xAxis = m_xAxis.normal();
        const KtGeVector3d yAxis = m_upVector.normal();
        // These axes sit at the world origin and differ from the world by rotation alone, so
        // points and vectors turn the same way. The temporary copies below are needed because
        // transformBy changes the object it is called on.
        const KtGeCoordinateSystem axes(KtGePoint3d::kOrigin, xAxis, yAxis);
        const KtGeMatrix3d toAxes = axes.wcsToMe();
        const KtGeVector3d offsetInAxes = KtGeVector3d(offset).transformBy(toAxes);
        const KtGePoint3d centreInAxes = KtGePoint3d(centreInWorld).transformBy(toAxes);
        // In camera axes, x and y come out as those of the old target and z as that of the centre.
        // With axes equal to the world's, centre (5, 3, 7) and target (2, 1, 0), the offset is (3,
        // 2, 7) and the new target (2, 1, 7).
        const KtGePoint3d newTarget = KtGePoint3d(centreInAxes.x - offsetInAxes.x,
                                                  centreInAxes.y - offsetInAxes.y, centreInAxes.z)
                                              .transformBy(axes.meToWcs());
        // The view's display origin moves along with the written target, although the method is
        // const, so that both describe the same system.
        const_cast<PvGsViewImpl *>(this)->m_dcsOrigin = newTarget;
        const KtGeCoordinateSystem viewDcs(newTarget, xAxis, yAxis);
        // The new centre is the camera's aim measured from the new target. An aim of (6, 4, 0)
        // with the target (2, 1, 7) of the example gives (4, 3); the depth is dropped.
        const KtGePoint3d aim = KtGePoint3d(m_target).transformBy(viewDcs.wcsToMe());
        const KtGePoint2d newCentre(aim.x, aim.y);
        // The direction points from the aim to the eye and has unit length, so the camera's
        // distance is not passed on.
        const KtGeVector3d direction = (m_position - m_target).normal();
        const double twist = viewTwist();
        if (viewport)
            (void)viewport->setViewportScene(newTarget, direction, newCentre, fieldWidth(),
                                             fieldHeight(), twist);
        else
            const_cast<KtDbViewportTableRecordImp *>(syncImp(record))
                    ->setViewportScene(newTarget, direction, newCentre, fieldWidth(), fieldHeight(),
                                       twist);
    }

    // The view keeps these as integers but the database call takes flags: any value other than 0
    // is on.
    const bool snapOn = m_snapMode != 0;
    const bool isometric = m_snapStyle != 0;
    if (viewport) {
        (void)viewport->setViewportGridAndSnap(m_gridOn, KtGeVector2d(m_gridUnit.x, m_gridUnit.y),
                                               snapOn, isometric,
                                               KtGeVector2d(m_snapUnit.x, m_snapUnit.y), m_snapBase,
                                               m_snapAngle, static_cast<short>(m_snapPair));
        (void)((m_ucsIcon & 1) ? viewport->setUcsIconVisible() : viewport->setUcsIconInvisible());
        (void)((m_ucsIcon & 2) ? viewport->setUcsIconAtOrigin() : viewport->setUcsIconAtCorner());
    } else {
        // The record's grid and snap go through its implementation object and take the units as
        // points, where the entity takes vectors.
        auto *imp = const_cast<KtDbViewportTableRecordImp *>(syncImp(record));
        imp->setViewportGridAndSnap(m_gridOn, m_gridUnit, snapOn, isometric, m_snapUnit, m_snapBase,
                                    m_snapAngle, static_cast<std::int16_t>(m_snapPair));
        record->setIconEnabled((m_ucsIcon & 1) != 0);
        record->setIconAtOrigin((m_ucsIcon & 2) != 0);
    }
    (void)object->close();
    // The properties palette may show the viewport just written.
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    // The refresh comes after the close, so that the palette can open the object itself. Both
    // pointers on the way may be null, and then nothing is refreshed.
    if (ITavoOPM *properties = internal ? internal->pvGetOPM() : nullptr)
        properties->refresh();
    return Tavo::eOk;
}

// ---- Queries ------------------------------------------------------------------------------

KtGePoint3d PvGsViewImpl::getDbViewportTarget() const
{
    KtGePoint3d target = KtGePoint3d::kOrigin;
    // On failure the origin is returned, whatever the call may have left in target.
    if (!databaseViewportTarget(target))
        return KtGePoint3d::kOrigin;
    return target;
}

int PvGsViewImpl::viewNumb() const
{
    const KtDbObjectId id = getDbViewportObjectId();
    if (id.isNull())
        return m_viewNumb;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    // Remembers whether this method opened the object and so owes it a close. An object reached
    // through its stub below belongs to whoever has it open and must not be closed here.
    bool opened = es == Tavo::eOk && object;
    if (!opened) {
        // An object open for write or being notified is read where it lies.
        object = nullptr;
        // These three states mean that the object is in memory but cannot be opened again now.
        // Other errors leave object null, and the answer is -1.
        if ((es == Tavo::eWasOpenForWrite || es == Tavo::eWasOpenForNotify
             || es == Tavo::eAtMaxReaders)
            && id.isValid()) {
            KtDbStub *stub = id;
            object = stub ? stub->object() : nullptr;
        }
    }
    // Stays -1 when the object cannot be reached or is neither kind of viewport. A table record is
    // answered with the number the view was given.
    int number = -1;
    if (const KtDbViewport *viewport = object ? KtDbViewport::cast(object) : nullptr)
        number = viewport->number();
    else if (object && KtDbViewportTableRecord::cast(object))
        number = m_viewNumb;
    if (opened)
        (void)object->close();
    return number;
}

double PvGsViewImpl::viewTwist() const
{
    KtGeVector3d direction = m_position - m_target;
    direction.normalize();
    // A view whose camera was never set has no x axis to measure from, and its twist is 0.
    if (m_xAxis.isZeroLength())
        return 0.0;
    // The twist is the angle, about the view direction, from the view's x axis to the direction's
    // own perpendicular. synchroDbView writes it to the database.
    double angle = m_xAxis.angleTo(direction.perpVector(), direction);
    if (!std::isfinite(angle))
        return 0.0;
    // Whole turns are cut off towards zero, which keeps the sign, and a negative rest then gains
    // one turn. An angle of 7 becomes about 0.717, and -1 becomes about 5.283.
    const double turns = angle / kSyncTwoPi;
    angle = (turns - std::trunc(turns)) * kSyncTwoPi;
    if (angle < 0.0)
        angle += kSyncTwoPi;
    // A tiny negative angle such as -1e-20 rounds to a full turn when the turn is added. This
    // brings it back to 0, so the result stays below a full turn.
    if (angle >= kSyncTwoPi)
        angle -= kSyncTwoPi;
    return angle;
}

KtGePoint3d PvGsViewImpl::dcsOrigin() const
{
    return m_dcsOrigin;
}

KtDbObjectId PvGsViewImpl::viewingSpaceId() const
{
    if (!m_pDevice)
        return KtDbObjectId();
    // Both the sheet and the floating viewports answer with paper space, even though a floating
    // one may show the model; 0 alone means model space.
    return m_viewingSpace != 0 ? m_pDevice->getPaperSpaceId() : m_pDevice->getModelSpaceId();
}

void PvGsViewImpl::establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewportTableRecord *record)
{
    ::establishDBDCS(dcs, record);
}

void PvGsViewImpl::establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewport *viewport)
{
    ::establishDBDCS(dcs, viewport);
}

void PvGsViewImpl::establishDCS(KtGeCoordinateSystem &dcs, const PvGsViewImpl *view,
                                const KtGePoint3d &origin)
{
    // Without a view, dcs keeps what the caller put in it. The axes are made unit length, so the
    // system rotates and shifts but does not scale.
    if (view)
        dcs.set(origin, view->m_xAxis.normal(), view->m_upVector.normal());
}

TavoUcsSaveList *PvGsViewImpl::ucsPaperSpaceSaveList()
{
    // Only the sheet's view has such a list. Callers must expect null from the others.
    if (m_viewingSpace != 1)
        return nullptr;
    // The list is made on first request and kept. The view owns it, so the returned pointer must
    // not be deleted.
    if (!m_pUcsPaperSpaceSaveList)
        m_pUcsPaperSpaceSaveList.reset(new TavoUcsSaveList);
    return m_pUcsPaperSpaceSaveList.get();
}

void PvGsViewImpl::UcsSaveListDeleter::operator()(TavoUcsSaveList *list) const
{
    // The view's owning pointer destroys the list through this function, which stands where
    // TavoUcsSaveList is a complete type, as delete needs it to be.
    delete list;
}
