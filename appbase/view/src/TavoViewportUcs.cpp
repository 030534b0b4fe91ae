// The UCS of a viewport: where it comes from (the drawing's current UCS, or the one stored with
// the database viewport or viewport record shown), the temporary shallow UCS, the geometry
// derived from it, the elevation and the snap angle.

#include "KtDbDatabase.h"
#include "KtDbObject.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeContext.h"
#include "KtGsView.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <cmath>
#include <limits>

namespace {

// Keeps the viewport's UCS as cached state that is refreshed on demand. Getters first go through
// refreshUcsIfOutOfDate or updateUCS, which fetches origin and axes from the drawing or from the
// viewport object and then rebuilds the plane, normal and angle derived from them. A shallow UCS
// replaces the cached axes without touching the database and stays until a drawing or viewport UCS
// is fetched successfully. Elevation is read from and written to the database, and the snap angle
// lives in the graphics view, so neither is part of the cache.
constexpr double kUcsTwoPi = 6.28318530717958647692;
// Elevations within this distance of zero count as flat, and the UCS plane is then handed out
// without a shift.
constexpr double kUcsFlatElevation = 1e-10;

// angle reduced into [0, 2 pi). The whole number of turns is truncated toward zero; an angle so
// large that a turn no longer changes it is taken as 0.
double ucsReduceAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    double turns = angle / kUcsTwoPi;
    // Above a certain size neighbouring doubles lie more than one turn apart, so the fraction of a
    // turn is lost and no meaningful angle remains.
    if (turns - 1.0 == turns)
        return 0.0;
    // The cast is undefined outside the 32-bit range, so larger values take ceil or floor, which
    // drop the fraction toward zero in the same way. For -2.75 turns the whole part is -2 and
    // -0.75 remains.
    const double whole = (turns >= std::numeric_limits<std::int32_t>::min()
                          && turns <= std::numeric_limits<std::int32_t>::max())
                                 ? static_cast<double>(static_cast<std::int32_t>(turns))
                                 : (turns < 0.0 ? std::ceil(turns) : std::floor(turns));
    turns -= whole;
    double reduced = turns * kUcsTwoPi;
    // Truncation toward zero leaves negative angles negative. An angle of -pi/2 gives -0.25 turns
    // and -1.5708 here, which becomes 4.7124.
    if (reduced < 0.0)
        reduced += kUcsTwoPi;
    // A tiny negative angle such as -1e-20 rounds to exactly 2 pi when the turn is added; this
    // step brings it back to 0 and keeps the upper bound exclusive.
    if (reduced >= kUcsTwoPi)
        reduced -= kUcsTwoPi;
    return reduced;
}

// Opens id for read; null when it does not open.
KtDbObject *ucsOpenForRead(const KtDbObjectId &id, Tavo::ErrorStatus &status)
{
    KtDbObject *object = nullptr;
    status = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (status == Tavo::eOk && !object)
        status = Tavo::eNullPtr;
    return status == Tavo::eOk ? object : nullptr;
}

} // namespace

// Brings the cached UCS up to date from the source named by usage. If the fetch fails, the
// out-of-date and shallow flags keep their values, so a later call tries again.
Tavo::ErrorStatus TavoViewport::updateUCS(eUcsUsage usage, bool force) const
{
    int use = static_cast<int>(usage);
    if (use == kUcsOfViewportAlso)
        use = kUcsOfViewport;
    if (use == kUcsKeepShallow) {
        // With a shallow UCS set there is nothing to fetch: the axes in the members are the wanted
        // ones. The derived geometry is rebuilt just on force, which shallowSetUCS uses after
        // replacing the axes.
        if (m_shallow) {
            m_ucsOutOfDate = false;
            if (force)
                rebuildUcsGeometry();
            return Tavo::eOk;
        }
        // Without a shallow UCS there is nothing to keep, so the request becomes an ordinary one
        // for the viewport's UCS.
        use = kUcsOfViewport;
    }
    if (use != kUcsOfDrawing && use != kUcsOfViewport)
        return Tavo::eInvalidInput;
    // A shallow UCS prevents this early return, because asking for the drawing or viewport UCS
    // must replace it even when the cache is marked current.
    if (!m_ucsOutOfDate && !m_shallow && !force)
        return Tavo::eOk;
    const Tavo::ErrorStatus status = use == kUcsOfDrawing ? fetchDrawingUcs() : fetchViewportUcs();
    if (status != Tavo::eOk)
        return status;
    m_ucsOutOfDate = false;
    m_shallow = false;
    // Matrices cached for the previous axes no longer fit, so they are dropped before the geometry
    // is rebuilt.
    dropUcsMatrices();
    rebuildUcsGeometry();
    return Tavo::eOk;
}

// Derives plane, normal, plan-view flag and ACS axes from origin, X axis and Y axis. It must run
// after these three change, or the getters would mix old and new geometry.
void TavoViewport::rebuildUcsGeometry() const
{
    m_ucsPlane.set(m_ucsOrigin, m_ucsXAxis, m_ucsYAxis);
    // The normal is taken from the plane and thus follows from the X and Y axes.
    m_ucsNormal = m_ucsPlane.normal();
    // Without a graphics view there is no direction to compare, and the plan-view flag keeps its
    // last value.
    if (m_pGsView)
        m_planView = m_pGsView->viewDir().isParallelTo(m_ucsNormal, KtGeContext::gTol);
    m_acsXAxis = m_ucsNormal.perpVector();
    m_acsXAxis.normalize(KtGeContext::gTol);
    // Normal cross X gives the third axis of a right-handed system: normal (0,0,1) and X (1,0,0)
    // give Y (0,1,0).
    m_acsYAxis = m_ucsNormal.crossProduct(m_acsXAxis);
    m_acsYAxis.normalize(KtGeContext::gTol);
    // The angle between the UCS and ACS X axes is measured about the UCS normal and reduced to
    // less than a full turn.
    m_ucs2AcsAngle = ucsReduceAngle(m_ucsXAxis.angleTo(m_acsXAxis, m_ucsNormal));
}

// Marks the axes as not coming from a UCS record and sets the info back to world, so that getUCS
// builds its answer from the axes instead of a stale record.
void TavoViewport::resetUcsRecord() const
{
    m_ucsFromRecord = false;
    m_ucsInfo = KtDbUCSInfo();
    m_ucsInfo.worldToMe();
}

// Takes the UCS from the record the database names, or else from the origin and directions kept in
// the database. The members are filled but the derived geometry is left to updateUCS.
Tavo::ErrorStatus TavoViewport::fetchDrawingUcs() const
{
    if (!m_pGraphics)
        return Tavo::eNullPtr;
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    // Paper space and model space have separate UCS values in the database. Without a view the
    // model space ones are used.
    const bool paper = m_pGsView && m_pGsView->viewingSpace() != 0;
    const KtDbObjectId base = paper ? db->pucsBase() : db->ucsBase();
    // A record that cannot be applied is no error; the database's own origin and directions take
    // its place.
    if (!base.isNull() && m_ucsInfo.applyUcsId(base) == Tavo::eOk) {
        m_ucsFromRecord = true;
        m_ucsOrigin = m_ucsInfo.m_origin;
        m_ucsXAxis = m_ucsInfo.m_xAxis;
        m_ucsYAxis = m_ucsInfo.m_yAxis;
        return Tavo::eOk;
    }
    resetUcsRecord();
    m_ucsOrigin = paper ? db->pucsorg() : db->ucsorg();
    m_ucsXAxis = paper ? db->pucsxdir() : db->ucsxdir();
    m_ucsYAxis = paper ? db->pucsydir() : db->ucsydir();
    return Tavo::eOk;
}

// Reads the UCS stored with the database object the view shows. The cached origin and axes are
// assigned after the object has been opened and its class recognized, so an error return leaves
// them as they were.
Tavo::ErrorStatus TavoViewport::fetchViewportUcs() const
{
    if (!m_pGsView)
        return Tavo::eNullPtr;
    const KtDbObjectId id = m_pGsView->getDbViewportObjectId();
    if (id.isNull())
        return Tavo::eNullObjectId;
    Tavo::ErrorStatus status = Tavo::eOk;
    KtDbObject *object = ucsOpenForRead(id, status);
    if (!object)
        return status;
    KtDbObjectId name;
    KtGePoint3d origin;
    // World axes as starting values keep the vectors defined, since the result of getUcs is not
    // checked.
    KtGeVector3d xAxis = KtGeVector3d::kXAxis, yAxis = KtGeVector3d::kYAxis;
    if (const KtDbViewport *viewport = KtDbViewport::cast(object)) {
        name = viewport->ucsName();
        (void)viewport->getUcs(origin, xAxis, yAxis);
    } else if (const KtDbViewportTableRecord *record = KtDbViewportTableRecord::cast(object)) {
        name = record->ucsName();
        (void)record->getUcs(origin, xAxis, yAxis);
    } else {
        // The object is open at this point and has to be closed on this exit too, or it would stay
        // open for read.
        object->close();
        return Tavo::eNotThatKindOfClass;
    }
    // A named UCS record takes precedence over the axes read from the object, which serve when
    // there is no name or the record cannot be applied.
    if (!name.isNull() && m_ucsInfo.applyUcsId(name) == Tavo::eOk) {
        m_ucsFromRecord = true;
        m_ucsOrigin = m_ucsInfo.m_origin;
        m_ucsXAxis = m_ucsInfo.m_xAxis;
        m_ucsYAxis = m_ucsInfo.m_yAxis;
    } else {
        resetUcsRecord();
        m_ucsOrigin = origin;
        m_ucsXAxis = xAxis;
        m_ucsYAxis = yAxis;
    }
    object->close();
    dropUcsMatrices();
    return Tavo::eOk;
}

// Replaces the cached UCS without writing to the database. The viewport's own UCS returns with a
// later updateUCS for the drawing or the viewport.
Tavo::ErrorStatus TavoViewport::shallowSetUCS(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                              const KtGeVector3d &yAxis, const KtGeVector3d &zAxis)
{
    m_ucsOrigin = origin;
    m_ucsXAxis = xAxis;
    m_ucsYAxis = yAxis;
    m_ucsNormal = zAxis;
    // Must be set before updateUCS is called; otherwise that call would fetch the viewport's UCS
    // and overwrite the axes just stored.
    m_shallow = true;
    dropUcsMatrices();
    return updateUCS(kUcsKeepShallow, true);
}

// The info supplies no Z axis here, so it is computed as X cross Y: (1,0,0) and (0,1,0) give
// (0,0,1).
Tavo::ErrorStatus TavoViewport::shallowSetUCS(const KtDbUCSInfo &info)
{
    return shallowSetUCS(info.m_origin, info.m_xAxis, info.m_yAxis,
                         info.m_xAxis.crossProduct(info.m_yAxis));
}

bool TavoViewport::isUCSShallowing() const
{
    return m_shallow;
}

// Asks to keep a shallow UCS, so a getter called while one is set does not replace it with the
// stored UCS.
Tavo::ErrorStatus TavoViewport::refreshUcsIfOutOfDate() const
{
    return m_ucsOutOfDate ? updateUCS(kUcsKeepShallow, false) : Tavo::eOk;
}

// The output arguments are written after a successful refresh; on failure the caller's values stay
// as they were.
Tavo::ErrorStatus TavoViewport::getUCS(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                       KtGeVector3d &yAxis, KtGeVector3d &zAxis) const
{
    const Tavo::ErrorStatus status = refreshUcsIfOutOfDate();
    if (status != Tavo::eOk)
        return status;
    origin = m_ucsOrigin;
    xAxis = m_ucsXAxis;
    yAxis = m_ucsYAxis;
    zAxis = m_ucsNormal;
    return Tavo::eOk;
}

Tavo::ErrorStatus TavoViewport::getUCS(KtDbUCSInfo &info) const
{
    const Tavo::ErrorStatus status = refreshUcsIfOutOfDate();
    if (status != Tavo::eOk)
        return status;
    // A UCS from a record is returned with the record's full info; otherwise the info is built
    // from the cached axes.
    if (m_ucsFromRecord)
        info = m_ucsInfo;
    else
        (void)info.applyUcs(m_ucsOrigin, m_ucsXAxis, m_ucsYAxis);
    return Tavo::eOk;
}

// The refresh status is dropped here and in the axis getters below, so after a failed refresh they
// return the last cached values. Callers that must notice a failure use getUCS.
KtGePoint3d TavoViewport::ucsOrg() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsOrigin;
}

KtGeVector3d TavoViewport::ucsXAxis() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsXAxis;
}

KtGeVector3d TavoViewport::ucsYAxis() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsYAxis;
}

KtGeVector3d TavoViewport::ucsZAxis() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsNormal;
}

KtGeVector3d TavoViewport::normalOfUCSPlane() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsNormal;
}

// A shallow UCS has elevation 0, because the database elevation belongs to the UCS it temporarily
// replaces.
double TavoViewport::elevation() const
{
    if (m_shallow || !m_pGraphics)
        return 0.0;
    const KtDbDatabase *db = database();
    return db ? db->elevation() : 0.0;
}

void TavoViewport::setElevation(double elevation)
{
    if (!m_pGraphics)
        return;
    if (KtDbDatabase *db = database())
        (void)db->setElevation(elevation);
}

// Measures the elevation from the world origin along the UCS normal. With UCS origin (0,0,5),
// normal (0,0,1) and elevation 2 the result is 7. If the UCS cannot be refreshed, the plain
// elevation is returned.
double TavoViewport::arbitraryElevation() const
{
    const Tavo::ErrorStatus status = updateUCS(kUcsKeepShallow, false);
    const double plain = elevation();
    if (status != Tavo::eOk)
        return plain;
    return plain + m_ucsNormal.dotProduct(m_ucsOrigin.asVector());
}

void TavoViewport::setArbitraryElevation(double elevation)
{
    const Tavo::ErrorStatus status = updateUCS(kUcsKeepShallow, false);
    if (status != Tavo::eOk) {
        setElevation(elevation);
        return;
    }
    // Reverses the sum in arbitraryElevation: for a UCS origin 5 along the normal, a requested 7
    // is stored as 2.
    setElevation(elevation - m_ucsNormal.dotProduct(m_ucsOrigin.asVector()));
}

void TavoViewport::setSnapAngle(double angle)
{
    if (m_pGsView)
        m_pGsView->setSnapAngle(angle);
}

// The angle is held by the graphics view alone; without one, setSnapAngle does nothing and 0 is
// returned.
double TavoViewport::snapAngle() const
{
    return m_pGsView ? m_pGsView->snapAngle() : 0.0;
}

// Returns a reference to the cached plane, which changes with the next rebuild. Copy it to keep
// the present one.
const KtGePlane &TavoViewport::ucsXYPlane() const
{
    (void)refreshUcsIfOutOfDate();
    return m_ucsPlane;
}

void TavoViewport::ucsXYPlaneWithElevation(KtGePlane &plane) const
{
    const double e = elevation();
    (void)refreshUcsIfOutOfDate();
    if (e >= -kUcsFlatElevation && e <= kUcsFlatElevation) {
        plane = m_ucsPlane;
        return;
    }
    KtGePoint3d origin;
    KtGeVector3d uAxis, vAxis;
    m_ucsPlane.get(origin, uAxis, vAxis);
    KtGeVector3d unitNormal = m_ucsPlane.normal();
    // Normalizing makes the shift equal to the elevation in length, whatever the length of the
    // normal.
    unitNormal.normalize(KtGeContext::gTol);
    // The axes are kept and the origin alone moves: origin (1,2,0), normal (0,0,1) and elevation 3
    // give (1,2,3).
    plane.set(origin + unitNormal * e, uAxis, vAxis);
}
