// Accessors of the view, viewport and coordinate-system variables of the active view.
#include "PvSysvarViewAccessors.h"

#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeTol.h"
#include "KtGsView.h"
#include "PvSysvarHostServices.h"
#include "PvSysvarLink.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoViewport.h"

#include <cmath>
#include <utility>

namespace {

// The view of the active document context's active viewport, or null.
KtGsView *viewAccDocumentView(TavoViewport *&viewport)
{
    // A non-null result implies a non-null viewport, so callers test the view alone before they
    // use viewport for coordinate conversion. The reverse does not hold: viewport can be set while
    // the view is null.
    viewport = tavoActiveViewport();
    return viewport ? ktgsViewOf(viewport->gsView()) : nullptr;
}

// The active view of the active graphics, or null; graphics is null without active graphics.
KtGsView *viewAccGraphicsView(TavoGraphics *&graphics)
{
    // Callers that need to tell missing graphics from missing view look at graphics as well, as
    // ktGetUCSVP does.
    graphics = GetActiveGraphics();
    return graphics ? graphics->activeGsView() : nullptr;
}

// The database object a view shows, opened for the object's lifetime: a viewport entity or a
// viewport table record; any other object is closed at once and leaves both null.
class ViewAccShownObject
{
public:
    // At most one of entity and record is set afterwards. Construction does not report failure, so
    // callers must test known(), opened() or the two pointers first.
    ViewAccShownObject(KtDbObjectId id, KtDb::OpenMode mode)
    {
        if (ktdbOpenKtDbObject(m_object, id, mode) != Tavo::eOk || !m_object) {
            m_object = nullptr;
            return;
        }
        // Set before the class is examined, because opened() must remain true for an object that
        // is closed again just below.
        m_opened = true;
        entity = KtDbViewport::cast(m_object);
        record = entity ? nullptr : KtDbViewportTableRecord::cast(m_object);
        if (!entity && !record)
            close();
    }

    // The object named by view's client information.
    ViewAccShownObject(const KtGsView &view, KtDb::OpenMode mode)
        : ViewAccShownObject(clientObjectId(view), mode)
    {}

    // Releases the object on each return path of an accessor, so none of them closes it by hand.
    ~ViewAccShownObject() { close(); }

    // A copy would hold the same open object, and both destructors would close it.
    ViewAccShownObject(const ViewAccShownObject &) = delete;
    ViewAccShownObject &operator=(const ViewAccShownObject &) = delete;

    /// Whether an object was opened, whatever its class.
    bool opened() const { return m_opened; }

    // Stricter than opened(): an object of another class was opened but is not known.
    bool known() const { return entity || record; }

    // Typed views of m_object, not separate objects: callers must not close them, and they are
    // invalid once this object is gone.
    KtDbViewport *entity = nullptr;
    KtDbViewportTableRecord *record = nullptr;

private:
    // Static because the delegating constructor calls it before this object's members exist.
    static KtDbObjectId clientObjectId(const KtGsView &view)
    {
        KtGsClientViewInfo info;
        view.clientViewInfo(info);
        return info.viewportObjectId;
    }

    // Can run twice, first from the constructor and then from the destructor: m_object is null by
    // the second time. m_opened is deliberately left alone.
    void close()
    {
        if (m_object)
            (void)m_object->close();
        m_object = nullptr;
        entity = nullptr;
        record = nullptr;
    }

    KtDbObject *m_object = nullptr;
    bool m_opened = false;
};

// value must hold three doubles, the layout in which points and directions are handed out here.
void viewAccPutPoint(void *value, const KtGePoint3d &point)
{
    auto *coords = static_cast<double *>(value);
    coords[0] = point.x;
    coords[1] = point.y;
    coords[2] = point.z;
}

// Narrows to short: the flag sums built in this file stay far below its limit.
void viewAccPutShort(void *value, int number)
{
    *static_cast<short *>(value) = static_cast<short>(number);
}

// The UCS origin or an axis of the working database, of paper space while paper space is
// viewed.
bool viewAccUcsPart(void *value, KtGePoint3d (KtDbDatabase::*model)() const,
                    KtGePoint3d (KtDbDatabase::*paper)() const)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    // The caller supplies both readers as member pointers, and the choice between them is made at
    // the time of the call, so the same variable follows a switch between model and paper space.
    viewAccPutPoint(value, (db->*(isViewingPaperSpace() ? paper : model))());
    return true;
}

bool viewAccUcsAxis(void *value, KtGeVector3d (KtDbDatabase::*model)() const,
                    KtGeVector3d (KtDbDatabase::*paper)() const)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    // The vector is repacked as a point solely to share the routine that writes three doubles; no
    // translation is applied to it.
    const KtGeVector3d axis = (db->*(isViewingPaperSpace() ? paper : model))();
    viewAccPutPoint(value, KtGePoint3d(axis.x, axis.y, axis.z));
    return true;
}

// A real that read takes from the document's view.
bool viewAccViewReal(void *value, double (KtGsView::*read)() const)
{
    TavoViewport *viewport = nullptr;
    // The viewport is not needed here; it is passed because the helper reports it along with the
    // view.
    KtGsView *view = viewAccDocumentView(viewport);
    if (!view || !value)
        return false;
    *static_cast<double *>(value) = (view->*read)();
    return true;
}

// A corner of the virtual boundary of the document's view, in user coordinates.
bool viewAccVirtualCorner(void *value, bool maximum)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (!view || !value)
        return false;
    KtGePoint3d minPoint;
    KtGePoint3d maxPoint;
    if (!view->getVirtualBoundary(minPoint, maxPoint))
        return false;
    // The boundary comes in the view's virtual screen coordinates, so the chosen corner is
    // converted through the viewport. maximum picks the corner: true serves VSMAX, false VSMIN.
    viewAccPutPoint(value, viewport->vscs2ucs(std::as_const(maximum ? maxPoint : minPoint)));
    return true;
}

// The id of the last viewport table record, erased ones skipped, that bears the active
// viewport's name; the null id when there is none or the table cannot be read.
KtDbObjectId viewAccActiveViewportRecord(KtDbDatabase *db)
{
    KtDbObjectId found;
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    KtDbViewportTable *table = nullptr;
    // On a failed open nothing has to be closed, so the null id can be returned at once. From here
    // on the table is open and must reach the close at the end.
    if (!services || ktdbOpenObjectAs(db->viewportTableId(), table, KtDb::kForRead) != Tavo::eOk)
        return found;
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it, true, true) == Tavo::eOk && it) {
        // The search does not stop at the first match: several records can bear the active name,
        // and a later one replaces an earlier one in found.
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            KtDbObject *record = nullptr;
            // A record that cannot be opened is passed over, and the loop still steps on. Nothing
            // was opened in that case, so there is nothing to close.
            if (it->getRecordId(id) != Tavo::eOk
                || ktdbOpenKtDbObject(record, id, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            auto *symbol = KtDbSymbolTableRecord::cast(record);
            const wchar_t *name = nullptr;
            // name belongs to the open record, so it is compared before the record is closed.
            if (symbol && symbol->getName(name) == Tavo::eOk && name
                && services->isViewportActiveName(name))
                found = id;
            (void)record->close();
        }
    }
    // The iterator is owned here and goes before the table it walks is closed. Deleting null is
    // harmless, so a failed newIterator needs no branch.
    delete it;
    (void)table->close();
    return found;
}

} // namespace

// Reads the distance from the database and not from the graphics view, so it works without an
// active view. The value is written last, once the read has succeeded.
bool ktGetBACKZ(short, const PvSysvarLink *, void *value)
{
    KtDbDatabase *db = pvSysvarWorkingDatabase();
    if (!db || !value)
        return false;
    double distance = 0.0;
    // With tilemode on, the view is a viewport table record found by name; with it off, it is the
    // viewport entity that the database names as the paper space viewport.
    if (db->tilemode()) {
        KtDbViewportTableRecord *record = nullptr;
        const KtDbObjectId id = viewAccActiveViewportRecord(db);
        if (id.isNull() || ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            return false;
        distance = record->backClipDistance();
        (void)record->close();
    } else {
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(db->paperSpaceVportId(), viewport, KtDb::kForRead) != Tavo::eOk)
            return false;
        distance = viewport->backClipDistance();
        (void)viewport->close();
    }
    *static_cast<double *>(value) = distance;
    return true;
}

bool ktGetCVPORT(short, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (!view || !value)
        return false;
    viewAccPutShort(value, view->viewNumb());
    return true;
}

// Needs no view of its own: the number is passed on, and its validity is judged by the result of
// the call.
bool ktSetCVPORT(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    return ktedSetCurrentVPortImp(*static_cast<const short *>(value), false) == Tavo::eOk;
}

// Packs four grid switches into a bit sum. Bits 1 and 4 are inverted, so they are set when the
// restriction is off. A grid that is not bound to the limits, adaptive, restricted in subdivision
// and not following gives 1 + 2 + 0 + 0 = 3.
bool ktGetGRIDDISPLAY(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    ViewAccShownObject shown(*view, KtDb::kForRead);
    if (!shown.known())
        return false;
    bool bound, adaptive, restricted, follow;
    if (shown.entity) {
        bound = shown.entity->isGridBoundToLimits();
        adaptive = shown.entity->isGridAdaptive();
        restricted = shown.entity->isGridSubdivisionRestricted();
        follow = shown.entity->isGridFollow();
    } else {
        bound = shown.record->isGridBoundToLimits();
        adaptive = shown.record->isGridAdaptive();
        restricted = shown.record->isGridSubdivisionRestricted();
        follow = shown.record->isGridFollow();
    }
    viewAccPutShort(value,
                    (bound ? 0 : 1) | (adaptive ? 2 : 0) | (restricted ? 0 : 4) | (follow ? 8 : 0));
    return true;
}

// Undoes the getter's packing with the same inversions: 3 means not bound, adaptive, restricted
// and not following. Bits above 8 are ignored.
bool ktSetGRIDDISPLAY(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    const short bits = *static_cast<const short *>(value);
    ViewAccShownObject shown(*view, KtDb::kForWrite);
    // The record's setters are called without a result to check, so this branch succeeds once the
    // record is open.
    if (shown.record) {
        shown.record->setGridBoundToLimits((bits & 1) == 0);
        shown.record->setGridAdaptive((bits & 2) != 0);
        shown.record->setGridSubdivisionRestricted((bits & 4) == 0);
        shown.record->setGridFollow((bits & 8) != 0);
        return true;
    }
    if (!shown.entity)
        return false;
    // A refusal of the entity is the setter's refusal, not a success.
    bool done = shown.entity->setGridBoundToLimits((bits & 1) == 0) == Tavo::eOk;
    // The call stands left of && done on purpose: the other way round, an earlier refusal would
    // skip the remaining switches. As it is, all four are tried and one refusal makes the result
    // false.
    done = shown.entity->setGridAdaptive((bits & 2) != 0) == Tavo::eOk && done;
    done = shown.entity->setGridSubdivisionRestricted((bits & 4) == 0) == Tavo::eOk && done;
    done = shown.entity->setGridFollow((bits & 8) != 0) == Tavo::eOk && done;
    return done;
}

bool ktGetGRIDUNIT(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    ViewAccShownObject shown(*view, KtDb::kForRead);
    if (!shown.known())
        return false;
    auto *coords = static_cast<double *>(value);
    // Writes two doubles, x and y. The entity gives its spacing as a vector and the record as a
    // point, hence the two branches.
    if (shown.entity) {
        const KtGeVector2d spacing = shown.entity->gridIncrement();
        coords[0] = spacing.x;
        coords[1] = spacing.y;
    } else {
        const KtGePoint2d spacing = shown.record->gridIncrements();
        coords[0] = spacing.x;
        coords[1] = spacing.y;
    }
    return true;
}

bool ktSetGRIDUNIT(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    const auto *coords = static_cast<const double *>(value);
    const KtGePoint2d spacing(coords[0], coords[1]);
    // The live view takes the spacing first; the result then tells whether the database object
    // behind the view accepted it as well.
    view->setGridUnit(spacing);
    ViewAccShownObject shown(*view, KtDb::kForWrite);
    if (shown.record) {
        shown.record->setGridIncrements(spacing);
        return true;
    }
    return shown.entity
           && shown.entity->setGridIncrement(KtGeVector2d(spacing.x, spacing.y)) == Tavo::eOk;
}

bool ktGetSCREENSIZE(short, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (!view || !value)
        return false;
    // The size is a pair of dot counts, handed out as a point with z = 0, so the buffer must hold
    // three doubles.
    viewAccPutPoint(value, KtGePoint3d(view->getXDots(), view->getYDots(), 0.0));
    return true;
}

bool ktGetTARGET(short type, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    // The type is checked because three doubles will be written: a caller that asks for another
    // type may have a smaller buffer.
    if (type != RT3DPOINT || !view || !value)
        return false;
    ViewAccShownObject shown(*view, KtDb::kForRead);
    // Asks opened() and not known(): an object that is neither kind of viewport still succeeds,
    // and the target is then the world origin.
    if (!shown.opened())
        return false;
    KtGePoint3d target = KtGePoint3d::kOrigin;
    if (shown.record)
        target = shown.record->target();
    else if (shown.entity)
        target = shown.entity->viewTarget();
    // The stored target is in world coordinates, while the variable is given in the current user
    // coordinates.
    viewAccPutPoint(value, viewport->wcs2ucs(std::as_const(target)));
    return true;
}

bool ktGetUCSFOLLOW(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    // A missing view reads as 0 with success, whereas the setter refuses without a view.
    viewAccPutShort(value, view && view->ucsFollowModeOn() ? 1 : 0);
    return true;
}

bool ktSetUCSFOLLOW(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    const bool on = *static_cast<const short *>(value) != 0;
    view->setUCSFollowMode(on);
    // The id comes from the view's own getDbViewportObjectId and not from its client information,
    // so this uses the constructor that takes an id.
    ViewAccShownObject shown(view->getDbViewportObjectId(), KtDb::kForWrite);
    if (shown.record) {
        shown.record->setUcsFollowMode(on);
        return true;
    }
    if (!shown.entity)
        return false;
    // The entity has separate calls for on and off, while the record takes the state as an
    // argument.
    return (on ? shown.entity->setUcsFollowModeOn() : shown.entity->setUcsFollowModeOff())
           == Tavo::eOk;
}

bool ktGetUCSICON(short, const PvSysvarLink *, void *value)
{
    if (!value)
        return false;
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    // Without a view the getter still succeeds and gives 3.
    viewAccPutShort(value, view ? view->ucsIcon() : 3);
    return true;
}

bool ktSetUCSICON(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    view->setUcsIcon(*static_cast<const short *>(value));
    // Changing the mode is followed by an update of the icon, so the two calls belong together in
    // this order.
    view->updateUcsIcon(0, false);
    return true;
}

bool ktGetUCSORG(short, const PvSysvarLink *, void *value)
{
    return viewAccUcsPart(value, &KtDbDatabase::ucsorg, &KtDbDatabase::pucsorg);
}

bool ktGetUCSVP(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    // Needs active graphics but not a view: with graphics and no active view the answer is 1, and
    // without graphics it is a failure.
    if (!graphics || !value)
        return false;
    viewAccPutShort(value, !view || view->ucsPerVp() ? 1 : 0);
    return true;
}

bool ktSetUCSVP(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = nullptr;
    KtGsView *view = viewAccGraphicsView(graphics);
    if (!view || !value)
        return false;
    view->setUcsPerVp(*static_cast<const short *>(value) != 0);
    return true;
}

bool ktGetUCSXDIR(short, const PvSysvarLink *, void *value)
{
    return viewAccUcsAxis(value, &KtDbDatabase::ucsxdir, &KtDbDatabase::pucsxdir);
}

bool ktGetUCSYDIR(short, const PvSysvarLink *, void *value)
{
    return viewAccUcsAxis(value, &KtDbDatabase::ucsydir, &KtDbDatabase::pucsydir);
}

bool ktGetVIEWCTR(short type, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (type != RT3DPOINT || !view || !value)
        return false;
    ViewAccShownObject shown(*view, KtDb::kForRead);
    // As in ktGetTARGET, an opened object of another class does not fail; the centre then keeps
    // its default value.
    if (!shown.opened())
        return false;
    KtGePoint2d center;
    if (shown.record)
        center = shown.record->centerPoint();
    else if (shown.entity)
        center = shown.entity->viewCenter();
    KtGePoint3d user;
    // The centre is a flat point in display coordinates; the viewport turns it into a point in
    // user coordinates, which is why three doubles are written.
    viewport->dcs2ucsp(center, user);
    viewAccPutPoint(value, user);
    return true;
}

bool ktGetVIEWDIR(short type, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (type != RT3DPOINT || !view || !value)
        return false;
    // The direction is taken from the view itself, so no database object is opened. It is
    // converted as a vector, so the origin of the user coordinate system does not shift it.
    const KtGeVector3d direction = viewport->wcs2ucs(view->viewDirOriginal());
    viewAccPutPoint(value, KtGePoint3d(direction.x, direction.y, direction.z));
    return true;
}

bool ktGetVIEWMODE(short, const PvSysvarLink *, void *value)
{
    TavoViewport *viewport = nullptr;
    KtGsView *view = viewAccDocumentView(viewport);
    if (!view || !value)
        return false;
    // The flags add up: a perspective view with back clipping alone gives 1 + 4 = 5, and front
    // clipping at the eye would add 16.
    viewAccPutShort(value, (view->isPerspective() ? 1 : 0) | (view->isFrontClipped() ? 2 : 0)
                                   | (view->isBackClipped() ? 4 : 0)
                                   | (view->ucsFollowModeOn() ? 8 : 0)
                                   | (view->frontClipAtEye() ? 16 : 0));
    return true;
}

bool ktGetVIEWSIZE(short, const PvSysvarLink *, void *value)
{
    // fieldHeight is passed as a member pointer; the shared reader does the view and buffer
    // checks.
    return viewAccViewReal(value, &KtGsView::fieldHeight);
}

bool ktGetVIEWTWIST(short, const PvSysvarLink *, void *value)
{
    return viewAccViewReal(value, &KtGsView::viewTwist);
}

bool ktGetVSMAX(short, const PvSysvarLink *, void *value)
{
    return viewAccVirtualCorner(value, true);
}

bool ktGetVSMIN(short, const PvSysvarLink *, void *value)
{
    return viewAccVirtualCorner(value, false);
}

bool ktGetWORLDUCS(short, const PvSysvarLink *, void *value)
{
    TavoGraphics *graphics = GetActiveGraphics();
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    if (!viewport || !value)
        return false;
    // The axes start as zero vectors, which equal no unit axis, so axes that getUCS left unset
    // would not be mistaken for the world system.
    KtGePoint3d origin(0.0, 0.0, 0.0);
    KtGeVector3d xAxis(0.0, 0.0, 0.0);
    KtGeVector3d yAxis(0.0, 0.0, 0.0);
    KtGeVector3d zAxis(0.0, 0.0, 0.0);
    viewport->getUCS(origin, xAxis, yAxis, zAxis);
    // A small tolerance absorbs rounding: an origin off by 1e-12 still counts as the world origin,
    // one off by 1e-9 does not.
    const bool atOrigin = std::fabs(origin.x) <= 1e-10 && std::fabs(origin.y) <= 1e-10
                          && std::fabs(origin.z) <= 1e-10;
    // The z axis is not compared: with perpendicular axes of a right-handed system, x and y
    // already fix it.
    const bool world = atOrigin && xAxis.isEqualTo(KtGeVector3d::kXAxis)
                       && yAxis.isEqualTo(KtGeVector3d::kYAxis);
    viewAccPutShort(value, world ? 1 : 0);
    return true;
}
