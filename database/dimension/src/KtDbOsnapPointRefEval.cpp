// Point reference evaluation: from a path and a snap type back to a point, and the reference
// made from a pick, which settles its type and stored parameters from the geometry it hits.

#include "KtDb2dVertex.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCurve.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObjectPointer.h"
#include "KtDbPointRef.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtGeContext.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <cmath>
#include <memory>

namespace {

// The z of the stored point that tells it holds the start and end parameters of the main
// ellipse instead of a point.
constexpr double kPointRefParamMarker = 2e50;
// Twist angles, in radians, within this distance of zero are taken as no twist, which spares a
// rotation that would change nothing but the last digits.
constexpr double kPointRefTwistTol = 1e-10;
// How near two curve ends must be for evalIntersection to count them as joined.
constexpr double kPointRefEndTol = 1e-6;
// Two pi, the end angle of the closed ellipse that findNearPointParam builds.
constexpr double kPointRefFullTurn = 6.283185307179586;

bool pointRefHasParamMarker(const KtGePoint3d &point)
{
    // A band instead of an exact comparison, so a marker that lost some digits still counts. Both
    // bounds lie far beyond ordinary drawing coordinates.
    return point.z > 1e50 && point.z < 3e50;
}

/// The entity of a path for the length of a scope: a transient copy is deleted, an opened
/// entity closed.
class PointRefEntity
{
public:
    // subentPtr writes both flags while m_entity is being initialized. They are declared before
    // m_entity so that their own initializers have already run; declared after it, they would be
    // reset to false and a copy would be closed instead of deleted.
    explicit PointRefEntity(const KtDbFullSubentPath &path)
        : m_entity(KtDbPointRef::subentPtr(path, m_isCopy, m_isReversedArc))
    {}

    ~PointRefEntity() { release(); }

    // A second holder of the same pointer would delete or close the entity twice.
    PointRefEntity(const PointRefEntity &) = delete;
    PointRefEntity &operator=(const PointRefEntity &) = delete;

    // Null when the path is empty or its entity cannot be had. The pointer is good only while this
    // object lives.
    KtDbEntity *get() const { return m_entity; }

    bool isReversedArc() const { return m_isReversedArc; }

private:
    void release()
    {
        if (m_entity == nullptr)
            return;
        // The flag picks the one right way to let go: a copy is owned by this object, while an
        // opened entity belongs to the database and may only be closed.
        if (m_isCopy)
            delete m_entity;
        else
            (void)m_entity->close();
        m_entity = nullptr;
    }

    bool m_isCopy = false;
    bool m_isReversedArc = false;
    KtDbEntity *m_entity = nullptr;
};

/// The candidate nearest to pick; the first of equally near ones.
KtGePoint3d pointRefNearest(const KtArray<KtGePoint3d> &points, const KtGePoint3d &pick)
{
    // Needs at least one point. evalIntersection and evalSnapPoints both make sure of that before
    // they call.
    KtGePoint3d best = points[0];
    double bestDist = best.distanceTo(pick);
    for (int i = 1; i < points.length(); ++i) {
        const double dist = points[i].distanceTo(pick);
        if (dist < bestDist) {
            best = points[i];
            bestDist = dist;
        }
    }
    return best;
}

/// The point of a near-type reference: at param, or, on an ellipse whose parameters were stored
/// when the reference was made, at the place param had within the old range carried over to
/// the current one.
Tavo::ErrorStatus pointRefOsnapNear(const KtGePoint3d &stored, const KtDbCurve *curve, double param,
                                    KtGePoint3d &point)
{
    if (KtDbEllipse::cast(curve) != nullptr && pointRefHasParamMarker(stored)) {
        double s = 0.0;
        double e = 0.0;
        // When either end of the current range cannot be read, param is used unscaled.
        if (curve->getStartParam(s) == Tavo::eOk && curve->getEndParam(e) == Tavo::eOk) {
            const double s0 = stored.x;
            const double e0 = stored.y;
            // An old range of no length would divide by zero, so the parameter is shifted by the
            // change of the start instead. Otherwise it scales: stored range 0 to 2, current range
            // 1 to 5 and param 0.5 give 4 * 0.5 / 2 + 1 = 2.
            if (s0 == e0)
                param = param + s - s0;
            else
                param = (e - s) * std::fabs(param - s0) / std::fabs(e0 - s0) + s;
        }
    }
    return curve->getPointAtParam(param, point);
}

} // namespace

// ---- Geometry of paths ----------------------------------------------------------------------

KtDbEntity *KtDbPointRef::subentPtr(const KtDbFullSubentPath &path, bool &isCopy,
                                    bool &isReversedArc)
{
    // Both flags are set before the first return, so the caller can rely on them even when null
    // comes back.
    isCopy = false;
    isReversedArc = false;
    const KtDbObjectIdArray &ids = path.objectIds();
    if (ids.isEmpty())
        return nullptr;
    KtDbObject *object = nullptr;
    // Only the last id names the entity itself; the ids before it are its containers, which
    // calcTransform deals with.
    if (ktdbOpenKtDbObject(object, ids.last(), KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return nullptr;
    KtDbEntity *opened = KtDbEntity::cast(object);
    if (opened == nullptr) {
        (void)object->close();
        return nullptr;
    }
    // The opened entity gets a path of its own id only, since the containers are not its concern.
    KtDbEntity *sub = opened->subentPtr(KtDbFullSubentPath(ids.last(), path.subentId()));
    // A vertex that gives no subentity is tried again through the internal services, which build
    // the segment from the vertex id. If these are not there, the vertex itself is used.
    if (sub == nullptr
        && (KtDb2dVertex::cast(opened) != nullptr
            || KtDb3dPolylineVertex::cast(opened) != nullptr)) {
        TavoInternalServices *internal =
                s_pServices ? s_pServices->tavoInternalServices() : nullptr;
        if (internal != nullptr)
            sub = internal->pvGetSubEntFromPlineVertex(ids.last());
    }
    // A negative bulge runs clockwise, but an arc entity runs counterclockwise, so the arc made
    // for such a segment starts where the segment ends. evalPointGuts uses the flag to swap the
    // ends back.
    if (sub != nullptr && KtDbArc::cast(sub) != nullptr) {
        if (const KtDbPolyline *pline = KtDbPolyline::cast(opened)) {
            // Segment indices count from 1 and vertices from 0, so segment 3 reads the bulge of
            // vertex 2. Index 0 gives -1 and is turned away by the range test.
            const std::int64_t vertex = path.subentId().index() - 1;
            double bulge = 0.0;
            if (vertex >= 0 && vertex < static_cast<std::int64_t>(pline->numVerts())
                && pline->getBulgeAt(static_cast<unsigned int>(vertex), bulge) == Tavo::eOk)
                isReversedArc = bulge < 0.0;
        } else if (const KtDb2dVertex *vertex = KtDb2dVertex::cast(opened)) {
            isReversedArc = vertex->bulge() < 0.0;
        }
    }
    KtDbEntity *result = opened;
    // The subentity stands on its own, so the opened entity can be closed at once; from here on
    // the caller has to delete the result.
    if (sub != nullptr) {
        (void)opened->close();
        result = sub;
        isCopy = true;
    }
    // With no container there is nothing to transform, so the result may be the database entity
    // itself, still open for read.
    if (ids.length() < 2)
        return result;
    KtGeMatrix3d xform;
    if (!calcTransform(ids, xform)) {
        // Let go by the same rule as PointRefEntity, since the caller gets null and can no longer
        // do it.
        if (isCopy)
            delete result;
        else
            (void)result->close();
        isCopy = false;
        return nullptr;
    }
    // Transforming the opened entity would alter the drawing, so a clone takes its place and the
    // original is closed.
    if (!isCopy) {
        KtDbEntity *copy = KtDbEntity::cast(result->clone());
        (void)result->close();
        if (copy == nullptr)
            return nullptr;
        result = copy;
        isCopy = true;
    }
    (void)result->transformBy(xform);
    return result;
}

bool KtDbPointRef::calcTransform(const KtDbObjectIdArray &ids, KtGeMatrix3d &xform)
{
    xform.setToIdentity();
    if (ids.length() < 2)
        return true;
    // Stops before the last id, which is the entity and not a container. With fewer than two ids
    // the matrix stays the identity.
    for (int i = 0; i + 1 < ids.length(); ++i) {
        KtDbObjectPointer<KtDbObject> object(ids[i], KtDb::kForRead);
        // A container that cannot be opened makes the whole chain useless; xform may then hold
        // only the outer steps, and subentPtr drops it.
        if (object.openStatus() != Tavo::eOk)
            return false;
        KtGeMatrix3d step;
        if (const KtDbBlockReference *insert = KtDbBlockReference::cast(object.object())) {
            KtDbObjectPointer<KtDbBlockTableRecord> record(insert->blockTableRecord(),
                                                           KtDb::kForRead);
            if (record.openStatus() != Tavo::eOk)
                return false;
            // The block transform already takes the block's base point off; taking the
            // record's origin off once more would move nested geometry by it twice.
            step = insert->blockTransform();
        } else if (const KtDbViewport *viewport = KtDbViewport::cast(object.object())) {
            step = mswcsToPswcs(viewport);
        }
        // Ids run from the outermost container inward, so each step is multiplied on the right.
        // For ids A, B, line the matrix is A * B: a point passes through B first and then A.
        xform = xform * step;
    }
    return true;
}

KtGeMatrix3d KtDbPointRef::wcsToDcsMatrix(const KtDbViewport *viewport)
{
    if (viewport == nullptr)
        return KtGeMatrix3d::kIdentity;
    // Three steps follow one another: onto the view plane, turned by the twist, then shifted to
    // the target. Each new matrix goes on the left because it acts after those before it.
    KtGeMatrix3d matrix = KtGeMatrix3d::worldToPlane(viewport->viewDirection());
    const double twist = viewport->twistAngle();
    if (twist > kPointRefTwistTol || twist < -kPointRefTwistTol)
        matrix = KtGeMatrix3d::rotation(twist, KtGeVector3d::kZAxis, KtGePoint3d::kOrigin) * matrix;
    // The target must be taken through the twist as well, or the shift would miss it. A target
    // landing at (10, 5, 0) gives a shift of (-10, -5, 0).
    const KtGePoint3d target = matrix * viewport->viewTarget();
    if (!target.isEqualTo(KtGePoint3d::kOrigin))
        matrix = KtGeMatrix3d::translation(KtGePoint3d::kOrigin - target) * matrix;
    return matrix;
}

KtGeMatrix3d KtDbPointRef::mswcsToPswcs(const KtDbViewport *viewport)
{
    if (viewport == nullptr)
        return KtGeMatrix3d::kIdentity;
    const double viewHeight = viewport->viewHeight();
    const double height = viewport->height();
    // A viewport without a view, or without a height, shows nothing to scale by.
    if (viewHeight == 0.0 || height == 0.0)
        return wcsToDcsMatrix(viewport);
    // Paper units per view unit: a viewport 100 high showing a view 200 high gives 0.5.
    const double s = height / viewHeight;
    const KtGePoint2d viewCenter = viewport->viewCenter();
    const KtGePoint3d center = viewport->centerPoint();
    KtGeMatrix3d scaling;
    scaling.setToScaling(s, KtGePoint3d::kOrigin);
    // Puts the view center on the viewport center. With s = 0.5, view center (40, 20) and center
    // (100, 60), the shift is (80, 50), and (40, 20) lands at (20 + 80, 10 + 50) = (100, 60).
    scaling.setTranslation(
            KtGeVector3d(center.x - s * viewCenter.x, center.y - s * viewCenter.y, 0.0));
    return scaling * wcsToDcsMatrix(viewport);
}

// ---- The reference made from a pick --------------------------------------------------------

KtDbOsnapPointRef::KtDbOsnapPointRef(OsnapType type, const KtDbFullSubentPath *idPath,
                                     const KtDbFullSubentPath *intIdPath,
                                     const KtGePoint3d *pickPoint, KtDbPointRef *lastPointRef)
    : m_osnapType(type), m_lastPointRef(lastPointRef)
{
    // The paths must be in place first, because the evaluation and parameter lookups further down
    // open their entities through them.
    if (intIdPath)
        assignPath(false, *intIdPath);
    if (idPath)
        assignPath(true, *idPath);
    // Set before the ends are evaluated below: evalPointGuts swaps the ends of a reversed arc only
    // when it finds the marker.
    if (type == kSnapEndpoint || type == kSnapStartpoint)
        m_point.z = kPointRefParamMarker;
    if (pickPoint) {
        if (type == kSnapNone) {
            m_point = *pickPoint;
        } else if (type == kSnapEndpoint) {
            KtGePoint3d start;
            KtGePoint3d end;
            // An endpoint pick settles on one end of the curve. The start wins when it is nearer
            // or equally near; if either end cannot be evaluated, the type stays kSnapEndpoint.
            if (evalPointGuts(kSnapStartpoint, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin, start)
                        == Tavo::eOk
                && evalPointGuts(kSnapEndpoint, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin, end)
                           == Tavo::eOk
                && !(pickPoint->distanceTo(end) < pickPoint->distanceTo(start)))
                m_osnapType = kSnapStartpoint;
        }
        m_nearPointParam = findNearPointParam(*pickPoint);
    }
    double start = 0.0;
    double end = 0.0;
    // On an ellipse the range is kept beside the parameter just found, so pointRefOsnapNear can
    // rescale it after the ellipse changes. A free point is left out, since this would overwrite
    // the picked coordinates in m_point.
    if (type != kSnapNone && getEllipseParams(start, end))
        m_point.set(start, end, kPointRefParamMarker);
}

// ---- Evaluation -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbOsnapPointRef::evalPoint(KtGePoint3d &point) const
{
    // A free point in its own space needs no entity, so nothing is opened for it.
    if (m_osnapType == kSnapNone && !isTransSpatial(true)) {
        point = m_point;
        return Tavo::eOk;
    }
    KtGePoint3d pick = KtGePoint3d::kOrigin;
    KtGePoint3d last = KtGePoint3d::kOrigin;
    KtGePoint3d near = KtGePoint3d::kOrigin;
    // These snaps can have several solutions. The point at the stored parameter stands in for the
    // original pick, so the solution nearest to it is chosen again.
    switch (m_osnapType) {
    case kSnapIntersection:
    case kSnapPerpendicular:
    case kSnapTangent:
    case kSnapApparentIntersection:
        (void)evalPointGuts(kSnapNearest, pick, last, near);
        pick = near;
        last = near;
        break;
    default:
        break;
    }
    const KtDbOsnapPointRef *nested = KtDbOsnapPointRef::cast(m_lastPointRef);
    // A nested reference supplies its own current point as the last point and replaces the near
    // point set above. The call recurses, so a chain of references must not lead back to itself.
    if (nested != nullptr && nested->osnapType() != kSnapNone)
        (void)nested->evalPoint(last);
    return evalPointGuts(m_osnapType, pick, last, point);
}

KtGePoint3d KtDbOsnapPointRef::nearPoint() const
{
    KtGePoint3d point;
    // The origin stands for failure here, so a caller cannot tell it from a near point that really
    // lies there.
    if (evalPointGuts(kSnapNearest, KtGePoint3d::kOrigin, KtGePoint3d::kOrigin, point) != Tavo::eOk)
        return KtGePoint3d::kOrigin;
    return point;
}

Tavo::ErrorStatus KtDbOsnapPointRef::evalPointGuts(OsnapType type, const KtGePoint3d &pickPoint,
                                                   const KtGePoint3d &lastPoint,
                                                   KtGePoint3d &point) const
{
    // Holds the entity for the whole call, so each early return below also deletes or closes it.
    const PointRefEntity main(m_idPath);
    KtDbEntity *entity = main.get();
    if (entity == nullptr) {
        // Without an entity only a free point still has an answer, namely its stored coordinates.
        if (type != kSnapNone)
            return Tavo::eInvalidInput;
        point = m_point;
        return Tavo::eOk;
    }
    // An insert as a whole offers only its insertion point. Geometry inside it is reached by a
    // longer path that ends at the nested entity.
    if (KtDbBlockReference::cast(entity) != nullptr && type != kSnapInsertion)
        return Tavo::eInvalidInput;
    const bool ts = isTransSpatial(true);
    const KtDbCurve *curve = KtDbCurve::cast(entity);
    Tavo::ErrorStatus es = Tavo::eOk;
    switch (type) {
    case kSnapEndpoint:
    case kSnapStartpoint: {
        if (curve == nullptr)
            return Tavo::eInvalidInput;
        // A ray has no end point, so both types give its start.
        bool atEnd = type == kSnapEndpoint && KtDbRay::cast(curve) == nullptr;
        // On a reversed arc the start of the segment is the end of the arc, so the choice is
        // turned round. Without the marker in m_point the ends are taken as the arc has them.
        if (KtDbArc::cast(curve) != nullptr && main.isReversedArc()
            && pointRefHasParamMarker(m_point))
            atEnd = type == kSnapStartpoint;
        es = atEnd ? curve->getEndPoint(point) : curve->getStartPoint(point);
        break;
    }
    case kSnapQuadrant:
        if (curve == nullptr)
            return Tavo::eInvalidInput;
        // No quadrants are searched: the stored parameter already names the place on the curve.
        es = pointRefOsnapNear(m_point, curve, m_nearPointParam, point);
        break;
    case kSnapNearest: {
        if (curve == nullptr)
            return Tavo::eInvalidInput;
        if (const KtDbLine *line = KtDbLine::cast(curve)) {
            const double length = line->startPoint().distanceTo(line->endPoint());
            es = line->getPointAtParam(length * m_nearPointParam, point);
        } else {
            es = pointRefOsnapNear(m_point, curve, m_nearPointParam, point);
        }
        break;
    }
    case kSnapIntersection:
    case kSnapApparentIntersection:
        return evalIntersection(entity, pickPoint, point);
    case kSnapMidpoint:
    case kSnapCenter:
    case kSnapNode:
    case kSnapInsertion:
    case kSnapPerpendicular:
    case kSnapTangent:
        es = evalSnapPoints(entity, type, pickPoint, lastPoint, point);
        break;
    case kSnapNone: {
        if (!ts) {
            point = m_point;
            return Tavo::eOk;
        }
        // For a path across spaces the first id is the viewport. The stored point is carried
        // through it to paper space; if the viewport does not open, the point is kept and only its
        // z is cleared.
        KtDbObjectPointer<KtDbViewport> viewport(m_idPath.objectIds()[0], KtDb::kForRead);
        point = m_point;
        if (viewport.openStatus() == Tavo::eOk)
            point.transformBy(mswcsToPswcs(viewport.object()));
        point.z = 0.0;
        return Tavo::eOk;
    }
    default:
        return Tavo::eInvalidInput;
    }
    // Paper space is flat, so what is left of the depth of model geometry is taken off.
    if (es == Tavo::eOk && ts)
        point.z = 0.0;
    return es;
}

Tavo::ErrorStatus KtDbOsnapPointRef::evalIntersection(const KtDbEntity *entity,
                                                      const KtGePoint3d &pickPoint,
                                                      KtGePoint3d &point) const
{
    const PointRefEntity second(m_intIdPath);
    if (second.get() == nullptr)
        return Tavo::eInvalidInput;
    // Extending both operands lets the reference hold on when the curves no longer reach each
    // other.
    KtDb::Intersect mode = KtDb::kExtendBothOperands;
    const KtDbCurve *first = KtDbCurve::cast(entity);
    const KtDbCurve *other = KtDbCurve::cast(second.get());
    // Equal ids mean two pieces of the same object, such as two segments of a polyline. If they
    // are joined at an end, that joint already is an intersection, and extending them could add
    // others away from it.
    if (m_idPath.objectIds() == m_intIdPath.objectIds() && first != nullptr && other != nullptr) {
        KtGePoint3d ends[4];
        if (first->getStartPoint(ends[0]) == Tavo::eOk && first->getEndPoint(ends[1]) == Tavo::eOk
            && other->getStartPoint(ends[2]) == Tavo::eOk
            && other->getEndPoint(ends[3]) == Tavo::eOk) {
            KtGeTol tol;
            tol.setPointTol(kPointRefEndTol);
            // Compares each end of the first curve, at 0 and 1, with each end of the second, at 2
            // and 3; one match is enough.
            for (int i = 0; i < 2; ++i) {
                for (int j = 2; j < 4; ++j) {
                    if (ends[i].isEqualTo(ends[j], tol))
                        mode = KtDb::kExtendNeither;
                }
            }
        }
    }
    KtArray<KtGePoint3d> points;
    // Success guarantees at least one point, which pointRefNearest needs.
    if (getIntPoints(entity, second.get(), mode, points, 0, 0) != Tavo::eOk)
        return Tavo::eInvalidInput;
    point = pointRefNearest(points, pickPoint);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::evalSnapPoints(const KtDbEntity *entity, OsnapType type,
                                                    const KtGePoint3d &pickPoint,
                                                    const KtGePoint3d &lastPoint,
                                                    KtGePoint3d &point) const
{
    if (type == kSnapInsertion) {
        if (const KtDbText *text = KtDbText::cast(entity)) {
            const KtDb::TextHorzMode horizontal = text->horizontalMode();
            // Text set from the left on the baseline, aligned or fitted is placed by its position;
            // with other justifications the alignment point is the one that places it.
            const bool atPosition =
                    text->verticalMode() == KtDb::kTextBase
                    && (horizontal == KtDb::kTextLeft || horizontal == KtDb::kTextAlign
                        || horizontal == KtDb::kTextFit);
            point = atPosition ? text->position() : text->alignmentPoint();
            return Tavo::eOk;
        }
    }
    const std::int64_t marker = m_idPath.subentId().index();
    KtArray<KtGePoint3d> points;
    // The snap type is cast straight to the snap mode, so the values of the two enumerations have
    // to agree.
    const Tavo::ErrorStatus es = entity->getOsnapPoints(
            static_cast<KtDb::OsnapMode>(type), static_cast<std::intptr_t>(marker), pickPoint,
            lastPoint, KtGeMatrix3d::kIdentity, points);
    if (es != Tavo::eOk)
        return es;
    // No candidates is a failure, and the test also guards the access to the first point in
    // pointRefNearest.
    if (points.isEmpty())
        return Tavo::eInvalidInput;
    if (type == kSnapNode) {
        if (const KtDbMText *mtext = KtDbMText::cast(entity)) {
            // The subentity index names one of four nodes, and normally marker 1 to 4 means point
            // 0 to 3. Top right attachment accepts only 3 and 4, read as points 1 and 2; bottom
            // left accepts only 4, read as point 2.
            if (marker < 1 || marker > 4)
                return Tavo::eInvalidInput;
            std::int64_t index = marker - 1;
            if (mtext->attachment() == KtDbMText::kTopRight) {
                if (marker < 3)
                    return Tavo::eInvalidInput;
                index = marker - 2;
            } else if (mtext->attachment() == KtDbMText::kBottomLeft) {
                if (marker != 4)
                    return Tavo::eInvalidInput;
                index = 2;
            }
            // The entity may return fewer points than the marker asks for.
            if (index >= points.length())
                return Tavo::eInvalidInput;
            point = points[static_cast<int>(index)];
            return Tavo::eOk;
        }
    }
    point = pointRefNearest(points, pickPoint);
    return Tavo::eOk;
}

double KtDbOsnapPointRef::findNearPointParam(const KtGePoint3d &pickPoint) const
{
    const PointRefEntity main(m_idPath);
    const KtDbCurve *curve = KtDbCurve::cast(main.get());
    // Anything that is not a curve, or a path that gives no entity, has no parameter and gets 0.
    if (curve == nullptr)
        return 0.0;
    KtGePoint3d at = pickPoint;
    // A pick made through a viewport is flat, while the transformed curve may have depth, so the
    // point is carried along z onto the curve. The fallback resets it because a failed call may
    // have changed it.
    if (isTransSpatial(true)
        && curve->getClosestPointTo(pickPoint, KtGeVector3d::kZAxis, at, false) != Tavo::eOk)
        at = pickPoint;
    double param = 0.0;
    if ((m_osnapType == kSnapIntersection || m_osnapType == kSnapApparentIntersection)) {
        if (const KtDbEllipse *ellipse = KtDbEllipse::cast(curve)) {
            // An intersection found by extension can lie outside the arc of the ellipse. Measured
            // on the closed ellipse with the same axes, such a point still gets a parameter.
            const KtDbEllipse full(ellipse->center(), ellipse->normal(), ellipse->majorAxis(),
                                   ellipse->radiusRatio(), 0.0, kPointRefFullTurn);
            (void)full.getParamAtPoint(at, param);
            return param;
        }
    }
    // A center pick does not lie on the curve, so the start parameter serves as a fixed place on
    // it.
    if (m_osnapType == kSnapCenter) {
        (void)curve->getStartParam(param);
        return param;
    }
    (void)curve->getParamAtPoint(at, param);
    if (const KtDbLine *line = KtDbLine::cast(curve)) {
        const double length = line->startPoint().distanceTo(line->endPoint());
        // A line of no length has its only point at the start.
        param = length > 0.0 ? param / length : 0.0;
    }
    return param;
}

bool KtDbOsnapPointRef::getEllipseParams(double &startParam, double &endParam) const
{
    const PointRefEntity main(m_idPath);
    const KtDbEllipse *ellipse = KtDbEllipse::cast(main.get());
    if (ellipse == nullptr)
        return false;
    // On false the two values may be only partly set; the constructor reads them only on true.
    return ellipse->getStartParam(startParam) == Tavo::eOk
           && ellipse->getEndParam(endParam) == Tavo::eOk;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIntPoints(const KtDbEntity *first, const KtDbEntity *second,
                                                  KtDb::Intersect mode,
                                                  KtArray<KtGePoint3d> &points,
                                                  std::intptr_t firstMarker,
                                                  std::intptr_t secondMarker) const
{
    if (first == nullptr || second == nullptr)
        return Tavo::eInvalidInput;
    // The array may already hold points, so only growth counts as a hit. A call that succeeds
    // without adding one is reported as eInvalidInput.
    const int before = points.length();
    if (first->intersectWith(second, mode, points, firstMarker, secondMarker) != Tavo::eOk
        || points.length() <= before)
        return Tavo::eInvalidInput;
    return Tavo::eOk;
}
