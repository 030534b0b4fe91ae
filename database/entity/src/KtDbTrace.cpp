// The trace: facade, data, filing, drawing and editing. The 2D solid's implementation derives
// from the trace's.

#include "KtDbTrace.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbPointSetPlane.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTraceImp.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewport.h"
#include "KtGiViewportDraw.h"
#include "KtGiViewportGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {
// Registered as the trace's creation function by the macro below, which therefore has to come
// after it.
KtRxObject *makeKtDbTrace()
{
    return new KtDbTrace;
}

const GUID kTraceClassId = {
        0xD8DF2B00, 0x20D2, 0x46D4, {0xB1, 0x04, 0x37, 0x2A, 0xE8, 0x4D, 0xFD, 0xAC}};

/// Where the segments a-b and c-d cross, when they do.
bool traceSegmentsCross(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint3d &c,
                        const KtGePoint3d &d, KtGePoint3d &crossing)
{
    // Zero-length sides are turned away here, so callers may pass collapsed corners; crossing is
    // then not written.
    if (a.isEqualTo(b) || c.isEqualTo(d))
        return false;
    return KtGeLineSeg3d(a, b).intersectWith(KtGeLineSeg3d(c, d), crossing);
}
} // namespace

// Trace and solid are siblings at this level, both registered under AcDbEntity; what they share
// sits in the implementation classes.
KTRX_DEFINE_CLASS(KtDbTrace, KtDbEntity, L"AcDbTrace", L"AcDbEntity", 19, 0, 0, makeKtDbTrace,
                  L"TRACE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_TRACE_IMP                                                                               \
    static_cast<KtDbTraceImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbTrace *>(this)))

KtDbTrace::KtDbTrace() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The facade holds no corner data itself: it attaches the implementation here and the methods
    // below reach it through PV_TRACE_IMP.
    KtDbSystemInternals::setImpObject(this, new KtDbTraceImp(this));
}

// The points are stored in the given order, and the outline visits them as 0, 1, 3, 2. A closed
// shape without a crossing therefore needs point 3 opposite point 0.
KtDbTrace::KtDbTrace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
                     const KtGePoint3d &pt3)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTraceImp(this, pt0, pt1, pt2, pt3));
}

// Ignores its argument and attaches no implementation, so the caller must set one before the
// facade is used.
KtDbTrace::KtDbTrace(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbTrace::~KtDbTrace() = default;

Tavo::ErrorStatus KtDbTrace::getClassID(GUID *classId) const
{
    return PV_TRACE_IMP->getClassID(classId);
}

bool KtDbTrace::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_TRACE_IMP->worldDraw(worldDraw);
}

void KtDbTrace::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_TRACE_IMP->viewportDraw(viewportDraw);
}

// Answered without looking at the corners; getPlane likewise reports a plane even if the corners
// do not all lie in it.
bool KtDbTrace::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbTrace::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return PV_TRACE_IMP->getPlane(plane, planarity);
}

// Fills the point array alone; the two integer arrays are not touched.
Tavo::ErrorStatus KtDbTrace::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_TRACE_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbTrace::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return PV_TRACE_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus
KtDbTrace::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_TRACE_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
}

Tavo::ErrorStatus KtDbTrace::transformBy(const KtGeMatrix3d &xform)
{
    return PV_TRACE_IMP->transformBy(xform);
}

void KtDbTrace::list() const
{
    PV_TRACE_IMP->list();
}

Tavo::ErrorStatus KtDbTrace::getPointAt(unsigned short index, KtGePoint3d &point) const
{
    return PV_TRACE_IMP->getPointAt(index, point);
}

Tavo::ErrorStatus KtDbTrace::setPointAt(unsigned short index, const KtGePoint3d &point)
{
    return PV_TRACE_IMP->setPointAt(index, point);
}

double KtDbTrace::thickness() const
{
    return PV_TRACE_IMP->thickness();
}

Tavo::ErrorStatus KtDbTrace::setThickness(double thickness)
{
    return PV_TRACE_IMP->setThickness(thickness);
}

KtGeVector3d KtDbTrace::normal() const
{
    return PV_TRACE_IMP->getNormalVector();
}

// The corners stay where they are in world coordinates, so a new normal turns the extrusion and
// the reported plane, not the outline.
Tavo::ErrorStatus KtDbTrace::setNormal(const KtGeVector3d &normal)
{
    (void)PV_TRACE_IMP->assertWriteEnabled(true, true);
    PV_TRACE_IMP->setNormalVector(normal);
    return Tavo::eOk;
}

#undef PV_TRACE_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbTraceImp::KtDbTraceImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

// The corners are taken as world points and are neither projected into one plane nor checked for
// duplicates.
KtDbTraceImp::KtDbTraceImp(KtDbObject *facade, const KtGePoint3d &pt0, const KtGePoint3d &pt1,
                           const KtGePoint3d &pt2, const KtGePoint3d &pt3)
    : KtDbEntityImp(facade), m_corners{pt0, pt1, pt2, pt3}
{}

KtDbTraceImp::~KtDbTraceImp() = default;

// Valid indices are 0 to 3; for a larger one point is left unchanged.
Tavo::ErrorStatus KtDbTraceImp::getPointAt(unsigned short index, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (index > 3)
        return Tavo::eInvalidIndex;
    point = m_corners[index];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::setPointAt(unsigned short index, const KtGePoint3d &point)
{
    // The index is checked before the object is opened for write, so a bad one has no effect at
    // all.
    if (index > 3)
        return Tavo::eInvalidIndex;
    (void)assertWriteEnabled(true, true);
    m_corners[index] = point;
    return Tavo::eOk;
}

// The value is signed: a negative thickness raises the outline against the normal. Magnitudes up
// to 1e-10 are treated as flat by the drawing, grip and snap code.
Tavo::ErrorStatus KtDbTraceImp::setThickness(double thickness)
{
    (void)assertWriteEnabled(true, true);
    setEDThickness(thickness);
    return Tavo::eOk;
}

// Turns corners just read in the entity's own plane coordinates into world ones, in place. The
// normal must already be set, and it must run once per read, since a second call would rotate the
// corners again. With the Z axis as normal there is nothing to do.
void KtDbTraceImp::toWcsPoints()
{
    const KtGeVector3d n = getNormalVector();
    if (n.isEqualTo(KtGeVector3d::kZAxis))
        return;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(n);
    for (KtGePoint3d &corner : m_corners)
        corner.transformBy(toWorld);
}

// The inverse of toWcsPoints for one corner, used when writing. It returns a new point and leaves
// the stored corner in world coordinates.
KtGePoint3d KtDbTraceImp::ocsPoints(unsigned short index) const
{
    // An index past the end is clamped, so 7 gives corner 3 rather than reading outside the array.
    const KtGePoint3d &corner = m_corners[std::min<unsigned short>(index, 3)];
    const KtGeVector3d n = getNormalVector();
    if (n.isEqualTo(KtGeVector3d::kZAxis))
        return corner;
    return KtGeMatrix3d::worldToPlane(n) * corner;
}

// The top corner above a base corner: (1,2,0) with normal (0,0,1) and thickness 5 gives (1,2,5).
// The index is not checked, so callers must pass 0 to 3.
KtGePoint3d KtDbTraceImp::raised(int index) const
{
    return m_corners[index] + getNormalVector() * getEDThickness();
}

Tavo::ErrorStatus KtDbTraceImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted and simply receives nothing; the call still succeeds.
    if (classId)
        *classId = kTraceClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    // The plane goes through corner 0 with the stored normal; the other three corners have no
    // influence on it.
    plane.set(m_corners[0], getNormalVector());
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTraceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The fields are read by position, so the base part has to be consumed first, and the reads
    // below must keep the order in which dwgOutFields writes: thickness, elevation, four 2D
    // points, extrusion.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    double thickness = 0.0;
    (void)PvDbDwgFilerHelper::readThickness(filer, thickness);
    setEDThickness(thickness);
    double elevation = 0.0;
    (void)filer->readDouble(&elevation);
    for (KtGePoint3d &corner : m_corners) {
        KtGePoint2d flat;
        (void)filer->readPoint2d(&flat);
        // One elevation serves all four corners; these are still plane coordinates until
        // toWcsPoints runs at the end.
        corner.set(flat.x, flat.y, elevation);
    }
    KtGeVector3d normal(0.0, 0.0, 0.0);
    (void)PvDbDwgFilerHelper::readExtrusion(filer, normal);
    // A normal along the Z axis is snapped to exact unit length, so (0,0,0.999) becomes (0,0,1)
    // and (0,0,-0.5) becomes (0,0,-1). The first then takes the shortcut in toWcsPoints.
    if (normal.x == 0.0 && normal.y == 0.0)
        normal.z = normal.z > 0.0 ? 1.0 : -1.0;
    // Has to precede toWcsPoints, which takes its rotation from the stored normal.
    setNormalVector(normal);
    toWcsPoints();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)PvDbDwgFilerHelper::writeThickness(filer, getEDThickness());
    (void)filer->writeDouble(ocsPoints(0).z);
    // Only x and y are written per corner, after the elevation taken from corner 0. A corner lying
    // off that plane is therefore read back at corner 0's height.
    for (unsigned short i = 0; i < 4; ++i) {
        const KtGePoint3d p = ocsPoints(i);
        (void)filer->writePoint2d(KtGePoint2d(p.x, p.y));
    }
    (void)PvDbDwgFilerHelper::writeExtrusion(filer, getNormalVector());
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTraceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    // Without the AcDbTrace section marker there are no trace fields to read, and the filer's own
    // status tells the caller whether that was an error.
    if (es != Tavo::eOk || !filer->atSubclassData(L"AcDbTrace"))
        return filer->filerStatus();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_corners[0].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
        case 12:
        case 13:
            // The z of these three points is dropped in favour of corner 0's, keeping the outline
            // in one plane. Group 10 must come first for this: after 10 = (0,0,5), a group 11 of
            // (1,0,9) is stored as (1,0,5).
            m_corners[rb.restype - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                           m_corners[0].z);
            break;
        case 39:
            setEDThickness(rb.resval.rreal);
            break;
        case 210: {
            const KtGeVector3d read(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // A zero vector cannot be normalized, so it falls back to the Z axis; (0,0,2) is
            // stored as (0,0,1).
            setNormalVector(read.isZeroLength() ? KtGeVector3d::kZAxis : read.normal());
            break;
        }
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // The conversion waits for the end of the loop because the normal, group 210, is written after
    // the points and the corners cannot be turned without it.
    toWcsPoints();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A bag filer gets every group regardless of value; otherwise a zero thickness and a Z axis
    // normal are left out, which the reader makes up for by not touching those fields.
    const bool all = filer->filerType() == KtDb::kBagFiler || filer->includesDefaultValues();
    (void)filer->writeString(100, L"AcDbTrace");
    // Corners 0 to 3 become groups 10 to 13, in the plane coordinates that dxfInFields expects.
    for (unsigned short i = 0; i < 4; ++i)
        (void)filer->writePoint3d(static_cast<short>(10 + i), ocsPoints(i));
    const double thickness = getEDThickness();
    if (all || thickness != 0.0)
        (void)filer->writeDouble(39, thickness);
    const KtGeVector3d normal = getNormalVector();
    if (all || !normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, normal, 16);
    return Tavo::eOk;
}

// The older format has no section marker, so trace groups and general entity groups come mixed in
// one loop, and whatever is not recognized here goes to dxfReadData. Normal and elevation are
// collected first and applied after the loop, since they affect all corners.
Tavo::ErrorStatus KtDbTraceImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The input filers hand points over whole (x, y and z); single coordinates may still follow.
    KtGeVector3d normal(0.0, 0.0, 0.0);
    double elevation = 0.0;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        if (code >= 10 && code <= 13) {
            // The last digit of the code selects the corner: group 12 sets corner 2 as a whole,
            // and a later 22 or 32 replaces just its y or z.
            m_corners[code - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        } else if (code >= 20 && code <= 23) {
            m_corners[code - 20].y = rb.resval.rreal;
        } else if (code >= 30 && code <= 33) {
            m_corners[code - 30].z = rb.resval.rreal;
        } else if (code == 38) {
            elevation = rb.resval.rreal;
        } else if (code == 39) {
            setEDThickness(rb.resval.rreal);
        } else if (code == 210) {
            normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        } else if (code == 220) {
            normal.y = rb.resval.rreal;
        } else if (code == 230) {
            normal.z = rb.resval.rreal;
        } else {
            (void)dxfReadData(filer, rb.restype, rb);
        }
    }
    if (!normal.isZeroLength()) {
        KtDbFilerController *controller = filer->controller();
        // checkNormal receives the audit information when the filer has a controller, and null
        // when it has none.
        setNormalVector(
                checkNormal(normal, controller ? controller->getAuditInfo() : nullptr, objectId()));
    }
    // A nonzero group 38 overrides the z of every corner, whatever the points brought; zero leaves
    // the z values as read. This must happen before toWcsPoints, because the elevation is measured
    // along the normal.
    if (elevation != 0.0) {
        for (KtGePoint3d &corner : m_corners)
            corner.z = elevation;
    }
    toWcsPoints();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const bool defaults = filer->includesDefaultValues();
    const double thickness = getEDThickness();
    if (thickness != 0.0 || defaults)
        (void)filer->writeDouble(39, thickness);
    // Preset to the current version, so the newer layout is chosen if the filer does not fill it
    // in.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    // Up to version 11 the points go out as x and y, with corner 0's z as the common elevation.
    // They are the stored world coordinates, not ocsPoints, and no normal is written in this
    // branch.
    if (version <= 11) {
        if (m_corners[0].z != 0.0 || defaults)
            (void)filer->writeDouble(38, m_corners[0].z);
        for (int i = 0; i < 4; ++i)
            (void)filer->writePoint2d(static_cast<short>(10 + i),
                                      KtGePoint2d(m_corners[i].x, m_corners[i].y));
        return filer->filerStatus();
    }
    // Later versions carry whole points, so they are written in plane coordinates together with
    // the normal needed to turn them back.
    for (unsigned short i = 0; i < 4; ++i)
        (void)filer->writePoint3d(static_cast<short>(10 + i), ocsPoints(i));
    const KtGeVector3d normal = getNormalVector();
    if (defaults || !normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, normal, 16);
    return filer->filerStatus();
}

// ---- Drawing --------------------------------------------------------------------------------

void KtDbTraceImp::reportExtents(KtGiWorldDraw *worldDraw) const
{
    KtDbExtents box;
    // The raised corners are added only when the thickness counts, so that a flat trace reports a
    // flat box. With thickness 3 along Z, corners at z 0 give a box from 0 to 3.
    const bool thick = std::fabs(getEDThickness()) > 1e-10;
    for (int i = 0; i < 4; ++i) {
        box.addPoint(m_corners[i]);
        if (thick)
            box.addPoint(raised(i));
    }
    const KtGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    worldDraw->geometry().setExtents(corners);
}

KtDbDatabase *KtDbTraceImp::drawDatabase(KtGiWorldDraw *worldDraw) const
{
    // The entity's own database comes first; the context's serves an entity that is drawn without
    // being in one. The result can be null, and the callers test for it.
    if (KtDbDatabase *db = database())
        return db;
    return worldDraw->context() ? worldDraw->context()->database() : nullptr;
}

bool KtDbTraceImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    if (worldDraw->regenType() == kKtGiForExtents) {
        reportExtents(worldDraw);
        return true;
    }
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    // Filled is the default that remains when no database can be asked for its fill mode.
    KtGiFillType fill = kKtGiFillAlways;
    if (KtDbDatabase *db = drawDatabase(worldDraw)) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
            traits.setLineType(symbols->linetypeContinuousId(db));
        fill = db->fillmode() ? kKtGiFillAlways : kKtGiFillNever;
    }
    traits.setSelectionMarker(-1);
    traits.setFillType(fill);

    KtGiWorldGeometry &geometry = worldDraw->geometry();
    const KtGePoint3d *p = m_corners;
    if (std::fabs(getEDThickness()) > 1e-10) {
        // The vertices stay in stored corner order, the raised ones four places higher; it is the
        // face list that puts them into outline order.
        KtGePoint3d vertices[8];
        for (int i = 0; i < 4; ++i) {
            vertices[i] = p[i];
            vertices[4 + i] = raised(i);
        }
        // Six faces of a count and four indices each, 30 entries: bottom 0-1-3-2, top 4-5-7-6 and
        // one wall per outline side. No crossing is looked for when the trace has thickness.
        static const int faces[30] = {4, 0, 1, 3, 2, 4, 0, 1, 5, 4, 4, 4, 5, 7, 6,
                                      4, 2, 3, 7, 6, 4, 0, 4, 6, 2, 4, 1, 5, 7, 3};
        (void)geometry.shell(8, vertices, 30, faces, nullptr, nullptr, nullptr, nullptr, true);
        return true;
    }

    KtGePoint3d x;
    // Corner 0 against corner 3 is left out on purpose of this list: that pair marks the triangle
    // and is tested separately below.
    const bool coincident = p[0].isEqualTo(p[1]) || p[0].isEqualTo(p[2]) || p[1].isEqualTo(p[2])
                            || p[1].isEqualTo(p[3]) || p[2].isEqualTo(p[3]);
    if (worldDraw->regenType() == kKtGiStandardDisplay) {
        // With corner 3 on corner 0 the outline is the triangle 0, 1, 2, which are the first three
        // points of the array as they stand.
        if (p[0].isEqualTo(p[3])) {
            (void)geometry.polygon(3, p);
        } else if (coincident) {
            // With a collapsed side the outline is drawn whole; testing it for a crossing would
            // find the shared point.
            const KtGePoint3d outline[4] = {p[0], p[1], p[3], p[2]};
            (void)geometry.polygon(4, outline);
        } else if (traceSegmentsCross(p[0], p[2], p[1], p[3], x)) {
            // Corners (0,0), (2,0), (2,2), (0,2) come here: sides 0-2 and 1-3 meet at (1,1), so
            // the triangles are 0-1-x and x-2-3.
            const KtGePoint3d first[3] = {p[0], p[1], x};
            const KtGePoint3d second[3] = {x, p[2], p[3]};
            (void)geometry.polygon(3, first);
            (void)geometry.polygon(3, second);
        } else if (traceSegmentsCross(p[0], p[1], p[2], p[3], x)) {
            // In the other bow tie sides 0-1 and 2-3 cross, which leaves sides 0-2 and 1-3 as the
            // bases of the two triangles.
            const KtGePoint3d first[3] = {p[0], p[2], x};
            const KtGePoint3d second[3] = {p[1], p[3], x};
            (void)geometry.polygon(3, first);
            (void)geometry.polygon(3, second);
        } else {
            const KtGePoint3d outline[4] = {p[0], p[1], p[3], p[2]};
            (void)geometry.polygon(4, outline);
        }
        return true;
    }

    const KtGePoint3d corners[4] = {p[0], p[1], p[2], p[3]};
    if (coincident) {
        static const int faces[5] = {4, 0, 1, 3, 2};
        (void)geometry.shell(4, corners, 5, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else if (p[0].isEqualTo(p[3])) {
        // Corner 3 repeats corner 0 here, so ending the face on index 3 merely closes the triangle
        // 0-1-2.
        static const int faces[5] = {4, 0, 1, 2, 3};
        (void)geometry.shell(4, corners, 5, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else if (traceSegmentsCross(p[0], p[2], p[1], p[3], x)) {
        // The crossing point is appended as vertex 4, so both triangles share one vertex instead
        // of carrying a copy each.
        const KtGePoint3d vertices[5] = {p[0], p[1], p[2], p[3], x};
        static const int faces[8] = {3, 0, 1, 4, 3, 4, 2, 3};
        (void)geometry.shell(5, vertices, 8, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else if (traceSegmentsCross(p[0], p[1], p[2], p[3], x)) {
        const KtGePoint3d vertices[5] = {p[0], p[1], p[2], p[3], x};
        static const int faces[8] = {3, 0, 2, 4, 3, 1, 3, 4};
        (void)geometry.shell(5, vertices, 8, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else {
        static const int faces[5] = {4, 0, 1, 3, 2};
        (void)geometry.shell(4, corners, 5, faces, nullptr, nullptr, nullptr, nullptr, true);
    }
    return true;
}

// ---- Editing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTraceImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    // Grips 0 to 3 are the base corners and 4 to 7 the raised ones. moveGripPointsAt relies on
    // this numbering, so the two must change together.
    for (const KtGePoint3d &corner : m_corners)
        gripPoints.append(corner);
    // With no thickness or a zero normal the raised corners would lie on the base ones, so they
    // are not offered.
    if (std::fabs(getEDThickness()) > 1e-10 && getNormalVector().length() > 1e-10) {
        for (int i = 0; i < 4; ++i)
            gripPoints.append(raised(i));
    }
    return Tavo::eOk;
}

// Splits the offset in the entity's plane: the in-plane part moves the chosen corners, the part
// along the normal moves all four, so the outline is not tilted. With normal Z, dragging grip 0 by
// (1,0,2) shifts corner 0 by 1 in x and every corner by 2 in z. The thickness does not change.
Tavo::ErrorStatus KtDbTraceImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    const KtGeVector3d n = getNormalVector();
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(n);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(n);
    const KtGeVector3d o = toPlane * offset;
    const KtGeVector3d inPlane(o.x, o.y, 0.0);
    for (int k = 0; k < indices.length(); ++k) {
        int index = indices[k];
        // Indices outside the eight grips are passed over without failing the call.
        if (index < 0 || index > 7)
            continue;
        if (index >= 4) {
            // A raised grip stands for the base corner under it. If both are selected, such as 1
            // and 5, the raised one is skipped so that corner 1 moves once and not twice.
            if (indices.contains(index - 4))
                continue;
            index -= 4;
        }
        // The sum is formed in plane coordinates and turned back, which keeps the corner at its
        // height along the normal.
        m_corners[index] = toWorld * (toPlane * m_corners[index] + inPlane);
    }
    if (std::fabs(o.z) > 1e-10) {
        for (KtGePoint3d &corner : m_corners)
            corner = toWorld * (toPlane * corner + KtGeVector3d(0.0, 0.0, o.z));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::transformBy(const KtGeMatrix3d &xform)
{
    // The trace has a single thickness and a flat outline, which a nonuniform scale or a shear
    // would not preserve in general, so such matrices are refused before anything is touched.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    for (KtGePoint3d &corner : m_corners)
        corner.transformBy(xform);
    // The transformed normal carries the scale in its length. A uniform scale by 2 turns a unit
    // normal into length 2, so thickness 3 becomes 6; afterwards the normal is stored at unit
    // length again.
    const KtGeVector3d n = xform * getNormalVector();
    setEDThickness(n.length() * getEDThickness());
    setNormalVector(n.normal());
    return Tavo::eOk;
}

void KtDbTraceImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    list_printfReal(getEDThickness(), 11486);
    for (unsigned i = 0; i < 4; ++i)
        list_printfPoint3d(m_corners[i], 11487 + i);
}

// ---- Snapping and intersections -------------------------------------------------------------

Tavo::ErrorStatus KtDbTraceImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t marker,
                                               const KtGePoint3d &pickPoint,
                                               const KtGePoint3d &lastPoint,
                                               const KtGeMatrix3d &viewXform,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    // The marker picks one edge, and it must be valid in every mode, even in those that do not use
    // the edge.
    assertReadEnabled();
    static const int order[4] = {0, 1, 3, 2};
    const bool thick = std::fabs(getEDThickness()) > 1e-10;
    // The cast to unsigned turns a negative marker into a large number, so -1 fails all the range
    // tests below and ends as eInvalidInput.
    const std::uint32_t k = static_cast<std::uint32_t>(static_cast<std::uint64_t>(marker));
    KtGePoint3d start;
    KtGePoint3d end;
    // Markers 0 to 3 are the base sides along the outline: 2 runs from corner 3 to corner 2, and 3
    // wraps round from corner 2 to corner 0.
    if (k < 4) {
        start = m_corners[order[k]];
        end = m_corners[order[(k + 1) % 4]];
    } else if (thick && k < 8) {
        // Markers 4 to 7 are the same sides raised; for 7 the end index is (7 - 3) % 4 = 0, which
        // closes the loop.
        start = raised(order[k - 4]);
        end = raised(order[(k - 3) % 4]);
    } else if (thick && k < 12) {
        // Markers 8 to 11 are the upright edges, each from a base corner to the raised corner
        // above it.
        start = m_corners[order[k - 8]];
        end = raised(order[k - 8]);
    } else {
        return Tavo::eInvalidInput;
    }
    switch (mode) {
    case KtDb::kOsModeEnd:
        snapPoints.append(start);
        snapPoints.append(end);
        break;
    case KtDb::kOsModeMid:
        // Mid offers the middle of all four base sides, whichever edge the marker named; raised
        // and upright edges add nothing.
        for (int edge = 0; edge < 4; ++edge) {
            const KtGePoint3d &a = m_corners[order[edge]];
            const KtGePoint3d &b = m_corners[order[(edge + 1) % 4]];
            snapPoints.append(a + (b - a) * 0.5);
        }
        break;
    case KtDb::kOsModePerp:
        // A collapsed edge gives no line to drop a perpendicular on, so its single point is the
        // answer. Otherwise the unbounded line is used, and the foot may lie beyond the ends of
        // the edge.
        if (start.isEqualTo(end))
            snapPoints.append(start);
        else
            snapPoints.append(KtGeLine3d(start, end).closestPointTo(lastPoint));
        break;
    case KtDb::kOsModeNear: {
        if (start.isEqualTo(end)) {
            snapPoints.append(start);
            break;
        }
        // The third row of the view matrix serves as the viewing direction. Near then finds the
        // point of the edge that looks closest to the pick in the view; with a zero direction it
        // falls back to the closest point in space.
        const KtGeVector3d view(viewXform(2, 0), viewXform(2, 1), viewXform(2, 2));
        snapPoints.append(view.isZeroLength()
                                  ? KtGeLineSeg3d(start, end).closestPointTo(pickPoint)
                                  : KtGeLineSeg3d(start, end).projClosestPointTo(pickPoint, view));
        break;
    }
    default:
        break;
    }
    return Tavo::eOk;
}

// Intersects the base outline side by side through the lineIntersect hook and appends to points.
// The thickness plays no part, so raised edges are not intersected. If a side fails, points found
// for earlier sides stay in the array.
Tavo::ErrorStatus KtDbTraceImp::outlineIntersectWith(const KtDbEntity *other,
                                                     KtDb::Intersect intType,
                                                     const KtGePlane *projPlane,
                                                     KtArray<KtGePoint3d> &points,
                                                     std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // The trace is never extended.
    intType = ktdbIntersectNotExtendingThis(intType);
    // Marks where this call's results begin, so that the cleanup at the end is told to start
    // behind the points the caller already had.
    const int entryLength = points.length();
    const PvDbEntityDrawHooks &hooks = PvDbEntityDrawHooks::current();
    // Corner 0 stands at both ends, so four steps cover the closed outline.
    static const int walk[5] = {0, 1, 3, 2, 0};
    const KtGePoint3d *from = &m_corners[0];
    for (int i = 1; i < 5; ++i) {
        const KtGePoint3d &to = m_corners[walk[i]];
        // Collapsed sides are skipped without moving from, which already equals the next corner; a
        // triangle is thus walked along its three real sides.
        if (from->isEqualTo(to))
            continue;
        const Tavo::ErrorStatus es = hooks.lineIntersect
                                             ? hooks.lineIntersect(*from, to, other, intType,
                                                                   projPlane, points, otherGsMarker)
                                             : Tavo::eNotImplementedYet;
        // eOutOfRange from one side does not end the search, and the remaining sides are still
        // tried. Any other failure, including a hook that is not set, is returned at once.
        if (es != Tavo::eOk && es != Tavo::eOutOfRange)
            return es;
        from = &to;
    }
    // Neighbouring sides share a corner, so an entity passing through it can be found twice.
    ktdbRemoveRepeatedPoints(points, entryLength);
    return Tavo::eOk;
}

// The null plane tells the hook that no projection is wanted; the overload below differs in
// passing one.
Tavo::ErrorStatus KtDbTraceImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker) const
{
    return outlineIntersectWith(other, intType, nullptr, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbTraceImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                              KtDb::Intersect intType, int, int,
                                              const KtGePlane &projPlane,
                                              KtArray<KtGePoint3d> &points, std::intptr_t,
                                              std::intptr_t otherGsMarker, bool) const
{
    return outlineIntersectWith(other, intType, &projPlane, points, otherGsMarker);
}

// ---- Viewport drawing -----------------------------------------------------------------------

namespace {

/// One shell of the viewport drawing: faces, and per edge a marker and a visibility (none
/// when visibility is null).
struct TraceViewportShell
{
    // Flat list of faces, each a corner count followed by its vertex indices.
    std::vector<int> faces;
    // One entry per face edge, in the order the faces are listed; a face of n corners takes n
    // entries, so the size is the sum of the counts in faces.
    std::vector<std::int64_t> markers;
    std::vector<std::uint8_t> visibility;
};

/// Visibility strings ("110" ...) of the faces in order into one array.
std::vector<std::uint8_t> traceVisibility(std::initializer_list<const char *> faces)
{
    // The strings are joined without separators: "110" and "01" give 1, 1, 0, 0, 1. Their lengths
    // must match the corner counts of the faces, or later edges get the wrong entry.
    std::vector<std::uint8_t> out;
    for (const char *face : faces) {
        for (const char *c = face; *c; ++c)
            out.push_back(*c == '1' ? 1 : 0);
    }
    return out;
}

/// Draws the shell once and, when the saved draw flags ask for it (bit 31), once more unfilled
/// with the saved flags, so that the visible edges show over the fill.
void traceDrawFilledShellWithEdges(KtGiViewportDraw *draw, const KtGiEdgeData &edges,
                                   const std::vector<int> &faces, const KtGePoint3d *vertices,
                                   std::uint32_t count, std::uint32_t &savedFlags)
{
    (void)draw->geometry().shell(count, vertices, static_cast<std::uint32_t>(faces.size()),
                                 faces.data(), &edges, nullptr, nullptr, nullptr, true);
    // The bit is cleared before the second pass, also in the caller's copy, because savedFlags is
    // a reference. The fill type is left at never when this returns.
    if (savedFlags & 0x80000000u) {
        savedFlags &= ~0x80000000u;
        (void)draw->subEntityTraits().setDrawFlags(savedFlags);
        draw->subEntityTraits().setFillType(kKtGiFillNever);
        (void)draw->geometry().shell(count, vertices, static_cast<std::uint32_t>(faces.size()),
                                     faces.data(), &edges, nullptr, nullptr, nullptr, true);
    }
}

} // namespace

void KtDbTraceImp::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    assertReadEnabled();
    // The same layout as the solid's worldDraw: outline in 0 to 3, raised in 4 to 7, crossing in 8
    // and 9. A flat bow tie puts its crossing point in 4 instead.
    KtGePoint3d q[10];
    q[0] = m_corners[0];
    q[1] = m_corners[1];
    int count = 4;
    // Reordering here lets the rest treat q as a walk round the outline; a corner 3 on corner 0
    // gives three points and leaves corner 3 out.
    if (!m_corners[3].isEqualTo(m_corners[0])) {
        q[2] = m_corners[3];
        q[3] = m_corners[2];
    } else {
        q[2] = m_corners[2];
        count = 3;
    }

    KtGiSubEntityTraits &traits = viewportDraw->subEntityTraits();
    KtDbDatabase *db = database();
    // Repeats the fallback of drawDatabase, which cannot be called here because it takes a world
    // draw.
    if (!db && viewportDraw->context())
        db = viewportDraw->context()->database();
    const std::uint32_t formerFlags = traits.drawFlags();
    // A separate copy, since the drawing helper may clear a bit in it while formerFlags must keep
    // the value found on entry.
    std::uint32_t savedFlags = formerFlags;
    bool flagsChanged = false;
    if (db) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
            traits.setLineType(symbols->linetypeContinuousId(db));
    }
    const KtGeVector3d n = getNormalVector();
    // Fill mode off decides first. Otherwise every pass except the standard display is filled, and
    // the standard display is filled just when the view looks along the normal.
    if (db && !db->fillmode()) {
        traits.setFillType(kKtGiFillNever);
    } else if (viewportDraw->regenType() != kKtGiStandardDisplay) {
        traits.setFillType(kKtGiFillAlways);
    } else {
        KtGeTol parallel;
        // The tight tolerance makes even a small tilt of the view count as not facing, which
        // switches the fill off.
        parallel.setVectorTol(1e-8);
        if (n.isParallelTo(viewportDraw->viewport().viewDir(), parallel)) {
            traits.setFillType(kKtGiFillAlways);
            (void)traits.setDrawFlags(formerFlags | 16u);
            flagsChanged = true;
        } else {
            traits.setFillType(kKtGiFillNever);
        }
    }

    const double t = getEDThickness();
    const bool thick = std::fabs(t) > 1e-10;
    // 0: quadrilateral; 1: bow tie A (sides 0-3 and 1-2 cross); 2: bow tie B.
    int shape = 0;
    KtGePoint3d x;
    if (count == 4) {
        const bool coincident = q[0].isEqualTo(q[3]) || q[1].isEqualTo(q[2]) || q[0].isEqualTo(q[1])
                                || q[3].isEqualTo(q[2]);
        // As in the solid's worldDraw, a flat outline with a collapsed side is not tested, since
        // the shared point would count as a crossing.
        if (thick || !coincident) {
            // The crossing is searched in 2D, on a plane fitted to the corners, so that sides
            // which miss each other slightly in space are still recognized as crossing. If no
            // normal can be fitted, the Z axis is used.
            KtGeVector3d fitted;
            if (geCalculateNormal(q, 4, &fitted) != 0)
                fitted = KtGeVector3d::kZAxis;
            const KtGeVector3d u = fitted.perpVector();
            const KtGeVector3d v = fitted.crossProduct(u).normal();
            KtGePoint2d flat[4];
            // Each corner is reduced to its components along u and v, two perpendicular axes of
            // the fitted plane.
            for (int i = 0; i < 4; ++i)
                flat[i].set(q[i].asVector().dotProduct(u), q[i].asVector().dotProduct(v));
            KtGePoint2d crossing;
            auto crosses = [&](int a, int b, int c, int d) {
                if (flat[a].isEqualTo(flat[b]) || flat[c].isEqualTo(flat[d]))
                    return false;
                return KtGeLineSeg2d(flat[a], flat[b])
                        .intersectWith(KtGeLineSeg2d(flat[c], flat[d]), crossing);
            };
            // Brings the flat crossing back into space by its share of side a-b: halfway between
            // (0,0,0) and (2,2,4) gives (1,1,2). The division is valid because crosses has already
            // refused a side of zero length.
            auto along = [&](int a, int b) {
                const KtGeVector2d side = flat[b] - flat[a];
                const double param = (crossing - flat[a]).dotProduct(side) / side.lengthSqrd();
                return q[a] + (q[b] - q[a]) * param;
            };
            // Crossing diagonals mean a proper convex quadrilateral, so the sides need no test.
            if (crosses(0, 2, 1, 3)) {
                shape = 0;
            } else if (crosses(0, 3, 1, 2)) {
                shape = 1;
                x = along(0, 3);
            } else if (crosses(0, 1, 3, 2)) {
                shape = 2;
                x = along(0, 1);
            }
        }
    }

    TraceViewportShell shell;
    std::uint32_t vertexCount = static_cast<std::uint32_t>(count);
    if (!thick) {
        if (count == 3) {
            shell = {{3, 1, 0, 2}, {1, 2, 3}, traceVisibility({"110"})};
        } else if (shape == 1) {
            q[4] = x;
            vertexCount = 5;
            // The two parts of a crossed side carry the same marker: 1-x and x-2 have 2, x-0 and
            // 3-x have 3. A pick on either half thus names the same side.
            shell = {{3, 0, 1, 4, 3, 4, 2, 3}, {1, 2, 3, 2, 4, 3}, {}};
        } else if (shape == 2) {
            q[4] = x;
            vertexCount = 5;
            // Here side 0-1 is the divided one with marker 1 and side 3-2 the one with marker 2;
            // 3-0 and 1-2 keep 3 and 4.
            shell = {{3, 0, 4, 3, 3, 4, 1, 2}, {1, 2, 3, 1, 4, 2}, {}};
        } else {
            shell = {{4, 0, 1, 2, 3}, {1, 2, 3, 4}, {}};
        }
    } else {
        const KtGeVector3d e = n * t;
        // Slots a triangle does not use are set to the origin, because all eight vertices are
        // passed on.
        for (int i = 0; i < 4; ++i) {
            if (i >= count)
                q[i] = KtGePoint3d::kOrigin;
            q[4 + i] = i < count ? q[i] + e : KtGePoint3d::kOrigin;
        }
        vertexCount = 8;
        // Fills the marker lists for edges that do not carry one of the numbers 1 to 4.
        const std::int64_t o = -1;
        if (count == 3) {
            // Two triangles and two walls have 3 + 4 + 4 + 3 = 14 edges, so markers and visibility
            // need 14 entries each.
            shell = {{3, 0, 1, 2, 4, 0, 1, 5, 4, 4, 0, 2, 6, 4, 3, 4, 5, 6},
                     {1, 2, 3, 4, o, o, o, o, o, o, o, o, o, o},
                     traceVisibility({"101", "0111", "0110", "000"})};
        } else if (shape == 1) {
            q[8] = x;
            q[9] = x + e;
            vertexCount = 10;
            // Ten faces with 36 edges. Markers and visibility follow the same face order, so a
            // face that is moved, added or removed must be changed in all three lists.
            shell = {{3, 0, 1, 8, 3, 4, 5, 9, 4, 0, 8, 9, 4, 4, 0, 1, 5, 4, 4, 1, 8, 9, 5,
                      4, 8, 2, 6, 9, 4, 2, 3, 7, 6, 4, 3, 8, 9, 7, 3, 8, 2, 3, 3, 6, 7, 9},
                     {1, 2, 3, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o,
                      2, o, o, o, 4, o, o, o, 3, o, o, o, o, o, o, o, o, o},
                     traceVisibility({"111", "111", "0001", "0100", "0000", "1110", "1110", "1010",
                                      "000", "000"})};
        } else if (shape == 2) {
            q[8] = x;
            q[9] = x + e;
            vertexCount = 10;
            shell = {{3, 0, 8, 3, 3, 4, 9, 7, 4, 0, 8, 9, 4, 4, 8, 3, 7, 9, 4, 3, 0, 4, 7,
                      3, 8, 1, 2, 3, 9, 5, 6, 4, 8, 1, 5, 9, 4, 1, 2, 6, 5, 4, 2, 8, 9, 6},
                     {2, 3, 1, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o,
                      2, 4, 3, o, o, o, o, o, 3, o, o, o, o, o, o, o, o, o},
                     traceVisibility({"111", "111", "0001", "0100", "0000", "111", "111", "0100",
                                      "0000", "0001"})};
        } else {
            // Six faces of four edges give 24 entries; hidden edges are mostly those already shown
            // by a neighbouring face, which avoids drawing them twice.
            shell = {{4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                      4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5},
                     {1, 2, 3, 4, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o},
                     traceVisibility({"1111", "0111", "0111", "0101", "0000", "0000"})};
        }
    }
    KtGiEdgeData edges;
    // The edge data is given pointers into the vectors of shell, so shell must stay alive and
    // unchanged until the draw calls are done.
    edges.setSelectionMarkers(shell.markers.data());
    if (!shell.visibility.empty())
        edges.setVisibility(shell.visibility.data());
    // Only a thick trace goes through the helper with its possible second pass over the edges; a
    // flat one is drawn once.
    if (thick) {
        traceDrawFilledShellWithEdges(viewportDraw, edges, shell.faces, q, vertexCount, savedFlags);
    } else {
        (void)viewportDraw->geometry().shell(
                vertexCount, q, static_cast<std::uint32_t>(shell.faces.size()), shell.faces.data(),
                &edges, nullptr, nullptr, nullptr, true);
    }
    if (flagsChanged)
        (void)traits.setDrawFlags(formerFlags);
}
