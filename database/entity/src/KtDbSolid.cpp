// The 2D solid: facade and the drawing that differs from the trace's.

#include "KtDbSolid.h"

#include "KtDbDatabase.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTraceImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoGiSubEntityTraits.h"
#include "TavoGiWorldDraw.h"

#include <cmath>

namespace {
// Passed to KTRX_DEFINE_CLASS below as the class's creation function, so it has to be defined
// ahead of that macro.
KtRxObject *makeKtDbSolid()
{
    return new KtDbSolid;
}

const GUID kSolidClassId = {
        0xAF640202, 0x9A49, 0x4F87, {0xB5, 0x38, 0x10, 0x1C, 0xFB, 0xFD, 0x6A, 0x0E}};

/// Where the segments a-b and c-d cross, when they do.
bool solidSegmentsCross(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint3d &c,
                        const KtGePoint3d &d, KtGePoint3d &crossing)
{
    // A side shrunk to a point has no direction to intersect along, so it is refused before the
    // segments are built, and crossing stays as the caller passed it.
    if (a.isEqualTo(b) || c.isEqualTo(d))
        return false;
    return KtGeLineSeg3d(a, b).intersectWith(KtGeLineSeg3d(c, d), crossing);
}
} // namespace

// The solid is registered directly under AcDbEntity, as the trace is, so a runtime class test for
// the trace does not match a solid even though KtDbSolidImp reuses KtDbTraceImp.
KTRX_DEFINE_CLASS(KtDbSolid, KtDbEntity, L"AcDbSolid", L"AcDbEntity", 19, 0, 0, makeKtDbSolid,
                  L"SOLID", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_SOLID_IMP                                                                               \
    static_cast<KtDbSolidImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbSolid *>(this)))

KtDbSolid::KtDbSolid() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null internals pointer, so the implementation must be attached
    // here; the forwarding methods below fetch it back through PV_SOLID_IMP.
    KtDbSystemInternals::setImpObject(this, new KtDbSolidImp(this));
}

// The outline runs 0, 1, 3, 2, so the last two points are given crosswise: (0,0), (1,0), (0,1),
// (1,1) makes a plain square, while (0,0), (1,0), (1,1), (0,1) makes a bow tie.
KtDbSolid::KtDbSolid(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
                     const KtGePoint3d &pt3)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSolidImp(this, pt0, pt1, pt2, pt3));
}

// Stores pt2 as both corner 2 and corner 3. The triangle case of worldDraw asks for corner 3 equal
// to corner 0 instead, so this shape is handled there as four corners with one side of zero
// length.
KtDbSolid::KtDbSolid(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSolidImp(this, pt0, pt1, pt2, pt2));
}

// The argument is ignored and no implementation is attached here, so one has to be set through
// KtDbSystemInternals::setImpObject before a forwarding method is used.
KtDbSolid::KtDbSolid(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSolid::~KtDbSolid() = default;

Tavo::ErrorStatus KtDbSolid::getClassID(GUID *classId) const
{
    return PV_SOLID_IMP->getClassID(classId);
}

bool KtDbSolid::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_SOLID_IMP->worldDraw(worldDraw);
}

void KtDbSolid::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_SOLID_IMP->viewportDraw(viewportDraw);
}

bool KtDbSolid::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbSolid::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return PV_SOLID_IMP->getPlane(plane, planarity);
}

// The two integer arrays are ignored and come back unchanged; the points are appended, the base
// corners first and the raised ones after them.
Tavo::ErrorStatus KtDbSolid::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                           KtArray<int> &) const
{
    return PV_SOLID_IMP->getGripPoints(gripPoints);
}

// Leaves the grip data array untouched; callers get their grips from the point-array overload
// above.
Tavo::ErrorStatus KtDbSolid::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                           const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSolid::moveGripPointsAt(const KtArray<int> &indices,
                                              const KtGeVector3d &offset)
{
    return PV_SOLID_IMP->moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus
KtDbSolid::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                          const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                          const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_SOLID_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                        snapPoints);
}

Tavo::ErrorStatus KtDbSolid::transformBy(const KtGeMatrix3d &xform)
{
    return PV_SOLID_IMP->transformBy(xform);
}

void KtDbSolid::list() const
{
    PV_SOLID_IMP->list();
}

Tavo::ErrorStatus KtDbSolid::getPointAt(unsigned short index, KtGePoint3d &point) const
{
    return PV_SOLID_IMP->getPointAt(index, point);
}

Tavo::ErrorStatus KtDbSolid::setPointAt(unsigned short index, const KtGePoint3d &point)
{
    return PV_SOLID_IMP->setPointAt(index, point);
}

double KtDbSolid::thickness() const
{
    return PV_SOLID_IMP->thickness();
}

Tavo::ErrorStatus KtDbSolid::setThickness(double thickness)
{
    return PV_SOLID_IMP->setThickness(thickness);
}

KtGeVector3d KtDbSolid::normal() const
{
    return PV_SOLID_IMP->getNormalVector();
}

// Changes the extrusion direction and the plane but not the corners, which are stored in world
// coordinates. The write check is made here because setNormalVector is called directly, without an
// implementation method that would make it.
Tavo::ErrorStatus KtDbSolid::setNormal(const KtGeVector3d &normal)
{
    (void)PV_SOLID_IMP->assertWriteEnabled(true, true);
    PV_SOLID_IMP->setNormalVector(normal);
    return Tavo::eOk;
}

#undef PV_SOLID_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbSolidImp::~KtDbSolidImp() = default;

Tavo::ErrorStatus KtDbSolidImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kSolidClassId;
    return Tavo::eOk;
}

// Replaces the trace's per-viewport drawing with nothing: the solid sends its geometry from
// worldDraw, which returns true on every path.
void KtDbSolidImp::viewportDraw(KtGiViewportDraw *) {}

Tavo::ErrorStatus KtDbSolidImp::transformBy(const KtGeMatrix3d &xform)
{
    // Tested ahead of the write check, so a refused matrix leaves the object unopened and
    // unchanged.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    const Tavo::ErrorStatus es = KtDbTraceImp::transformBy(xform);
    // The extended data follows the corners only once they have really been transformed, so the
    // two cannot end up in different places after a refusal.
    if (es == Tavo::eOk)
        (void)xDataTransformBy(xform);
    return es;
}

// Opens the object for write before looking at the input, where the trace's version looks first;
// the base call then repeats both steps and does the move.
Tavo::ErrorStatus KtDbSolidImp::moveGripPointsAt(const KtArray<int> &indices,
                                                 const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    return KtDbTraceImp::moveGripPointsAt(indices, offset);
}

bool KtDbSolidImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    // An extents pass needs the bounding box alone, so it leaves before traits are set or faces
    // are built.
    if (worldDraw->regenType() == kKtGiForExtents) {
        reportExtents(worldDraw);
        return true;
    }
    KtGiSubEntityTraits &traits = worldDraw->subEntityTraits();
    const KtGeVector3d n = getNormalVector();
    // Without a database, neither the entity's own nor the context's, there is no fill mode to ask
    // and the solid is drawn unfilled; the trace's worldDraw falls back to filled.
    if (KtDbDatabase *db = drawDatabase(worldDraw)) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
            traits.setLineType(symbols->linetypeContinuousId(db));
        if (db->fillmode()) {
            traits.setFillType(kKtGiFillAlways);
            // Only the system's own world draw knows the fill plane; found by runtime class.
            if (worldDraw->isA() && worldDraw->isA()->isDerivedFrom(TavoGiWorldDraw::desc())) {
                // The runtime class test above is what makes this static_cast valid; another kind
                // of world draw goes on without a fill plane.
                static_cast<TavoGiWorldDraw *>(worldDraw)->tavoSubEntTraits().setFillPlane(&n);
            }
        } else {
            traits.setFillType(kKtGiFillNever);
        }
    } else {
        traits.setFillType(kKtGiFillNever);
    }

    // The outline order: corners 0, 1, 3, 2, or the triangle 0, 1, 2.
    const bool triangle = m_corners[3].isEqualTo(m_corners[0]);
    const int count = triangle ? 3 : 4;
    // Slots 0 to 3 hold the outline, 4 to 7 the same points raised by the thickness, 8 the
    // crossing point and 9 the raised crossing point. The face lists below index into this layout.
    KtGePoint3d q[10];
    q[0] = m_corners[0];
    q[1] = m_corners[1];
    q[2] = triangle ? m_corners[2] : m_corners[3];
    if (!triangle)
        q[3] = m_corners[2];
    // Compares the four neighbouring pairs of the outline, so it is true when a side has no
    // length.
    const bool coincident = count == 4
                            && (q[0].isEqualTo(q[3]) || q[1].isEqualTo(q[2]) || q[0].isEqualTo(q[1])
                                || q[3].isEqualTo(q[2]));
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    const double t = getEDThickness();
    KtGePoint3d x;
    // 1: sides 0-3 and 1-2 cross; 2: sides 0-1 and 3-2 cross; 0: neither.
    int crossing = 0;
    // Neighbouring sides that share a point also meet there, which would pass for a bow tie, so a
    // flat solid with a zero-length side is not tested. For corners (0,0), (1,0), (1,1), (0,1)
    // sides 0-3 and 1-2 meet at (0.5,0.5), which gives crossing 1.
    if (count == 4 && (std::fabs(t) > 1e-10 || !coincident)) {
        if (solidSegmentsCross(q[0], q[3], q[1], q[2], x))
            crossing = 1;
        else if (solidSegmentsCross(q[0], q[1], q[3], q[2], x))
            crossing = 2;
    }

    if (std::fabs(t) > 1e-10) {
        const KtGeVector3d e = n * t;
        // For a triangle slot 7 gets the origin merely as a filler; the triangle's face list does
        // not refer to slots 3 and 7.
        for (int i = 0; i < 4; ++i)
            q[4 + i] = i < count ? q[i] + e : KtGePoint3d::kOrigin;
        if (count == 3) {
            // Each face is a corner count followed by that many indices: two triangles of 4
            // entries and three walls of 5 make the 23 passed to shell.
            static const int faces[23] = {3, 0, 1, 2, 4, 0, 1, 5, 4, 4, 0, 2,
                                          6, 4, 4, 1, 2, 6, 5, 3, 4, 5, 6};
            (void)geometry.shell(8, q, 23, faces, nullptr, nullptr, nullptr, nullptr, true);
        } else if (crossing == 1) {
            q[8] = x;
            q[9] = x + e;
            // The bow tie becomes two triangular prisms, 0-1-x and x-2-3, that touch along the
            // edge from 8 to 9; each has a bottom, a top and three walls.
            static const int faces[] = {3, 0, 1, 8, 3, 4, 5, 9, 4, 0, 8, 9, 4, 4, 0, 1,
                                        5, 4, 4, 1, 8, 9, 5, 4, 8, 2, 6, 9, 4, 2, 3, 7,
                                        6, 4, 3, 8, 9, 7, 3, 8, 2, 3, 3, 6, 7, 9};
            (void)geometry.shell(10, q, sizeof faces / sizeof faces[0], faces, nullptr, nullptr,
                                 nullptr, nullptr, true);
        } else if (crossing == 2) {
            q[8] = x;
            q[9] = x + e;
            // Here the halves are 0-x-3 and x-1-2, again as two prisms of five faces each.
            static const int faces[] = {3, 0, 8, 3, 3, 4, 9, 7, 4, 0, 8, 9, 4, 4, 8, 3,
                                        7, 9, 4, 3, 0, 4, 7, 3, 8, 1, 2, 3, 9, 5, 6, 4,
                                        8, 1, 5, 9, 4, 1, 2, 6, 5, 4, 2, 8, 9, 6};
            (void)geometry.shell(10, q, sizeof faces / sizeof faces[0], faces, nullptr, nullptr,
                                 nullptr, nullptr, true);
        } else {
            static const int faces[30] = {4, 0, 1, 2, 3, 4, 0, 1, 5, 4, 4, 4, 5, 6, 7,
                                          4, 2, 3, 7, 6, 4, 0, 3, 7, 4, 4, 1, 2, 6, 5};
            (void)geometry.shell(8, q, 30, faces, nullptr, nullptr, nullptr, nullptr, true);
        }
        return true;
    }

    // The standard display gets plain polygons, the other regeneration types get shells; both
    // split a bow tie at x, because a single face would cross itself.
    if (worldDraw->regenType() == kKtGiStandardDisplay) {
        if (crossing == 1) {
            const KtGePoint3d first[3] = {q[0], q[1], x};
            const KtGePoint3d second[3] = {x, q[2], q[3]};
            (void)geometry.polygon(3, first);
            (void)geometry.polygon(3, second);
        } else if (crossing == 2) {
            const KtGePoint3d first[3] = {q[0], x, q[3]};
            const KtGePoint3d second[3] = {x, q[1], q[2]};
            (void)geometry.polygon(3, first);
            (void)geometry.polygon(3, second);
        } else {
            (void)geometry.polygon(static_cast<std::uint32_t>(count), q);
        }
        return true;
    }
    if (count == 3) {
        static const int faces[4] = {3, 0, 1, 2};
        (void)geometry.shell(3, q, 4, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else if (crossing == 0) {
        static const int faces[5] = {4, 0, 1, 2, 3};
        (void)geometry.shell(4, q, 5, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else {
        // The crossing point becomes vertex 4, shared by both triangles: 0-1-x and x-2-3 for
        // crossing 1, 0-x-3 and x-1-2 for crossing 2.
        q[4] = x;
        static const int across[8] = {3, 0, 1, 4, 3, 4, 2, 3};
        static const int along[8] = {3, 0, 4, 3, 3, 4, 1, 2};
        (void)geometry.shell(5, q, 8, crossing == 1 ? across : along, nullptr, nullptr, nullptr,
                             nullptr, true);
    }
    return true;
}

// Unlike the trace's version this ignores the selection marker, the pick point and the view: end
// snaps offer all grip points, mid snaps all usable base sides, and other modes succeed without
// adding a point.
Tavo::ErrorStatus KtDbSolidImp::getOsnapPoints(KtDb::OsnapMode mode, std::intptr_t,
                                               const KtGePoint3d &, const KtGePoint3d &,
                                               const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    if (mode == KtDb::kOsModeEnd)
        return getGripPoints(snapPoints);
    if (mode != KtDb::kOsModeMid)
        return Tavo::eOk;
    // The outline sides in stored corner numbers; 0-3 and 1-2 are missing because they are the
    // diagonals.
    static const int pairs[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    for (const auto &pair : pairs) {
        const KtGePoint3d &a = m_corners[pair[0]];
        const KtGePoint3d &b = m_corners[pair[1]];
        // Only x and y tell whether the pair is one point.
        if (std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10)
            continue;
        snapPoints.append(a + (b - a) * 0.5);
    }
    return Tavo::eOk;
}
