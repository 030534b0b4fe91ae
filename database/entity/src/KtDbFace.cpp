// The 3D face: facade, data, filing, drawing, grips, snaps, intersections, explosion and LIST.

#include "KtDbFace.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFaceImp.h"
#include "KtDbLine.h"
#include "KtDbListOutput.h"
#include "KtDbPoint.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeLine3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
KtRxObject *makeKtDbFace()
{
    return new KtDbFace;
}

// CLSID_Tavo3DFace.
const GUID kFaceClassId = {
        0x426AE393, 0xF4E7, 0x4325, {0xBF, 0x47, 0xF5, 0xDB, 0xD0, 0xA7, 0x9D, 0xC6}};

/// The invisible-edge bits of four visibility flags.
std::uint8_t faceInvisibleBits(bool e0vis, bool e1vis, bool e2vis, bool e3vis)
{
    return static_cast<std::uint8_t>((e0vis ? 0 : 1) | (e1vis ? 0 : 2) | (e2vis ? 0 : 4)
                                     | (e3vis ? 0 : 8));
}

/// The point of the segment a-b nearest to p: the parameter on the line through them, clamped
/// to the corners.
KtGePoint3d faceNearestOnEdge(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint3d &p)
{
    const KtGeLine3d line(a, b);
    return line.evalPoint(std::clamp(line.paramOf(p), 0.0, 1.0));
}

/// The foot of the perpendicular from p onto the unbounded line through a and b; a for a line
/// of no length.
KtGePoint3d faceFootOnLine(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint3d &p)
{
    const KtGeLine3d line(a, b);
    return line.evalPoint(line.paramOf(p));
}
} // namespace

KTRX_DEFINE_CLASS(KtDbFace, KtDbEntity, L"AcDbFace", L"AcDbEntity", 19, 0, 0, makeKtDbFace,
                  L"3DFACE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_FACE_IMP                                                                                \
    static_cast<KtDbFaceImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbFace *>(this)))

KtDbFace::KtDbFace() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbFaceImp(this));
}

KtDbFace::KtDbFace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
                   const KtGePoint3d &pt3, bool e0vis, bool e1vis, bool e2vis, bool e3vis)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbFaceImp(this, pt0, pt1, pt2, pt3,
                                  faceInvisibleBits(e0vis, e1vis, e2vis, e3vis)));
}

KtDbFace::KtDbFace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
                   bool e0vis, bool e1vis, bool e2vis, bool e3vis)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(
            this, new KtDbFaceImp(this, pt0, pt1, pt2, pt2,
                                  faceInvisibleBits(e0vis, e1vis, e2vis, e3vis)));
}

KtDbFace::KtDbFace(KtDbSystemInternals *) : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbFace::~KtDbFace() = default;

Tavo::ErrorStatus KtDbFace::getClassID(GUID *classId) const
{
    return PV_FACE_IMP->getClassID(classId);
}

bool KtDbFace::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_FACE_IMP->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbFace::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                          KtArray<int> &) const
{
    return PV_FACE_IMP->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbFace::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint, const KtGeMatrix3d &,
                                           KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_FACE_IMP->getOsnapPoints(osnapMode, pickPoint, lastPoint, snapPoints);
}

Tavo::ErrorStatus KtDbFace::transformBy(const KtGeMatrix3d &xform)
{
    return PV_FACE_IMP->transformBy(xform);
}

Tavo::ErrorStatus KtDbFace::getVertexAt(unsigned short index, KtGePoint3d &point) const
{
    return PV_FACE_IMP->getVertexAt(index, point);
}

Tavo::ErrorStatus KtDbFace::setVertexAt(unsigned short index, const KtGePoint3d &point)
{
    return PV_FACE_IMP->setVertexAt(index, point);
}

Tavo::ErrorStatus KtDbFace::isEdgeVisibleAt(unsigned short index, bool &visible) const
{
    return PV_FACE_IMP->isEdgeVisibleAt(index, visible);
}

Tavo::ErrorStatus KtDbFace::makeEdgeVisibleAt(unsigned short index)
{
    return PV_FACE_IMP->makeEdgeVisibleAt(index);
}

Tavo::ErrorStatus KtDbFace::makeEdgeInvisibleAt(unsigned short index)
{
    return PV_FACE_IMP->makeEdgeInvisibleAt(index);
}

#undef PV_FACE_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbFaceImp::KtDbFaceImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbFaceImp::KtDbFaceImp(KtDbObject *facade, const KtGePoint3d &pt0, const KtGePoint3d &pt1,
                         const KtGePoint3d &pt2, const KtGePoint3d &pt3,
                         std::uint8_t invisibleEdges)
    : KtDbEntityImp(facade), m_corners{pt0, pt1, pt2, pt3}, m_invisibleEdges(invisibleEdges)
{}

KtDbFaceImp::~KtDbFaceImp() = default;

Tavo::ErrorStatus KtDbFaceImp::getVertexAt(unsigned short index, KtGePoint3d &point) const
{
    assertReadEnabled();
    if (index > 3)
        return Tavo::eInvalidIndex;
    point = m_corners[index];
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::setVertexAt(unsigned short index, const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    m_corners[index] = point;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::isEdgeVisibleAt(unsigned short index, bool &visible) const
{
    assertReadEnabled();
    if (index > 3)
        return Tavo::eInvalidIndex;
    visible = (m_invisibleEdges & (1u << index)) == 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::makeEdgeVisibleAt(unsigned short index)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    m_invisibleEdges = static_cast<std::uint8_t>(m_invisibleEdges & ~(1u << index));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::makeEdgeInvisibleAt(unsigned short index)
{
    (void)assertWriteEnabled(true, true);
    if (index > 3)
        return Tavo::eInvalidIndex;
    m_invisibleEdges = static_cast<std::uint8_t>(m_invisibleEdges | (1u << index));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kFaceClassId;
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFaceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // A failure of the common fields shows in the filer's status, which the loader reads.
    (void)KtDbEntityImp::dwgInFields(filer);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    if (version < 22 || filer->filerType() != KtDb::kFileFiler) {
        for (KtGePoint3d &corner : m_corners)
            (void)filer->readPoint3d(&corner);
        short flags = 0;
        (void)filer->readInt16(&flags);
        m_invisibleEdges = static_cast<std::uint8_t>(flags & 0xFF);
        return Tavo::eOk;
    }
    bool noFlags = false;
    bool zIsZero = false;
    (void)filer->readBool(&noFlags);
    (void)filer->readBool(&zIsZero);
    KtGePoint2d flat;
    (void)filer->readPoint2d(&flat);
    double z = 0.0;
    if (!zIsZero)
        (void)PvDbDwgFilerHelper::readRawDouble(filer, z);
    m_corners[0].set(flat.x, flat.y, z);
    for (int i = 1; i < 4; ++i)
        (void)PvDbDwgFilerHelper::readPointWithDefault(filer, m_corners[i], m_corners[i - 1]);
    short flags = 0;
    if (!noFlags)
        (void)filer->readInt16(&flags);
    m_invisibleEdges = static_cast<std::uint8_t>(flags & 0xFF);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    (void)KtDbEntityImp::dwgOutFields(filer);
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    if (version < 22 || filer->filerType() != KtDb::kFileFiler) {
        for (const KtGePoint3d &corner : m_corners)
            (void)filer->writePoint3d(corner);
        (void)filer->writeInt16(m_invisibleEdges);
        return Tavo::eOk;
    }
    const bool noFlags = m_invisibleEdges == 0;
    const bool zIsZero = m_corners[0].z == 0.0;
    (void)filer->writeBool(noFlags);
    (void)filer->writeBool(zIsZero);
    (void)filer->writePoint2d(KtGePoint2d(m_corners[0].x, m_corners[0].y));
    if (!zIsZero)
        (void)PvDbDwgFilerHelper::writeRawDouble(filer, m_corners[0].z);
    for (int i = 1; i < 4; ++i)
        (void)PvDbDwgFilerHelper::writePointWithDefault(filer, m_corners[i], m_corners[i - 1]);
    if (!noFlags)
        (void)filer->writeInt16(m_invisibleEdges);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbFace"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        if (code >= 10 && code <= 13)
            m_corners[code - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (code == 70)
            m_invisibleEdges = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        else
            (void)dxfReadData(filer, code, rb);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbFace");
    for (int i = 0; i < 4; ++i)
        (void)filer->writePoint3d(static_cast<short>(10 + i), m_corners[i]);
    if (filer->filerType() == KtDb::kBagFiler || m_invisibleEdges != 0
        || filer->includesDefaultValues())
        (void)filer->writeInt16(70, m_invisibleEdges);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    // The input filers hand a point group over whole (x, y and z, the 2x and 3x groups folded
    // in); a lone 2x or 3x group still sets its coordinate.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const int code = rb.restype;
        if (code >= 10 && code <= 13)
            m_corners[code - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (code >= 20 && code <= 23)
            m_corners[code - 20].y = rb.resval.rreal;
        else if (code >= 30 && code <= 33)
            m_corners[code - 30].z = rb.resval.rreal;
        else if (code == 70)
            m_invisibleEdges = static_cast<std::uint8_t>(rb.resval.rint & 0xFF);
        else
            (void)dxfReadData(filer, code, rb);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbFaceImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    if (version < 12) {
        for (int i = 0; i < 4; ++i)
            (void)filer->writePoint2d(static_cast<short>(10 + i),
                                      KtGePoint2d(m_corners[i].x, m_corners[i].y));
        return filer->filerStatus();
    }
    for (int i = 0; i < 4; ++i)
        (void)filer->writePoint3d(static_cast<short>(10 + i), m_corners[i]);
    if (m_invisibleEdges != 0)
        (void)filer->writeInt16(70, m_invisibleEdges);
    return filer->filerStatus();
}

// ---- Drawing --------------------------------------------------------------------------------

bool KtDbFaceImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    assertReadEnabled();
    const KtGePoint3d *c = m_corners;
    if (worldDraw->regenType() == kKtGiForExtents) {
        KtDbExtents box;
        for (const KtGePoint3d &corner : m_corners)
            box.addPoint(corner);
        const KtGePoint3d extents[2] = {box.minPoint(), box.maxPoint()};
        worldDraw->geometry().setExtents(extents);
        return true;
    }
    KtDbDatabase *db = database();
    if (!db && worldDraw->context())
        db = worldDraw->context()->database();
    bool honourInvisibility = true;
    if (db) {
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc())
            worldDraw->subEntityTraits().setLineType(symbols->linetypeContinuousId(db));
        honourInvisibility = !db->splframe();
    }
    if (worldDraw->regenType() == kKtGiStandardDisplay) {
        if (m_invisibleEdges & 0x0F) {
            for (int i = 0; i < 4; ++i) {
                if (m_invisibleEdges & (1u << i))
                    continue;
                const KtGePoint3d edge[2] = {c[i], c[(i + 1) % 4]};
                (void)worldDraw->rawGeometry()->polyline(2, edge, nullptr, -1);
            }
        } else {
            const KtGePoint3d outline[5] = {c[0], c[1], c[2], c[3], c[0]};
            (void)worldDraw->geometry().polyline(5, outline, nullptr, -1);
        }
        return true;
    }
    // The mesh's rows are 0-1 and 3-2: its edges run 0-1, 3-2 along the rows, then 0-3, 1-2.
    const KtGePoint3d vertices[4] = {c[0], c[1], c[3], c[2]};
    KtGiEdgeData edges;
    std::uint8_t visibility[4];
    static const int edgeOfMesh[4] = {0, 2, 3, 1};
    if (honourInvisibility) {
        for (int k = 0; k < 4; ++k)
            visibility[k] = (m_invisibleEdges & (1u << edgeOfMesh[k])) ? 0 : 1;
        edges.setVisibility(visibility);
    }
    (void)worldDraw->geometry().mesh(2, 2, vertices, &edges, nullptr, nullptr, true);
    return true;
}

// ---- Editing --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbFaceImp::getGripPoints(KtArray<KtGePoint3d> &gripPoints) const
{
    assertReadEnabled();
    for (const KtGePoint3d &corner : m_corners)
        gripPoints.append(corner);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::moveGripPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    (void)assertWriteEnabled(true, true);
    if (indices.isEmpty() || offset.isZeroLength())
        return Tavo::eInvalidInput;
    recordGraphicsModified(true);
    for (int k = 0; k < indices.length(); ++k) {
        const int index = indices[k];
        if (index >= 0 && index <= 3)
            m_corners[index] += offset;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::transformBy(const KtGeMatrix3d &xform)
{
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    for (KtGePoint3d &corner : m_corners)
        corner.transformBy(xform);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::getOsnapPoints(KtDb::OsnapMode mode, const KtGePoint3d &pickPoint,
                                              const KtGePoint3d &lastPoint,
                                              KtArray<KtGePoint3d> &snapPoints) const
{
    assertReadEnabled();
    const KtGePoint3d *c = m_corners;
    for (int i = 0; i < 4; ++i) {
        const KtGePoint3d &a = c[i];
        const KtGePoint3d &b = c[(i + 1) % 4];
        switch (mode) {
        case KtDb::kOsModeEnd:
            snapPoints.append(a);
            break;
        case KtDb::kOsModeMid:
            snapPoints.append(a + (b - a) * 0.5);
            break;
        case KtDb::kOsModePerp:
            snapPoints.append(faceFootOnLine(a, b, lastPoint));
            break;
        case KtDb::kOsModeNear:
            snapPoints.append(a.isEqualTo(b) ? a : faceNearestOnEdge(a, b, pickPoint));
            break;
        default:
            return Tavo::eOk;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::edgesIntersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                                  const KtGePlane *projPlane,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t otherGsMarker) const
{
    assertReadEnabled();
    // The face is never extended.
    intType = ktdbIntersectNotExtendingThis(intType);
    const int entryLength = points.length();
    KtDbLine line;
    for (int i = 0; i < 4; ++i) {
        const KtGePoint3d &a = m_corners[i];
        const KtGePoint3d &b = m_corners[(i + 1) % 4];
        Tavo::ErrorStatus es = Tavo::eOk;
        if (a.isEqualTo(b)) {
            if (i != 0)
                continue;
            const KtDbPoint point(b);
            es = projPlane
                         ? point.intersectWith(other, intType, *projPlane, points, 0, otherGsMarker)
                         : point.intersectWith(other, intType, points, 0, otherGsMarker);
        } else {
            (void)line.setStartPoint(a);
            (void)line.setEndPoint(b);
            es = projPlane
                         ? line.intersectWith(other, intType, *projPlane, points, 0, otherGsMarker)
                         : line.intersectWith(other, intType, points, 0, otherGsMarker);
        }
        if (es != Tavo::eOk && es != Tavo::eOutOfRange)
            return es;
    }
    ktdbRemoveRepeatedPoints(points, entryLength);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFaceImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                             KtDb::Intersect intType, int, int,
                                             KtArray<KtGePoint3d> &points, std::intptr_t,
                                             std::intptr_t otherGsMarker) const
{
    return edgesIntersectWith(other, intType, nullptr, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbFaceImp::intersectWith(const KtDbEntity *, const KtDbEntity *other,
                                             KtDb::Intersect intType, int, int,
                                             const KtGePlane &projPlane,
                                             KtArray<KtGePoint3d> &points, std::intptr_t,
                                             std::intptr_t otherGsMarker, bool) const
{
    return edgesIntersectWith(other, intType, &projPlane, points, otherGsMarker);
}

Tavo::ErrorStatus KtDbFaceImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    assertReadEnabled();
    if ((m_invisibleEdges & 0x0F) == 0x0F)
        return Tavo::eCannotExplodeEntity;
    const KtDbEntity *self = KtDbEntity::cast(facade());
    for (int i = 0; i < 4; ++i) {
        if (m_invisibleEdges & (1u << i))
            continue;
        auto *line = new KtDbLine(m_corners[i], m_corners[(i + 1) % 4]);
        (void)line->setPropertiesFrom(self, true);
        entitySet.append(line);
    }
    return Tavo::eOk;
}

void KtDbFaceImp::list() const
{
    assertReadEnabled();
    KtDbEntityImp::list();
    for (unsigned i = 0; i < 4; ++i)
        list_printfPoint3d(m_corners[i], 11487 + i);
    double perimeter = 0.0;
    for (int i = 0; i < 4; ++i)
        perimeter += m_corners[i].distanceTo(m_corners[(i + 1) % 4]);
    list_printfReal(perimeter, 11201);
    // Half the cross product of the diagonals: the area of the corner polygon 0, 1, 2, 3, in
    // its plane or, for a warped face, projected along its mean normal.
    const KtGeVector3d cross =
            (m_corners[2] - m_corners[0]).crossProduct(m_corners[3] - m_corners[1]);
    list_printfReal(cross.length() * 0.5, 11355);
}
