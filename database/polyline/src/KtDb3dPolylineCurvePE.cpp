// The 3D polyline's curve protocol extension: offsets and extending to a point.

#include "KtDb3dPolylineCurvePE.h"

#include "KtArray.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbUtil.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveEnums.h"
#include "KtGeEntity3d.h"
#include "KtGeEntityId.h"
#include "KtGeInterval.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGePolyline3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

KtRxObject *makeKtDb3dPolylineCurvePE()
{
    return new KtDb3dPolylineCurvePE;
}

/// The points of one offset piece: the fit points of a polyline of the geometry library, or the
/// start of each component and the end of the last of a composite (a composite of more than two
/// components that ends where it starts is closed, its start not repeated). False for any other
/// piece.
bool poly3dPEPiecePoints(const KtGeCurve3d &piece, KtArray<KtGePoint3d> &points, bool &closed)
{
    closed = false;
    if (piece.type() == KtGe::kPolyline3d) {
        const auto &polyline = static_cast<const KtGePolyline3d &>(piece);
        for (int i = 0; i < polyline.numFitPoints(); ++i)
            points.append(polyline.fitPointAt(i));
        return true;
    }
    if (piece.type() != KtGe::kCompositeCurve3d)
        return false;
    KtArray<KtGeCurve3d *> components;
    static_cast<const KtGeCompositeCurve3d &>(piece).getCurveList(components);
    for (int i = 0; i < components.length(); ++i) {
        KtGeInterval range;
        KtGePoint3d start;
        KtGePoint3d end;
        components[i]->getInterval(range, start, end);
        points.append(start);
        if (i + 1 == components.length()) {
            if (end.isEqualTo(points[0]) && points.length() > 2)
                closed = true;
            else
                points.append(end);
        }
    }
    return true;
}

/// A new 3D polyline through the points, with the database's defaults; null without points.
KtDb3dPolyline *poly3dPEFromPoints(const KtArray<KtGePoint3d> &points, bool closed,
                                   KtDbDatabase *db)
{
    if (points.isEmpty())
        return nullptr;
    auto *made = new KtDb3dPolyline;
    if (db)
        made->setDatabaseDefaults(db);
    for (int i = 0; i < points.length(); ++i) {
        auto *vertex = new KtDb3dPolylineVertex(points[i]);
        if (db)
            vertex->setDatabaseDefaults(db);
        if (made->appendVertex(vertex) != Tavo::eOk)
            delete vertex;
    }
    if (closed)
        (void)made->makeClosed();
    return made;
}

/// The 3D polyline's own reading of OFFSETGAPTYPE: 0 extends the offset pieces to where they
/// meet, 1 fillets the gaps and every other value chamfers them.
KtGe::OffsetCrvExtType poly3dPEGapType()
{
    switch (KtDbCurvePE::offsetGapSetting()) {
    case 0:
        return KtGe::kExtend;
    case 1:
        return KtGe::kFillet;
    default:
        return KtGe::kChamfer;
    }
}

/// The offset of a path of straight segments in the plane of normal, for geometry whose own
/// trimmed offset gives nothing: the path is laid into the plane's coordinates as a lightweight
/// polyline, which offsets and joins its segments, and each result is read back through its
/// vertices (a filleted gap comes back as the chord of its arc). False when the geometry is not
/// such a path or the offset leaves nothing.
bool poly3dPEPathOffset(const KtGeCurve3d &geCurve, const KtGeVector3d &normal, double distance,
                        KtGe::OffsetCrvExtType gapType, KtDbDatabase *db, KtArray<void *> &curves)
{
    if (normal.isZeroLength(KtGeContext::gTol))
        return false;
    if (geCurve.type() == KtGe::kCompositeCurve3d) {
        KtArray<KtGeCurve3d *> components;
        static_cast<const KtGeCompositeCurve3d &>(geCurve).getCurveList(components);
        for (int i = 0; i < components.length(); ++i) {
            if (components[i]->type() != KtGe::kLineSeg3d)
                return false;
        }
    } else if (geCurve.type() != KtGe::kPolyline3d) {
        return false;
    }
    KtArray<KtGePoint3d> points;
    bool closed = false;
    if (!poly3dPEPiecePoints(geCurve, points, closed))
        return false;
    // A polyline of the geometry library closes by repeating its first point.
    if (!closed && points.length() > 3 && points.last().isEqualTo(points.first())) {
        points.removeLast();
        closed = true;
    }
    if (points.length() < 2)
        return false;

    const KtGeVector3d unitNormal = normal.normal();
    const bool zAxis = unitNormal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol);
    const KtGeMatrix3d toPlane = zAxis ? KtGeMatrix3d() : KtGeMatrix3d::worldToPlane(unitNormal);
    KtDbPolyline path;
    (void)path.setNormal(unitNormal);
    double elevation = 0.0;
    for (int i = 0; i < points.length(); ++i) {
        const KtGePoint3d inPlane = toPlane * points[i];
        if (i == 0)
            elevation = inPlane.z;
        else if (std::fabs(inPlane.z - elevation) > KtGeContext::gTol.pointTol())
            return false; // not in a plane of that normal
        (void)path.addVertexAt(path.numVerts(), KtGePoint2d(inPlane.x, inPlane.y));
    }
    path.setElevation(elevation);
    path.setClosed(closed);

    KtDbPolylineCurvePE offsetter;
    KtArray<void *> offsets;
    if (offsetter.getOffsetCurvesWithGapType(&path, unitNormal, distance, gapType, offsets)
        != Tavo::eOk)
        return false;
    bool produced = false;
    for (int i = 0; i < offsets.length(); ++i) {
        auto *offset = static_cast<KtDbEntity *>(offsets[i]);
        if (const KtDbPolyline *lw = KtDbPolyline::cast(offset)) {
            KtArray<KtGePoint3d> world;
            for (unsigned int v = 0; v < lw->numVerts(); ++v) {
                KtGePoint3d point;
                if (lw->getPointAt(v, point) == Tavo::eOk)
                    world.append(point);
            }
            if (KtDb3dPolyline *polyline = poly3dPEFromPoints(world, lw->isClosed(), db)) {
                curves.append(polyline);
                produced = true;
            }
        }
        delete offset;
    }
    return produced;
}

} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolylineCurvePE, KtDbCurvePE, L"KtDb3dPolylineCurvePE", L"KtDbCurvePE", 0,
                  0, 0, makeKtDb3dPolylineCurvePE, nullptr, nullptr)

KtDb3dPolylineCurvePE::~KtDb3dPolylineCurvePE() = default;

Tavo::ErrorStatus KtDb3dPolylineCurvePE::getOffsetCurves(const KtDbCurve *curve,
                                                         const KtGeVector3d &normal,
                                                         double distance,
                                                         KtArray<void *> &curves) const
{
    KtDbDatabase *db = curve ? curve->database() : nullptr;
    const KtGe::OffsetCrvExtType extension = poly3dPEGapType();
    KtGeCurve3d *geCurve = KtDbUtil::asKtGeCurve(curve, false, false);
    if (!geCurve)
        return Tavo::eInvalidInput;
    KtArray<void *> offsets;
    geCurve->getTrimmedOffset(distance, normal, offsets, extension, KtGeContext::gTol);
    bool produced = false;
    for (int i = 0; i < offsets.length(); ++i) {
        auto *piece = static_cast<KtGeCurve3d *>(static_cast<KtGeEntity3d *>(offsets[i]));
        KtArray<KtGePoint3d> points;
        bool closed = false;
        if (poly3dPEPiecePoints(*piece, points, closed)) {
            if (KtDb3dPolyline *polyline = poly3dPEFromPoints(points, closed, db)) {
                curves.append(polyline);
                produced = true;
            }
        }
        delete piece;
    }
    if (offsets.isEmpty())
        produced = poly3dPEPathOffset(*geCurve, normal, distance, extension, db, curves);
    delete geCurve;
    return produced ? Tavo::eOk : Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDb3dPolylineCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                         KtArray<void *> &curves) const
{
    if (!curve || !KtDb3dPolyline::cast(curve) || !curve->isPlanar())
        return Tavo::eInvalidInput;
    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    if (curve->getPlane(plane, planarity) != Tavo::eOk || planarity == KtDb::kLinear)
        return Tavo::eInvalidInput;
    KtGeVector3d normal = plane.normal();
    if (distance < 0.0 && normal.perpVector().x > 0.0)
        normal = -normal;
    return getOffsetCurves(curve, normal, distance, curves);
}

Tavo::ErrorStatus KtDb3dPolylineCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDb3dPolylineCurvePE::extend(KtDbCurve *curve, bool extendStart,
                                                const KtGePoint3d &point) const
{
    auto *polyline = KtDb3dPolyline::cast(curve);
    if (!polyline)
        return Tavo::eInvalidInput;
    const bool resident = !polyline->objectId().isNull();
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    if (!it)
        return Tavo::eInvalidInput;
    // The two vertices at the end to extend, in chain order; the moving one opens for write.
    std::vector<KtDbObjectId> ids;
    std::vector<KtDbEntity *> entities;
    for (it->start(); !it->done(); it->step()) {
        ids.push_back(it->objectId());
        entities.push_back(resident ? nullptr : it->entity());
    }
    if (ids.size() < 2)
        return Tavo::eInvalidInput;
    const std::size_t moving = extendStart ? 0 : ids.size() - 1;
    const std::size_t fixed = extendStart ? 1 : ids.size() - 2;
    auto open = [&](std::size_t index, KtDb::OpenMode mode, bool &opened) {
        opened = false;
        if (!resident)
            return KtDb3dPolylineVertex::cast(entities[index]);
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[index], mode, false) != Tavo::eOk)
            return static_cast<KtDb3dPolylineVertex *>(nullptr);
        auto *vertex = KtDb3dPolylineVertex::cast(object);
        if (!vertex)
            (void)object->close();
        opened = vertex != nullptr;
        return vertex;
    };
    bool movingOpened = false;
    bool fixedOpened = false;
    KtDb3dPolylineVertex *end = open(moving, KtDb::kForWrite, movingOpened);
    KtDb3dPolylineVertex *next = open(fixed, KtDb::kForRead, fixedOpened);
    Tavo::ErrorStatus es = Tavo::eInvalidInput;
    if (end && next) {
        const KtGePoint3d a = end->position();
        const KtGePoint3d b = next->position();
        // The point must lie beyond the end on the extension of the end segment.
        if ((a - point).isCodirectionalTo(b - a, KtGeContext::gTol)) {
            (void)end->setPosition(point);
            es = Tavo::eOk;
        }
    }
    if (movingOpened)
        (void)end->close();
    if (fixedOpened)
        (void)next->close();
    return es;
}
