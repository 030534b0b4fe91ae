// The UCS of the active viewport, its records and the views that follow it; the display system
// and twist of database views.

#include "TavoUcsFunctions.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbLayoutManager.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbUCSInfo.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtEditorImp.h"
#include "KtGeContext.h"
#include "KtGeCoordinateSystem.h"
#include "KtGePlane.h"
#include "KtGsView.h"
#include "PvGsDbViewDcs.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoNearPoints.h"
#include "TavoViewFunctions.h"
#include "TavoViewport.h"
#include "TavoViewportManager.h"
#include "TavoZoomFunctions.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Used by updateViewTwistAngle to turn an angle measured from the X axis into one measured from
// the Y axis.
constexpr double kUcsFnHalfPi = 1.57079632679489661923;

TavoViewport *ucsFnActiveViewport()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

// Null at any step gives null, so callers can pass a viewport without a view straight from the
// iterator and test the result once.
const KtGsView *ucsFnView(const ITavoViewport *viewport)
{
    const ITavoGsView *view = viewport ? viewport->gsView() : nullptr;
    return view ? view->asViewImpl() : nullptr;
}

// Opens the database view object of viewport's view for write: a viewport table record or a
// viewport entity. Another class is closed again: eNotThatKindOfClass.
Tavo::ErrorStatus ucsFnOpenRecord(const ITavoViewport *viewport, KtDbObject *&object,
                                  KtDbViewportTableRecord *&record, KtDbViewport *&entity)
{
    // The outputs are cleared first because viewFollowUCS calls this twice with the same
    // variables; a failed second call must not leave pointers from the first.
    object = nullptr;
    record = nullptr;
    entity = nullptr;
    const KtGsView *view = ucsFnView(viewport);
    if (!view)
        return Tavo::eNullPtr;
    const Tavo::ErrorStatus status =
            ktdbOpenKtDbObject(object, view->getDbViewportObjectId(), KtDb::kForWrite);
    if (status != Tavo::eOk)
        return status;
    if (!object)
        return Tavo::eNullPtr;
    // On eOk exactly one of entity and record is set, so callers test record and take the else
    // branch for the entity. Object is then open for write, and the caller has to close it.
    entity = KtDbViewport::cast(object);
    record = entity ? nullptr : KtDbViewportTableRecord::cast(object);
    if (entity || record)
        return Tavo::eOk;
    (void)object->close();
    // Already closed here, so the caller must not receive it and close it again.
    object = nullptr;
    return Tavo::eNotThatKindOfClass;
}

} // namespace

// Resolves the description in a fixed order: orthographic type, named UCS, then the plain origin
// and axes. Without a working database, or when the named record does not open, it returns with
// the outputs untouched, so callers give the axes usable values beforehand.
void getUcsFromUcsInfo(const KtDbUCSInfo &ucs, KtGePoint3d &origin, KtGeVector3d &xAxis,
                       KtGeVector3d &yAxis)
{
    if (ucs.m_orthoType != 0) {
        // The sign of the type is dropped: -3 and 3 give the same axes.
        const int type = std::abs(int(ucs.m_orthoType));
        const KtDbDatabase *db = ktdbWorkingDatabase();
        if (!db)
            return;
        const auto view = static_cast<KtDb::OrthographicView>(type);
        KtDbUCSTableRecord *base = nullptr;
        // World axes stand in when the base UCS record does not open; the origin then comes from
        // the database's world UCS origins instead of the base record.
        KtGeVector3d x = KtGeVector3d::kXAxis, y = KtGeVector3d::kYAxis;
        if (ktdbOpenObjectAs(db->ucsBase(), base, KtDb::kForRead) == Tavo::eOk && base) {
            origin = base->ucsBaseOrigin(view);
            x = base->xAxis();
            y = base->yAxis();
            (void)base->close();
        } else {
            origin = db->worldUcsBaseOrigin(view);
        }
        // Taken from the base axes before the switch changes them, since cases 3 to 6 use it as
        // the new Y axis. With world axes as base, case 3 gives X (1,0,0) and Y (0,0,1), hence a
        // normal of (0,-1,0); case 6 gives X (0,1,0), Y (0,0,1) and a normal of (1,0,0).
        const KtGeVector3d z = x.crossProduct(y);
        switch (type) {
        case 2:
            x = -x;
            break;
        case 3:
            y = z;
            break;
        case 4:
            x = -x;
            y = z;
            break;
        case 5:
            // X has to be taken from the old Y before Y is overwritten; the same order matters in
            // case 6.
            x = -y;
            y = z;
            break;
        case 6:
            x = y;
            y = z;
            break;
        // Type 1, and a type outside the cases above, keeps the base axes as they are.
        default:
            break;
        }
        xAxis = x;
        yAxis = y;
        return;
    }
    if (!ucs.m_namedUcsId.isNull()) {
        KtDbUCSTableRecord *named = nullptr;
        if (ktdbOpenObjectAs(ucs.m_namedUcsId, named, KtDb::kForRead) != Tavo::eOk || !named)
            return;
        origin = named->origin();
        xAxis = named->xAxis();
        yAxis = named->yAxis();
        (void)named->close();
        return;
    }
    origin = ucs.m_origin;
    xAxis = ucs.m_xAxis;
    yAxis = ucs.m_yAxis;
}

// Puts a UCS in force without touching the viewport's own UCS record; changeUcs writes that record
// first and then calls this. With further set, the UCS is laid over the active viewport as a
// shallow one; without it, a shallow UCS in force makes the viewport update from its own UCS.
void TavoGraphics::applyUCS(const KtDbUCSInfo &ucs, bool further)
{
    TavoViewport *active = activeTavoViewport();
    if (!active)
        return;
    KtGePoint3d origin;
    // These world axes stay in effect when getUcsFromUcsInfo returns without writing.
    KtGeVector3d xAxis = KtGeVector3d::kXAxis, yAxis = KtGeVector3d::kYAxis;
    getUcsFromUcsInfo(ucs, origin, xAxis, yAxis);
    const KtGeVector3d zAxis = xAxis.crossProduct(yAxis);
    const KtGsView *activeView = ucsFnView(active);
    // An active viewport without a view counts as space 0, which also selects the model-space
    // header variables below.
    const int space = activeView ? activeView->viewingSpace() : 0;
    // The UCS is the active viewport's, also when the display device does not list its view;
    // the other viewports of the space only follow it.
    if (further)
        (void)active->shallowSetUCS(origin, xAxis, yAxis, zAxis);
    else if (active->isUCSShallowing())
        (void)active->updateUCS(ITavoViewport::kUcsOfViewport, false);
    const std::unique_ptr<TavoViewportIterator> walk(newTavoViewportIterator());
    for (; walk && !walk->isDone(); walk->step()) {
        ITavoViewport *each = walk->viewport();
        const KtGsView *view = ucsFnView(each);
        // The active viewport is not left out of the walk: it is turned too if its own follow mode
        // is on. Errors of one viewport do not stop the others.
        if (view && view->viewingSpace() == space && view->ucsFollowModeOn())
            (void)viewFollowUCS(each, ucs);
    }
    // The header holds separate UCS variables for the two spaces. A nonzero viewing space is paper
    // space, so its UCS goes to the PUCS variables and leaves the model-space ones alone.
    if (KtDbHeaderVar *header = tavoGetCurrentHeaderVar()) {
        if (space != 0) {
            (void)header->_setPucsorg(&origin);
            (void)header->_setPucsxdir(&xAxis);
            (void)header->_setPucsydir(&yAxis);
        } else {
            (void)header->setUcsorg(origin);
            (void)header->setUcsxdir(xAxis);
            (void)header->setUcsydir(yAxis);
        }
    }
    // Sent after the header is written, so that a listener reading the UCS variables finds the new
    // values.
    if (KtEditorImp *editor = KtEditorImp::getKtEditorObj())
        editor->fire_sysVarChanged(L"UCSNAME", true);
    invalidateCursor();
}

// Stores the UCS in the viewport's database record and then applies it. If the record does not
// open, the error is returned and nothing is applied.
Tavo::ErrorStatus TavoViewport::changeUcs(const KtDbUCSInfo &ucs)
{
    if (!m_pGraphics || !m_pGsView)
        return Tavo::eNullPtr;
    KtDbObject *object = nullptr;
    KtDbViewportTableRecord *record = nullptr;
    KtDbViewport *entity = nullptr;
    const Tavo::ErrorStatus status = ucsFnOpenRecord(this, object, record, entity);
    if (status != Tavo::eOk)
        return status;
    // The orthographic type wins over a named UCS, which wins over the origin and axes.
    const auto view = static_cast<KtDb::OrthographicView>(std::abs(int(ucs.m_orthoType)));
    // The table record and the entity offer the same setUcs forms but are handled as separate
    // types, so a change to one branch belongs in the other as well. The elevation is stored
    // whichever form was chosen.
    if (record) {
        if (ucs.m_orthoType != 0)
            (void)record->setUcs(view);
        else if (!ucs.m_namedUcsId.isNull())
            (void)record->setUcs(KtDbObjectId(ucs.m_namedUcsId));
        else
            (void)record->setUcs(ucs.m_origin, ucs.m_xAxis, ucs.m_yAxis);
        (void)record->setElevation(ucs.m_elevation);
    } else {
        if (ucs.m_orthoType != 0)
            (void)entity->setUcs(view);
        else if (!ucs.m_namedUcsId.isNull())
            (void)entity->setUcs(KtDbObjectId(ucs.m_namedUcsId));
        else
            (void)entity->setUcs(ucs.m_origin, ucs.m_xAxis, ucs.m_yAxis);
        (void)entity->setElevation(ucs.m_elevation);
    }
    (void)object->close();
    // This viewport reads its record again; a temporary UCS in force stays until it is dropped.
    userCSModified();
    // Must come after the record is closed: with follow mode on, applyUCS reaches viewFollowUCS,
    // which opens the same record for write.
    m_pGraphics->applyUCS(ucs, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus changeUcs(const KtDbUCSInfo &ucs)
{
    TavoViewport *viewport = ucsFnActiveViewport();
    return viewport ? viewport->changeUcs(ucs) : Tavo::eNullPtr;
}

// Without an active viewport, ucs keeps its contents and the result is eNullPtr.
Tavo::ErrorStatus backupUCS(KtDbUCSInfo &ucs)
{
    const TavoViewport *viewport = ucsFnActiveViewport();
    return viewport ? viewport->getUCS(ucs) : Tavo::eNullPtr;
}

// Turns the view to look straight down the UCS Z axis with the UCS X axis pointing right, then
// frames the extents. The record is written in two passes, first orientation and then framing, and
// is closed in between.
Tavo::ErrorStatus viewFollowUCS(ITavoViewport *viewport, const KtDbUCSInfo &ucs)
{
    KtGePoint3d origin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis, yAxis = KtGeVector3d::kYAxis;
    getUcsFromUcsInfo(ucs, origin, xAxis, yAxis);
    const KtGeVector3d zAxis = xAxis.crossProduct(yAxis);
    // The angle of the UCS X axis within the view plane. For a UCS turned 30 degrees about world
    // Z, with the plane's own X axis along world X, this is 30 degrees and the stored twist is
    // -30.
    const double twist = xAxis.angleOnPlane(KtGePlane(KtGePoint3d::kOrigin, zAxis));

    KtDbObject *object = nullptr;
    KtDbViewportTableRecord *record = nullptr;
    KtDbViewport *entity = nullptr;
    Tavo::ErrorStatus status = ucsFnOpenRecord(viewport, object, record, entity);
    if (status != Tavo::eOk)
        return status;
    if (record) {
        // Stored negated because pvGsDbViewXAxis turns the view's X axis by minus the twist; the
        // two signs cancel and the UCS X axis ends up horizontal.
        record->setViewTwist(-twist);
        record->setViewDirection(zAxis);
    } else {
        (void)entity->setTwistAngle(-twist);
        (void)entity->setViewDirection(zAxis);
    }
    (void)object->close();

    // The framing is measured through the graphics view, and only after the new direction has been
    // written.
    KtGePoint2d centre;
    double height = 0.0, width = 0.0;
    // The two calls take their sizes in different order: height then width here, width then height
    // in adjustViewDrawingSize.
    if (!zoomExtentsFactors(tavoKtGsViewOf(viewport->gsView()), centre, height, &width)
        || !adjustViewDrawingSize(width, height))
        return Tavo::eOk; // no framing: the view keeps its size
    status = ucsFnOpenRecord(viewport, object, record, entity);
    if (status != Tavo::eOk)
        return status;
    // A table record stores a view width of its own; for the entity just centre and height are
    // written, as in changeViewportViewPos.
    if (record) {
        record->setCenterPoint(centre);
        record->setWidth(width);
        record->setHeight(height);
    } else {
        (void)entity->setViewCenter(centre);
        (void)entity->setViewHeight(height);
    }
    (void)object->close();
    return Tavo::eOk;
}

// Without an active viewport the answer is false, the same as for a UCS that differs from the
// world.
bool ucsCoincideWcs()
{
    const TavoViewport *viewport = ucsFnActiveViewport();
    if (!viewport)
        return false;
    const KtGePoint3d origin = viewport->ucsOrg();
    // Z needs no test of its own, since X and Y fix it. The origin counts as well: a UCS with
    // world axes but its origin at (0,0,5) does not coincide.
    return std::fabs(origin.x) <= 1e-10 && std::fabs(origin.y) <= 1e-10
           && std::fabs(origin.z) <= 1e-10 && viewport->ucsXAxis().isEqualTo(KtGeVector3d::kXAxis)
           && viewport->ucsYAxis().isEqualTo(KtGeVector3d::kYAxis);
}

// The direction of the screen's X axis in world coordinates. It starts from a perpendicular that
// depends on the view direction alone and turns it by minus the twist, so a positive twist turns
// the drawing counterclockwise on the screen. The direction must have a length, as it is
// normalized.
KtGeVector3d pvGsDbViewXAxis(const KtGeVector3d &direction, double twist)
{
    const KtGeVector3d zAxis = direction.normal();
    KtGeVector3d xAxis = zAxis.perpVector().normal();
    return xAxis.rotateBy(-twist, zAxis);
}

static void ucsFnDbDcs(KtGeCoordinateSystem &dcs, const KtGePoint3d &target,
                       const KtGeVector3d &direction, double twist)
{
    const KtGeVector3d xAxis = pvGsDbViewXAxis(direction, twist);
    // Y is Z cross X, which keeps the system right-handed, with its origin at the target and Z
    // pointing towards the viewer.
    dcs.set(target, xAxis, direction.normal().crossProduct(xAxis));
}

// A null record leaves dcs as it was.
void establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewportTableRecord *record)
{
    if (record)
        ucsFnDbDcs(dcs, record->target(), record->viewDirection(), record->viewTwist());
}

void establishDBDCS(KtGeCoordinateSystem &dcs, const KtDbViewport *viewport)
{
    if (viewport)
        ucsFnDbDcs(dcs, viewport->viewTarget(), viewport->viewDirection(), viewport->twistAngle());
}

// Finds the twist that makes world Z point up on the screen, or the UCS Y axis when world Z is
// seen end-on. The direction must already be in the record, which must be open for write; if both
// arguments are given, record is the one used.
void updateViewTwistAngle(KtDbViewportTableRecord *record, KtDbViewport *viewport)
{
    const TavoViewport *active = ucsFnActiveViewport();
    if (!active || (!record && !viewport))
        return;
    // The display system without twist: the twist found is then the whole twist, not a
    // correction of the one the view has.
    KtGeCoordinateSystem dcs;
    if (record)
        ucsFnDbDcs(dcs, record->target(), record->viewDirection(), 0.0);
    else
        ucsFnDbDcs(dcs, viewport->viewTarget(), viewport->viewDirection(), 0.0);
    const KtGeMatrix3d toDcs = dcs.wcsToMe();
    // A vector is turned but not shifted by the transform, so the target has no influence. If it
    // comes out as (0, 0.7), atan2 gives 90 degrees and the twist is 0.
    KtGeVector3d up = KtGeVector3d::kZAxis;
    up.transformBy(toDcs);
    if (std::fabs(up.x) <= 1e-6 && std::fabs(up.y) <= 1e-6) {
        // Looking along world Z: the UCS Y axis is to point up.
        up = active->ucsYAxis();
        // For a view along +Z whose untwisted X axis is world X, a UCS turned 30 degrees has its Y
        // axis at 120 degrees. Less 90 and negated, that is a twist of -30 degrees before
        // normalizing, which agrees with viewFollowUCS.
        up.transformBy(toDcs);
    }
    // An axis seen end-on (or a viewport without a UCS yet) gives no direction: no twist.
    const double twist = std::fabs(up.x) <= 1e-6 && std::fabs(up.y) <= 1e-6
                                 ? 0.0
                                 : tavoNormalizeAngle(-(std::atan2(up.y, up.x) - kUcsFnHalfPi));
    if (record)
        record->setViewTwist(twist);
    else
        (void)viewport->setTwistAngle(twist);
}

void establishViewTransform(KtDbViewportTableRecord *record)
{
    // The target in the record's own display system is its origin, so the target becomes the
    // world origin.
    if (record)
        record->setTarget(KtGePoint3d::kOrigin);
}

void establishViewTransform(KtDbViewport *viewport)
{
    // Centre, direction and twist keep their values; just the target moves.
    if (viewport)
        (void)viewport->setViewTarget(KtGePoint3d::kOrigin);
}
