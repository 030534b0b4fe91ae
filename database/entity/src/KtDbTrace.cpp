// The trace: facade, data, filing, drawing and editing. The 2D solid's implementation derives
// from the trace's.

#include "KtDbTrace.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbListOutput.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTraceImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>

namespace {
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
    if (a.isEqualTo(b) || c.isEqualTo(d))
        return false;
    return KtGeLineSeg3d(a, b).intersectWith(KtGeLineSeg3d(c, d), crossing);
}
} // namespace

KTRX_DEFINE_CLASS(KtDbTrace, KtDbEntity, L"AcDbTrace", L"AcDbEntity", 19, 0, 0, makeKtDbTrace,
                  L"TRACE", L"VuzoduDED Classes")

// ---- The facade -----------------------------------------------------------------------------

#define PV_TRACE_IMP                                                                               \
    static_cast<KtDbTraceImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbTrace *>(this)))

KtDbTrace::KtDbTrace() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTraceImp(this));
}

KtDbTrace::KtDbTrace(const KtGePoint3d &pt0, const KtGePoint3d &pt1, const KtGePoint3d &pt2,
                     const KtGePoint3d &pt3)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTraceImp(this, pt0, pt1, pt2, pt3));
}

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

bool KtDbTrace::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbTrace::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return PV_TRACE_IMP->getPlane(plane, planarity);
}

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

Tavo::ErrorStatus KtDbTrace::setNormal(const KtGeVector3d &normal)
{
    (void)PV_TRACE_IMP->assertWriteEnabled(true, true);
    PV_TRACE_IMP->setNormalVector(normal);
    return Tavo::eOk;
}

#undef PV_TRACE_IMP

// ---- The implementation ---------------------------------------------------------------------

KtDbTraceImp::KtDbTraceImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbTraceImp::KtDbTraceImp(KtDbObject *facade, const KtGePoint3d &pt0, const KtGePoint3d &pt1,
                           const KtGePoint3d &pt2, const KtGePoint3d &pt3)
    : KtDbEntityImp(facade), m_corners{pt0, pt1, pt2, pt3}
{}

KtDbTraceImp::~KtDbTraceImp() = default;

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
    if (index > 3)
        return Tavo::eInvalidIndex;
    (void)assertWriteEnabled(true, true);
    m_corners[index] = point;
    return Tavo::eOk;
}

void KtDbTraceImp::setEDThickness(double thickness)
{
    if (thickness == 0.0) {
        m_thickness = 0.0;
        m_presence &= static_cast<std::uint8_t>(~kHasThickness);
        return;
    }
    m_thickness = thickness;
    m_presence |= kHasThickness;
}

double KtDbTraceImp::getEDThickness() const
{
    return (m_presence & kHasThickness) ? m_thickness : 0.0;
}

Tavo::ErrorStatus KtDbTraceImp::setThickness(double thickness)
{
    (void)assertWriteEnabled(true, true);
    setEDThickness(thickness);
    return Tavo::eOk;
}

void KtDbTraceImp::setNormalVector(const KtGeVector3d &normal)
{
    if (normal.isEqualTo(KtGeVector3d::kZAxis)) {
        m_normal = KtGeVector3d::kZAxis;
        m_presence &= static_cast<std::uint8_t>(~kHasNormal);
        return;
    }
    m_normal = normal;
    m_presence |= kHasNormal;
}

KtGeVector3d KtDbTraceImp::getNormalVector() const
{
    return (m_presence & kHasNormal) ? m_normal : KtGeVector3d::kZAxis;
}

void KtDbTraceImp::toWcsPoints()
{
    const KtGeVector3d n = getNormalVector();
    if (n.isEqualTo(KtGeVector3d::kZAxis))
        return;
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(n);
    for (KtGePoint3d &corner : m_corners)
        corner.transformBy(toWorld);
}

KtGePoint3d KtDbTraceImp::ocsPoints(unsigned short index) const
{
    const KtGePoint3d &corner = m_corners[std::min<unsigned short>(index, 3)];
    const KtGeVector3d n = getNormalVector();
    if (n.isEqualTo(KtGeVector3d::kZAxis))
        return corner;
    return KtGeMatrix3d::worldToPlane(n) * corner;
}

KtGePoint3d KtDbTraceImp::raised(int index) const
{
    return m_corners[index] + getNormalVector() * getEDThickness();
}

Tavo::ErrorStatus KtDbTraceImp::getClassID(_GUID *classId) const
{
    if (classId)
        *classId = kTraceClassId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    plane.set(m_corners[0], getNormalVector());
    planarity = KtDb::kPlanar;
    return Tavo::eOk;
}

// ---- Filing ---------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbTraceImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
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
        corner.set(flat.x, flat.y, elevation);
    }
    KtGeVector3d normal(0.0, 0.0, 0.0);
    (void)PvDbDwgFilerHelper::readExtrusion(filer, normal);
    if (normal.x == 0.0 && normal.y == 0.0)
        normal.z = normal.z > 0.0 ? 1.0 : -1.0;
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
            m_corners[rb.restype - 10].set(rb.resval.rpoint[0], rb.resval.rpoint[1],
                                           m_corners[0].z);
            break;
        case 39:
            setEDThickness(rb.resval.rreal);
            break;
        case 210: {
            const KtGeVector3d read(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            setNormalVector(read.isZeroLength() ? KtGeVector3d::kZAxis : read.normal());
            break;
        }
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    toWcsPoints();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTraceImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const bool all = filer->filerType() == KtDb::kBagFiler || filer->includesDefaultValues();
    (void)filer->writeString(100, L"AcDbTrace");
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
        setNormalVector(
                checkNormal(normal, controller ? controller->getAuditInfo() : nullptr, objectId()));
    }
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
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    if (version <= 11) {
        if (m_corners[0].z != 0.0 || defaults)
            (void)filer->writeDouble(38, m_corners[0].z);
        for (int i = 0; i < 4; ++i)
            (void)filer->writePoint2d(static_cast<short>(10 + i),
                                      KtGePoint2d(m_corners[i].x, m_corners[i].y));
        return filer->filerStatus();
    }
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
        KtGePoint3d vertices[8];
        for (int i = 0; i < 4; ++i) {
            vertices[i] = p[i];
            vertices[4 + i] = raised(i);
        }
        static const int faces[30] = {4, 0, 1, 3, 2, 4, 0, 1, 5, 4, 4, 4, 5, 7, 6,
                                      4, 2, 3, 7, 6, 4, 0, 4, 6, 2, 4, 1, 5, 7, 3};
        (void)geometry.shell(8, vertices, 30, faces, nullptr, nullptr, nullptr, nullptr, true);
        return true;
    }

    KtGePoint3d x;
    const bool coincident = p[0].isEqualTo(p[1]) || p[0].isEqualTo(p[2]) || p[1].isEqualTo(p[2])
                            || p[1].isEqualTo(p[3]) || p[2].isEqualTo(p[3]);
    if (worldDraw->regenType() == kKtGiStandardDisplay) {
        if (p[0].isEqualTo(p[3])) {
            (void)geometry.polygon(3, p);
        } else if (coincident) {
            const KtGePoint3d outline[4] = {p[0], p[1], p[3], p[2]};
            (void)geometry.polygon(4, outline);
        } else if (traceSegmentsCross(p[0], p[2], p[1], p[3], x)) {
            const KtGePoint3d first[3] = {p[0], p[1], x};
            const KtGePoint3d second[3] = {x, p[2], p[3]};
            (void)geometry.polygon(3, first);
            (void)geometry.polygon(3, second);
        } else if (traceSegmentsCross(p[0], p[1], p[2], p[3], x)) {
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
        static const int faces[5] = {4, 0, 1, 2, 3};
        (void)geometry.shell(4, corners, 5, faces, nullptr, nullptr, nullptr, nullptr, true);
    } else if (traceSegmentsCross(p[0], p[2], p[1], p[3], x)) {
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
    for (const KtGePoint3d &corner : m_corners)
        gripPoints.append(corner);
    if (std::fabs(getEDThickness()) > 1e-10 && getNormalVector().length() > 1e-10) {
        for (int i = 0; i < 4; ++i)
            gripPoints.append(raised(i));
    }
    return Tavo::eOk;
}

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
        if (index < 0 || index > 7)
            continue;
        if (index >= 4) {
            if (indices.contains(index - 4))
                continue;
            index -= 4;
        }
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
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    (void)assertWriteEnabled(true, true);
    recordGraphicsModified(true);
    for (KtGePoint3d &corner : m_corners)
        corner.transformBy(xform);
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
