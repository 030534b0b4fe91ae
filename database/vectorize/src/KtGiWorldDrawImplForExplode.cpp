/*
 * Turns the drawing of an entity into new database entities. explode() draws the source with this
 * object as its own draw context; the primitive calls it receives become lines, arcs, polylines,
 * solids, meshes and the like, gathered in m_entities and then handed to the caller. World
 * geometry calls either build one entity and pass it to addEntity, or note the list length, run a
 * conveyor operation and transform what was added since. The current traits and the top model
 * transform are shared state that decides how a new entity looks and where it lies. Nested
 * entities are copied whole where possible and otherwise exploded and drawn piece by piece. The
 * free functions at the end put this drawer into the entity draw hooks and take it out again.
 */
#include "KtGiWorldDrawImplForExplode.h"

#include "KtCmColor.h"
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbFaceRecord.h"
#include "KtDbHatch.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPointSetPlane.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbPolyline.h"
#include "KtDbRay.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePoint2d.h"
#include "KtGiContext.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <cmath>
#include <iterator>

namespace {
// Limit for mesh rows, mesh columns and shell vertices. These are narrowed to short later, and
// vertex numbers are stored one higher than their index: index 32765 becomes 32766, which still
// fits in 16 signed bits.
constexpr int kMaxMeshSize = 32766;

/// Whether the model transform is the identity within the global tolerance.
bool isIdentityTransform(const KtGeMatrix3d &m)
{
    return m.isEqualTo(KtGeMatrix3d::kIdentity, KtGeContext::gTol);
}

/// The point of p in the plane matrix w, as a 2D point.
KtGePoint2d planePoint(const KtGeMatrix3d &w, const KtGePoint3d &p)
{
    // The depth q.z is dropped here, so callers must store it separately, as the elevation of the
    // polyline or hatch.
    const KtGePoint3d q = w * p;
    return KtGePoint2d(q.x, q.y);
}
} // namespace

// The context made here must stay a KtGiContextBase, because explode() casts it to that type
// without a check. The draw context flags are added to those already set, so earlier bits survive.
KtGiWorldDrawImplForExplode::KtGiWorldDrawImplForExplode()
{
    setContext(new KtGiContextBase);
    setDrawContext(this);
    setDrawContextFlags(drawContextFlagsValue() | 0x2u | kDrawShxText | kDrawTrueTypeText);
}

KtGiWorldDrawImplForExplode::~KtGiWorldDrawImplForExplode() = default;

Tavo::ErrorStatus KtGiWorldDrawImplForExplode::explode(const KtDbEntity *entity,
                                                       KtArray<KtRxObject *> &entitySet)
{
    // The array may already hold objects from the caller, so success is judged by growth and not
    // by length. With 2 objects before and 5 after the result is eOk; an entity that draws nothing
    // leaves 2 and gives eCannotExplodeEntity. The results of setAttributes and of the draw itself
    // play no part.
    const int before = entitySet.length();
    if (entity == nullptr)
        return Tavo::eCannotExplodeEntity;
    // An entity outside a database falls back to the working database, if host services exist.
    // Otherwise the context gets null, and getDatabase() returns that during the draw.
    KtDbDatabase *db = entity->database();
    if (db == nullptr && s_pServices != nullptr)
        db = s_pServices->workingDatabase();
    static_cast<KtGiContextBase *>(giContextPtr())->setDatabase(db);
    (void)setAttributes(const_cast<KtDbEntity *>(entity));
    (void)worldDrawEntity(entity);
    // m_entities is not emptied afterwards, so a second explode() on the same object would hand
    // out the first results again. ktgiExplodeEntity makes a new object for each call.
    getEntityArray(entitySet);
    return entitySet.length() > before ? Tavo::eOk : Tavo::eCannotExplodeEntity;
}

// Appends the bare pointers, so the list and the caller's array refer to the same entities. From
// here on the caller is responsible for them; nothing in this class deletes them after the
// hand-over.
void KtGiWorldDrawImplForExplode::getEntityArray(KtArray<KtRxObject *> &entitySet) const
{
    for (KtDbEntity *entity : m_entities)
        entitySet.append(entity);
}

KtDbDatabase *KtGiWorldDrawImplForExplode::getDatabase() const
{
    KtGiContext *context = giContextPtr();
    return context ? context->database() : nullptr;
}

// A false result from worldDraw means the drawable still has something to draw per viewport, so
// viewportDraw runs on this same object and its primitives join the same list. The cast is needed
// because both draw calls are made on a non-const drawable.
bool KtGiWorldDrawImplForExplode::worldDrawEntity(const KtDbEntity *entity)
{
    auto *drawable = const_cast<KtDbEntity *>(entity);
    const bool drawn = drawable->worldDraw(this);
    if (!drawn)
        drawable->viewportDraw(this);
    return drawn;
}

KtGiRegenType KtGiWorldDrawImplForExplode::regenType() const
{
    return kKtGiForExplode;
}

// ---- Adding entities ------------------------------------------------------------------------

void KtGiWorldDrawImplForExplode::addEntity(KtDbEntity *entity, bool transform)
{
    if (entity == nullptr)
        return;
    if (transform) {
        KtGeMatrix3d m;
        getModelToWorldTransform(m);
        // An identity transform skips transformBy altogether. If the entity refuses the transform
        // in place, a transformed copy takes its place; the first entity is deleted in both
        // outcomes, and when no copy comes back nothing is added.
        if (!isIdentityTransform(m) && entity->transformBy(m) != Tavo::eOk) {
            KtDbEntity *copy = nullptr;
            const Tavo::ErrorStatus es = entity->getTransformedCopy(m, copy);
            delete entity;
            if (es != Tavo::eOk || copy == nullptr)
                return;
            entity = copy;
        }
    }
    // Traits are set after the transform, so they land on the entity that is really stored, which
    // may be the copy.
    setCurrTraitsTo(entity);
    m_entities.push_back(entity);
}

// Stores an entity without transforming it. The conveyor operations use this with model
// coordinates, and the circle, arc and mesh calls then run transformEntitiesFrom over the new tail
// of the list. Null is ignored, so a maker's result can be passed straight in.
void KtGiWorldDrawImplForExplode::appendWithTraits(KtDbEntity *entity)
{
    if (entity == nullptr)
        return;
    setCurrTraitsTo(entity);
    m_entities.push_back(entity);
}

// Stores the entity as it is. Neither the transform nor the current traits are applied, because
// draw() passes a copy that is already transformed and has its own layer, colour and linetype.
void KtGiWorldDrawImplForExplode::addTransformedCopy(KtDbEntity *entity)
{
    if (entity != nullptr)
        m_entities.push_back(entity);
}

// Applies the model transform to the entities from index first to the end. Callers take first as
// the entity count before they add anything: with 5 entities in the list, a circle becomes index 5
// and only that one is moved. Entities already in place must not be included, or they would be
// transformed twice.
void KtGiWorldDrawImplForExplode::transformEntitiesFrom(std::size_t first)
{
    KtGeMatrix3d m;
    getModelToWorldTransform(m);
    if (first >= m_entities.size() || isIdentityTransform(m))
        return;
    auto it = m_entities.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(first));
    while (it != m_entities.end()) {
        KtDbEntity *entity = *it;
        if (entity->transformBy(m) == Tavo::eOk) {
            ++it;
            continue;
        }
        KtDbEntity *copy = nullptr;
        const Tavo::ErrorStatus es = entity->getTransformedCopy(m, copy);
        delete entity;
        if (es != Tavo::eOk || copy == nullptr) {
            // erase returns the position after the removed element, so the iterator is not
            // advanced again here; doing so would skip an entity.
            it = m_entities.erase(it);
            continue;
        }
        *it = copy;
        ++it;
    }
}

void KtGiWorldDrawImplForExplode::setCurrTraitsTo(KtDbEntity *entity)
{
    // Pending attribute changes must be brought up to date before the getters below are read. The
    // setter results are ignored, so one refused property does not keep the others from being
    // tried.
    refreshCurrentAttributes();
    (void)entity->setLayer(layer(), false, false);
    (void)entity->setColorIndex(color(), false);
    (void)entity->setLinetype(lineType(), false);
    (void)entity->setLinetypeScale(lineTypeScale(), false);
    (void)entity->setLineWeight(lineWeight(), false);
    (void)entity->setPlotStyleName(plotStyleNameType(), plotStyleNameId(), false);
}

// ---- Makers ---------------------------------------------------------------------------------

KtDbEntity *KtGiWorldDrawImplForExplode::make3dPolyline(int count, const KtGePoint3d *points,
                                                        bool closed)
{
    // Used for points that have no common plane. The count passed in already leaves out a repeated
    // closing point, and closure is set on the polyline instead. Each vertex gets the current
    // traits itself, as it is a database entity of its own.
    auto *polyline = new KtDb3dPolyline;
    for (int i = 0; i < count; ++i) {
        auto *vertex = new KtDb3dPolylineVertex;
        (void)vertex->setPosition(points[i]);
        setCurrTraitsTo(vertex);
        (void)polyline->appendVertex(vertex);
    }
    if (closed)
        (void)polyline->makeClosed();
    return polyline;
}

// Makes a KtDbPolyline, or a 3D polyline when the points are not planar. polyline() picks this
// overload for sub-entity marker 1. The result is in model coordinates, has no traits yet and
// belongs to the caller.
KtDbEntity *KtGiWorldDrawImplForExplode::makePolyline(int count, const KtGePoint3d *points)
{
    if (count < 2 || points == nullptr)
        return nullptr;
    int n = count;
    // A last point equal to the first within tolerance is dropped and replaced by the closed flag.
    // The points A, B, C, A give three vertices and a closed polyline, without a zero-length
    // segment at the end.
    const bool closed = points[0].isEqualTo(points[n - 1], KtGeContext::gTol);
    if (closed)
        --n;
    KtGeVector3d normal(0.0, 0.0, 0.0);
    // A nonzero result means no usable plane was found, so the points go to a 3D polyline, which
    // needs no normal.
    if (geCalculateNormal(points, static_cast<unsigned>(n), &normal) != 0)
        return make3dPolyline(n, points, closed);

    KtGeMatrix3d w;
    // A normal along Z is replaced by the exact Z axis and w is left without a rotation, so x and
    // y go into the polyline as they came, free of rounding noise.
    if (normal.isParallelTo(KtGeVector3d::kZAxis, KtGeContext::gTol)) {
        normal = KtGeVector3d::kZAxis;
    } else {
        // A normal of almost no length has no direction to build a plane from, so Z stands in for
        // it.
        if (normal.length() <= KtGeContext::gTol.vectorTol())
            normal = KtGeVector3d::kZAxis;
        w.setToWorldToPlane(normal);
    }
    refreshCurrentAttributes();
    auto *polyline = new KtDbPolyline;
    (void)polyline->setThickness(thickness());
    (void)polyline->setNormal(normal);
    // The plane's distance from the origin along the normal is taken from the first point. For
    // points at z = 5 with normal Z the elevation is 5, and the translation by -5 then brings the
    // plane to depth 0.
    const double elevation = (w * points[0]).z;
    polyline->setElevation(elevation);
    w.setTranslation(KtGeVector3d(0.0, 0.0, -elevation));
    for (int i = 0; i < n; ++i)
        (void)polyline->addVertexAt(static_cast<unsigned>(i), planePoint(w, points[i]), 0.0, -1.0,
                                    -1.0);
    if (closed)
        polyline->setClosed(true);
    return polyline;
}

// Makes a line for two points, a KtDb2dPolyline for more planar points and a 3D polyline for the
// rest. The normal argument is not used; the plane is worked out from the points.
KtDbEntity *KtGiWorldDrawImplForExplode::makePolyline(int count, const KtGePoint3d *points,
                                                      const KtGeVector3d *normal)
{
    (void)normal;
    if (count < 2 || points == nullptr)
        return nullptr;
    refreshCurrentAttributes();
    // This comes before the closing test, so two equal points give a zero-length line and not a
    // closed polyline. polypoint relies on that to show a point.
    if (count == 2) {
        auto *line = new KtDbLine(points[0], points[1]);
        (void)line->setThickness(thickness());
        return line;
    }
    int n = count;
    const bool closed = points[0].isEqualTo(points[n - 1], KtGeContext::gTol);
    if (closed)
        --n;
    KtGeVector3d planeNormal(0.0, 0.0, 0.0);
    if (geCalculateNormal(points, static_cast<unsigned>(n), &planeNormal) != 0)
        return make3dPolyline(n, points, closed);
    KtGeMatrix3d w;
    if (planeNormal.isParallelTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        planeNormal = KtGeVector3d::kZAxis;
    else
        w.setToWorldToPlane(planeNormal);
    auto *polyline = new KtDb2dPolyline;
    (void)polyline->setThickness(thickness());
    (void)polyline->setNormal(planeNormal);
    const double elevation = (w * points[0]).z;
    (void)polyline->setElevation(elevation);
    // The vertices take a 3D position here, so the depth must be removed from them because the
    // polyline carries it. With normal Z, the point (1, 2, 5) becomes vertex (1, 2, 0) under
    // elevation 5.
    w.setTranslation(KtGeVector3d(0.0, 0.0, -elevation));
    for (int i = 0; i < n; ++i) {
        auto *vertex = new KtDb2dVertex;
        (void)vertex->setPosition(w * points[i]);
        setCurrTraitsTo(vertex);
        (void)polyline->appendVertex(vertex);
    }
    if (closed)
        (void)polyline->makeClosed();
    return polyline;
}

namespace {
/// Corners 0, 1, 3, 2 follow the polygon's order.
void setSolidCorners(KtDbSolid *solid, int count, const KtGePoint3d *points)
{
    (void)solid->setPointAt(0, points[0]);
    (void)solid->setPointAt(1, points[1]);
    (void)solid->setPointAt(3, points[2]);
    (void)solid->setPointAt(2, count == 4 ? points[3] : points[2]);
}
} // namespace

// Makes a solid from a triangle or a quadrilateral; any other count gives null, which addEntity
// ignores.
KtDbSolid *KtGiWorldDrawImplForExplode::makePolygon(int count, const KtGePoint3d *points)
{
    if ((count != 3 && count != 4) || points == nullptr)
        return nullptr;
    auto *solid = new KtDbSolid;
    KtGeVector3d normal;
    // geCalculateNormal only decides here whether the corners have a normal at all. The one stored
    // comes from ktGiFaceNormal; without one, the solid keeps the normal it was constructed with.
    if (geCalculateNormal(points, static_cast<unsigned>(count), &normal) == 0)
        (void)solid->setNormal(ktGiFaceNormal(count, points));
    // A solid numbers its corners in a zigzag, so the last two are swapped. For A, B, C, D, corner
    // 3 gets C and corner 2 gets D; a triangle puts C in both. Filling them in plain order would
    // give a bow-tie shape.
    setSolidCorners(solid, count, points);
    return solid;
}

KtDbSolid *KtGiWorldDrawImplForExplode::makeShell(int count, const KtGePoint3d *points)
{
    if (count < 3 || points == nullptr)
        return nullptr;
    const int used = count >= 5 ? 3 : count;
    auto *solid = new KtDbSolid;
    KtGeVector3d normal;
    if (geCalculateNormal(points, static_cast<unsigned>(used), &normal) == 0)
        (void)solid->setNormal(normal);
    setSolidCorners(solid, used, points);
    return solid;
}

KtDbSpline *KtGiWorldDrawImplForExplode::makeNurbs(const KtGeNurbCurve3d &curve)
{
    // A curve without control points yields null, which appendWithTraits drops in nurbsOut.
    if (curve.numControlPoints() == 0)
        return nullptr;
    auto *spline = new KtDbSpline;
    // Fit points take precedence: the spline is then built from them and the degree, and the
    // control points and knots are not passed on.
    if (curve.numFitPoints() > 0) {
        KtArray<KtGePoint3d> fitPoints;
        KtGeTol fitTolerance;
        bool tangentsExist = false;
        KtGeVector3d startTangent;
        KtGeVector3d endTangent;
        (void)curve.getFitData(fitPoints, fitTolerance, tangentsExist, startTangent, endTangent);
        (void)spline->setFitData(fitPoints, curve.degree(), fitTolerance.pointTol(), startTangent,
                                 endTangent);
        return spline;
    }
    // Without fit points the spline takes the curve's own definition.
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots(1e-9);
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> weights;
    curve.getDefinitionData(degree, rational, periodic, knots, controlPoints, weights);
    // setNurbsData is given the knots as a plain array, so they are copied out of the knot vector
    // in order.
    KtArray<double> knotList;
    for (int i = 0; i < knots.length(); ++i)
        knotList.append(knots[i]);
    (void)spline->setNurbsData(degree, rational, curve.isClosed(KtGeContext::gTol), periodic,
                               controlPoints, knotList, weights, KtGeContext::gTol.pointTol(),
                               KtGeContext::gTol.pointTol());
    return spline;
}

void KtGiWorldDrawImplForExplode::makeCircle(const KtGePoint3d &center, double radius,
                                             const KtGeVector3d &normal)
{
    // thickness() reads the current traits, so they are refreshed before it is used;
    // appendWithTraits refreshes them again only after the circle is built.
    refreshCurrentAttributes();
    auto *circle = new KtDbCircle;
    (void)circle->setCenter(center);
    (void)circle->setRadius(radius);
    (void)circle->setNormal(normal);
    (void)circle->setThickness(thickness());
    appendWithTraits(circle);
}

// ---- Conveyor operations --------------------------------------------------------------------

void KtGiWorldDrawImplForExplode::circleProc(const KtGePoint3d &center, double radius,
                                             const KtGeVector3d &normal,
                                             const KtGeVector3d *extrusion)
{
    (void)extrusion;
    // The extrusion vector is not read. A circle gets its height from the current thickness, which
    // makeCircle sets.
    makeCircle(center, radius, normal);
}

void KtGiWorldDrawImplForExplode::circleProc(const KtGePoint3d &first, const KtGePoint3d &second,
                                             const KtGePoint3d &third,
                                             const KtGeVector3d *extrusion)
{
    (void)extrusion;
    // The arc through the three points serves only to find centre, radius and normal; the full
    // circle is then made the same way as in the other overload.
    const KtGeCircArc3d arc(first, second, third);
    makeCircle(arc.center(), arc.radius(), arc.normal());
}

void KtGiWorldDrawImplForExplode::circularArcProc(const KtGePoint3d &center, double radius,
                                                  const KtGeVector3d &normal,
                                                  const KtGeVector3d &startVector,
                                                  double sweepAngle, KtGiArcType arcType,
                                                  const KtGeVector3d *extrusion)
{
    // An arc with an extrusion vector goes to the base simplifier, and no KtDbArc is made for it
    // here.
    if (extrusion != nullptr) {
        KtGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle,
                                                arcType, extrusion);
        return;
    }
    refreshCurrentAttributes();
    auto *arc = new KtDbArc;
    (void)arc->setCenter(center);
    (void)arc->setRadius(radius);
    (void)arc->setNormal(normal);
    (void)arc->setThickness(thickness());
    // Arc angles are measured around the normal from the X axis of the arc's own plane, not from
    // the world X axis, so the start vector is first turned into such an angle.
    const KtGeVector3d xAxis = KtGeMatrix3d::planeToWorld(normal) * KtGeVector3d::kXAxis;
    const double start = xAxis.angleTo(startVector, normal);
    // An arc runs counterclockwise from start to end, so a negative sweep swaps the two. A start
    // of 90 degrees with a sweep of -90 gives an arc from 0 to 90, which covers the same curve.
    if (sweepAngle > 0.0) {
        (void)arc->setStartAngle(start);
        (void)arc->setEndAngle(start + sweepAngle);
    } else {
        (void)arc->setEndAngle(start);
        (void)arc->setStartAngle(start + sweepAngle);
    }
    // The list now holds the arc, but the pointer stays valid and is read below to build the hatch
    // boundary.
    appendWithTraits(arc);
    // A plain arc ends here. A sector or chord adds a second entity, a solid hatch that fills the
    // area the arc bounds.
    if (arcType != kKtGiArcSector && arcType != kKtGiArcChord)
        return;

    // The boundary points are asked of the finished arc, not worked out from the start vector.
    // After a negative sweep, start and end are therefore already swapped and the loop follows the
    // arc's own direction.
    auto *hatch = new KtDbHatch;
    (void)hatch->setNormal(normal);
    (void)hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID");
    KtGePoint3d startPoint;
    KtGePoint3d endPoint;
    KtGePoint3d midPoint;
    double startParam = 0.0;
    double endParam = 0.0;
    (void)arc->getStartPoint(startPoint);
    (void)arc->getEndPoint(endPoint);
    (void)arc->getStartParam(startParam);
    (void)arc->getEndParam(endParam);
    (void)arc->getPointAtParam((startParam + endParam) * 0.5, midPoint);
    // This matrix turns but does not move, so the centre's depth along the normal becomes the
    // hatch elevation and the edges need only x and y.
    const KtGeMatrix3d w = KtGeMatrix3d::worldToPlane(normal);
    const KtGePoint2d s2 = planePoint(w, startPoint);
    const KtGePoint2d e2 = planePoint(w, endPoint);
    const KtGePoint2d m2 = planePoint(w, midPoint);
    (void)hatch->setElevation((w * center).z);
    KtArray<void *> edges;
    KtArray<int> types;
    // The edges must join end to end: the arc runs from s2 through m2 to e2, a sector returns over
    // the centre c2 to s2, and a chord goes straight back. The types array must gain one entry for
    // each edge, in the same order.
    edges.append(new KtGeCircArc2d(s2, m2, e2));
    types.append(KtDbHatch::kCirArc);
    if (arcType == kKtGiArcSector) {
        const KtGePoint2d c2 = planePoint(w, center);
        edges.append(new KtGeLineSeg2d(e2, c2));
        types.append(KtDbHatch::kLine);
        edges.append(new KtGeLineSeg2d(c2, s2));
        types.append(KtDbHatch::kLine);
    } else {
        edges.append(new KtGeLineSeg2d(e2, s2));
        types.append(KtDbHatch::kLine);
    }
    // When the loop is refused, the edge curves are still owned here. They are held as void
    // pointers, so each must be cast to its real class before delete: entry 0 is the arc and the
    // rest are line segments. On success they are left to the hatch.
    if (hatch->appendLoop(KtDbHatch::kOutermost, edges, types) != Tavo::eOk) {
        delete static_cast<KtGeCircArc2d *>(edges[0]);
        for (int i = 1; i < edges.length(); ++i)
            delete static_cast<KtGeLineSeg2d *>(edges[i]);
    }
    appendWithTraits(hatch);
}

void KtGiWorldDrawImplForExplode::circularArcProc(const KtGePoint3d &start,
                                                  const KtGePoint3d &point, const KtGePoint3d &end,
                                                  KtGiArcType arcType,
                                                  const KtGeVector3d *extrusion)
{
    // The three points are reduced to centre form, with the start vector running from the centre
    // to the first point. The extrusion is passed on, so the choice in the other overload still
    // applies.
    const KtGeCircArc3d arc(start, point, end);
    circularArcProc(arc.center(), arc.radius(), arc.normal(), start - arc.center(),
                    arc.endAng() - arc.startAng(), arcType, extrusion);
}

void KtGiWorldDrawImplForExplode::meshProc(int rows, int columns, const KtGePoint3d *vertices,
                                           const KtGiEdgeData *edgeData,
                                           const KtGiFaceData *faceData,
                                           const KtGiVertexData *vertexData)
{
    (void)edgeData;
    (void)vertexData;
    if (rows > kMaxMeshSize || columns > kMaxMeshSize || rows < 0 || columns < 0
        || vertices == nullptr)
        return;
    // The size limit above keeps this product within int: 32766 times 32766 is 1073610756.
    const int count = rows * columns;
    // Data that differs from face to face needs face records, so its presence selects the polyface
    // mesh. Without it a polygon mesh is enough, which stores just the vertex grid.
    const bool perFace =
            faceData != nullptr
            && (faceData->colors() || faceData->trueColors() || faceData->layerIds()
                || faceData->visibility() || faceData->materials() || faceData->mappers());
    if (!perFace) {
        auto *mesh = new KtDbPolygonMesh;
        setCurrTraitsTo(mesh);
        (void)mesh->setNSize(static_cast<short>(columns));
        (void)mesh->setMSize(static_cast<short>(rows));
        // Vertices are appended row by row in input order, with M as the number of rows and N as
        // the number of columns, so the mesh finds its neighbours by position alone.
        for (int i = 0; i < count; ++i) {
            auto *vertex = new KtDbPolygonMeshVertex;
            (void)vertex->setPosition(vertices[i]);
            setCurrTraitsTo(vertex);
            (void)mesh->appendVertex(vertex);
        }
        appendWithTraits(mesh);
        return;
    }
    // Face records number their vertices in 16 bits.
    if (count > 32767)
        return;
    auto *mesh = new KtDbPolyFaceMesh;
    setCurrTraitsTo(mesh);
    for (int i = 0; i < count; ++i) {
        auto *vertex = new KtDbPolyFaceMeshVertex;
        (void)vertex->setPosition(vertices[i]);
        setCurrTraitsTo(vertex);
        (void)mesh->appendVertex(vertex);
    }
    for (int i = 1; i < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            // e is the index of the cell's first vertex and f the index of the face, which counts
            // one fewer per row. With 4 columns, i = 2 and j = 1 give e = 5 and f = 4, and the
            // record gets vertices 6, 7, 11 and 10: numbered from one and running around the cell.
            const int e = (i - 1) * columns + j;
            const int f = (i - 1) * (columns - 1) + j;
            auto *face = new KtDbFaceRecord;
            (void)face->setVertexAt(0, static_cast<short>(e + 1));
            (void)face->setVertexAt(1, static_cast<short>(e + 2));
            (void)face->setVertexAt(2, static_cast<short>(e + columns + 2));
            (void)face->setVertexAt(3, static_cast<short>(e + columns + 1));
            // The two flags run in opposite directions: the face data value 1 is stored as 0, and
            // other values as 1.
            if (const std::uint8_t *visibility = faceData->visibility())
                (void)face->setVisibility(visibility[f] != 1 ? 1 : 0, true);
            if (const short *colors = faceData->colors())
                (void)face->setColorIndex(static_cast<unsigned short>(colors[f]));
            // Written after the colour index, so where both arrays are given the true colour is
            // the one set last.
            if (const KtCmEntityColor *trueColors = faceData->trueColors()) {
                KtCmColor color;
                (void)color.setColor(trueColors[f].color());
                (void)face->setColor(color);
            }
            if (const KtDbObjectId *materials = faceData->materials())
                (void)face->setMaterial(materials[f]);
            if (const KtGiMapper *mappers = faceData->mappers())
                (void)face->setMaterialMapper(&mappers[f]);
            if (mesh->appendFaceRecord(face) != Tavo::eOk)
                delete face; // past the 32767 records a mesh counts
        }
    }
    appendWithTraits(mesh);
}

void KtGiWorldDrawImplForExplode::shellProc(int vertexCount, const KtGePoint3d *vertices,
                                            int faceListSize, const int *faceList,
                                            const KtGiEdgeData *edgeData,
                                            const KtGiFaceData *faceData,
                                            const KtGiVertexData *vertexData)
{
    if (vertexCount > kMaxMeshSize || vertexCount < 0 || vertices == nullptr)
        return;
    auto *mesh = new KtDbPolyFaceMesh;
    // facetOut appends its face records to this mesh, so it must be set before the facets are
    // generated.
    m_pCurrentMesh = mesh;
    // Vertices go in by input order, because facetOut refers to input index k as mesh vertex k +
    // 1.
    for (int i = 0; i < vertexCount; ++i) {
        auto *vertex = new KtDbPolyFaceMeshVertex;
        (void)vertex->setPosition(vertices[i]);
        setCurrTraitsTo(vertex);
        (void)mesh->appendVertex(vertex);
    }
    setVertexData(vertexCount, vertices, vertexData);
    // facetOut reads the edge visibility through this pointer. The data belongs to the caller, so
    // the pointer is cleared once the facets are done and does not outlast the call.
    m_pCurrentEdgeData = edgeData;
    // The 4 matches the number of corners that facetOut writes to a face record.
    generateShellFacets(faceListSize, faceList, faceData, 4);
    m_pCurrentEdgeData = nullptr;
    appendWithTraits(mesh);
}

// Turns one facet into a face record of the current mesh. The list starts with its corner count,
// followed by indices from zero: 3, 0, 4, 7 sets corners 0 to 2 to vertices 1, 5 and 8, and corner
// 3 is not written.
void KtGiWorldDrawImplForExplode::facetOut(const int *face, const int *edgeIndices,
                                           const KtGeVector3d *normal)
{
    (void)normal;
    if (m_pCurrentMesh == nullptr || face == nullptr)
        return;
    const int count = face[0] < 4 ? face[0] : 4;
    auto *record = new KtDbFaceRecord;
    setCurrTraitsTo(record);
    const std::uint8_t *visibility =
            m_pCurrentEdgeData != nullptr ? m_pCurrentEdgeData->visibility() : nullptr;
    for (int i = 0; i < count; ++i) {
        (void)record->setVertexAt(static_cast<unsigned short>(i),
                                  static_cast<short>(face[i + 1] + 1));
        // A negative edge index hides the edge. It is tested first, so it is never used as a
        // subscript into the visibility array. Without an index array, no edge is hidden here.
        if (edgeIndices != nullptr
            && (edgeIndices[i] < 0 || (visibility != nullptr && visibility[edgeIndices[i]] == 0)))
            (void)record->makeEdgeInvisibleAt(static_cast<unsigned short>(i));
    }
    if (m_pCurrentMesh->appendFaceRecord(record) != Tavo::eOk)
        delete record; // past the 32767 records a mesh counts
}

void KtGiWorldDrawImplForExplode::shellOut(int count, const KtGePoint3d *points)
{
    appendWithTraits(makeShell(count, points));
}

void KtGiWorldDrawImplForExplode::nurbsOut(const KtGeNurbCurve3d &curve)
{
    appendWithTraits(makeNurbs(curve));
}

void KtGiWorldDrawImplForExplode::polylineOut(int count, const KtGePoint3d *points)
{
    // The third argument selects the overload that makes lines and 2D polylines; leaving it out
    // would call the one that makes a KtDbPolyline.
    appendWithTraits(makePolyline(count, points, nullptr));
}

// ---- World geometry -------------------------------------------------------------------------

bool KtGiWorldDrawImplForExplode::circle(const KtGePoint3d &center, double radius,
                                         const KtGeVector3d &normal) const
{
    // The count must be taken before the operation runs, since it marks where the new entities
    // begin for the transform afterwards.
    const std::size_t first = entityCount();
    self()->circleProc(center, radius, normal, nullptr);
    self()->transformEntitiesFrom(first);
    return true;
}

bool KtGiWorldDrawImplForExplode::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                         const KtGePoint3d &third) const
{
    const std::size_t before = entityCount();
    self()->circleProc(first, second, third, nullptr);
    self()->transformEntitiesFrom(before);
    return true;
}

bool KtGiWorldDrawImplForExplode::circularArc(const KtGePoint3d &center, double radius,
                                              const KtGeVector3d &normal,
                                              const KtGeVector3d &startVector, double sweepAngle,
                                              KtGiArcType arcType) const
{
    const std::size_t first = entityCount();
    self()->circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, nullptr);
    // A sector or chord has added both an arc and a hatch, and starting from the old count moves
    // the two together.
    self()->transformEntitiesFrom(first);
    return true;
}

bool KtGiWorldDrawImplForExplode::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                              const KtGePoint3d &end, KtGiArcType arcType) const
{
    const std::size_t first = entityCount();
    self()->circularArcProc(start, point, end, arcType, nullptr);
    self()->transformEntitiesFrom(first);
    return true;
}

bool KtGiWorldDrawImplForExplode::polyline(std::uint32_t count, const KtGePoint3d *points,
                                           const KtGeVector3d *normal,
                                           std::int64_t subEntityMarker) const
{
    // The upper bound keeps the count positive when it is cast to int for the makers.
    if (count < 2 || points == nullptr || count > 0x7FFFFFFFu)
        return false;
    const int n = static_cast<int>(count);
    // Marker 1 asks for a KtDbPolyline; other markers give a line or a KtDb2dPolyline, with a 3D
    // polyline for points off a common plane in both cases.
    KtDbEntity *entity = subEntityMarker == 1 ? self()->makePolyline(n, points)
                                              : self()->makePolyline(n, points, normal);
    self()->addEntity(entity, true);
    return true;
}

bool KtGiWorldDrawImplForExplode::polypoint(std::uint32_t count, const KtGePoint3d *points,
                                            const KtGeVector3d *normals,
                                            const std::int64_t *subEntityMarkers) const
{
    if (points == nullptr)
        return false;
    // Each point is drawn as a segment with two equal ends. Without markers, -1 is passed, which
    // leads to a zero-length line.
    for (std::uint32_t i = 0; i < count; ++i) {
        const KtGePoint3d segment[2] = {points[i], points[i]};
        (void)polyline(2, segment, normals ? &normals[i] : nullptr,
                       subEntityMarkers ? subEntityMarkers[i] : -1);
    }
    return true;
}

bool KtGiWorldDrawImplForExplode::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    // Three or four corners fit a single solid. Other counts go to the base vectorizer, and null
    // points give no entity though the call still returns true.
    if (count == 3 || count == 4) {
        self()->addEntity(self()->makePolygon(static_cast<int>(count), points), true);
        return true;
    }
    (void)KtGiBaseVectorizer::polygon(count, points);
    return true;
}

bool KtGiWorldDrawImplForExplode::mesh(std::uint32_t rows, std::uint32_t columns,
                                       const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                                       const KtGiFaceData *faceData,
                                       const KtGiVertexData *vertexData,
                                       bool autoGenerateNormals) const
{
    (void)autoGenerateNormals;
    // Sizes are compared while still unsigned, so a huge value can't turn negative in the casts
    // below. A mesh that is too large counts as handled and adds nothing.
    if (rows > static_cast<std::uint32_t>(kMaxMeshSize)
        || columns > static_cast<std::uint32_t>(kMaxMeshSize))
        return true;
    const std::size_t first = entityCount();
    self()->meshProc(static_cast<int>(rows), static_cast<int>(columns), vertices, edgeData,
                     faceData, vertexData);
    self()->transformEntitiesFrom(first);
    return true;
}

bool KtGiWorldDrawImplForExplode::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                                        std::uint32_t faceListSize, const int *faceList,
                                        const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                                        const KtGiVertexData *vertexData, const resbuf *xdata,
                                        bool autoGenerateNormals) const
{
    (void)xdata;
    (void)autoGenerateNormals;
    // Both sizes must fit in int before the casts; shellProc then applies the tighter limit of
    // 32766 to the vertices.
    if (vertexCount > 0x7FFFFFFFu || faceListSize > 0x7FFFFFFFu)
        return true;
    self()->shellProc(static_cast<int>(vertexCount), vertices, static_cast<int>(faceListSize),
                      faceList, edgeData, faceData, vertexData);
    return true;
}

bool KtGiWorldDrawImplForExplode::xline(const KtGePoint3d &first, const KtGePoint3d &second) const
{
    auto *xline = new KtDbXline;
    (void)xline->setBasePoint(first);
    (void)xline->setUnitDir(second - first);
    self()->addEntity(xline, true);
    return true;
}

bool KtGiWorldDrawImplForExplode::ray(const KtGePoint3d &base, const KtGePoint3d &second) const
{
    auto *ray = new KtDbRay;
    (void)ray->setBasePoint(base);
    (void)ray->setUnitDir(second - base);
    self()->addEntity(ray, true);
    return true;
}

bool KtGiWorldDrawImplForExplode::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                                        std::uint32_t segmentCount) const
{
    // Zero for both arguments stands for the whole polyline, which is copied as one entity, so it
    // is not broken into segments. addEntity then gives the copy the current traits and the
    // transform. A partial range goes to the base vectorizer.
    if (fromIndex == 0 && segmentCount == 0) {
        auto *copy = new KtDbPolyline;
        if (copy->copyFrom(&polyline) != Tavo::eOk) {
            delete copy;
            return true;
        }
        self()->addEntity(copy, true);
        return true;
    }
    (void)KtGiBaseVectorizer::pline(polyline, fromIndex, segmentCount);
    return true;
}

bool KtGiWorldDrawImplForExplode::draw(KtGiDrawable *drawable) const
{
    if (drawable == nullptr)
        return true;
    KtDbEntity *entity = KtDbEntity::cast(drawable);
    // A drawable that is no entity can't be copied into the result, so it draws itself through
    // this object and its primitives are collected.
    if (entity == nullptr) {
        (void)drawable->worldDraw(self());
        return true;
    }
    KtGeMatrix3d m;
    getModelToWorldTransform(m);
    KtDbEntity *copy = nullptr;
    if (entity->getTransformedCopy(m, copy) == Tavo::eOk && copy != nullptr) {
        // Fields are carried over separately through the implementation objects, for the entity
        // here and for each block reference attribute below.
        KtDbImpObject *sourceImp = KtDbSystemInternals::getImpObject(entity);
        KtDbImpObject *copyImp = KtDbSystemInternals::getImpObject(copy);
        if (entity->hasFields() && sourceImp != nullptr && copyImp != nullptr)
            (void)copyImp->CopyFieldFrom(sourceImp);
        auto *sourceRef = KtDbBlockReference::cast(entity);
        auto *copyRef = KtDbBlockReference::cast(copy);
        if (sourceRef != nullptr && copyRef != nullptr) {
            KtDbObjectIterator *from = sourceRef->attributeIterator();
            KtDbObjectIterator *to = copyRef->attributeIterator();
            if (from != nullptr && to != nullptr) {
                // The two attribute lists are walked in step, which relies on the copy keeping the
                // source's order. The loop stops at the end of the shorter one.
                for (from->start(), to->start(); !from->done() && !to->done();
                     from->step(), to->step()) {
                    KtDbEntity *source = from->entity();
                    KtDbEntity *target = to->entity();
                    if (source != nullptr && target != nullptr && source->hasFields()) {
                        KtDbImpObject *a = KtDbSystemInternals::getImpObject(source);
                        KtDbImpObject *b = KtDbSystemInternals::getImpObject(target);
                        if (a != nullptr && b != nullptr)
                            (void)b->CopyFieldFrom(a);
                    }
                    // Only an attribute with an object id is closed; one without an id is not in a
                    // database and has no open to end.
                    if (source != nullptr && !source->objectId().isNull())
                        (void)source->close();
                    if (target != nullptr && !target->objectId().isNull())
                        (void)target->close();
                }
            }
            delete from;
            delete to;
        }
        // The copy already includes the full model transform, so addEntity would apply it a second
        // time and also overwrite the copy's own traits.
        self()->addTransformedCopy(copy);
        return true;
    }
    delete copy;
    // An entity that gives no transformed copy is exploded, and the pieces go through draw() again
    // under the same transform. What ends up in the list is made from the pieces, so each piece is
    // deleted after its turn.
    KtArray<KtRxObject *> pieces;
    (void)entity->explode(pieces);
    for (int i = 0; i < pieces.length(); ++i) {
        if (KtDbEntity *piece = KtDbEntity::cast(pieces[i]))
            (void)draw(piece);
        delete pieces[i];
    }
    return true;
}

bool KtGiWorldDrawImplForExplode::pushModelTransform(const KtGeMatrix3d &transform)
{
    // The entities made and copied here read only the top, so the top must be the whole map.
    KtGeMatrix3d top;
    getModelToWorldTransform(top);
    // The new transform goes on the right and acts first. Under an outer move by 10 along X, an
    // inner scale of 2 takes x = 1 to 2 and then to 12; the other order would give 22.
    return KtGiBaseVectorizer::pushModelTransform(top * transform);
}

// Clipping is not applied, so geometry that crosses a boundary is kept whole. popClipBoundary is
// empty to match, as nothing was pushed.
bool KtGiWorldDrawImplForExplode::pushClipBoundary(KtGiClipBoundary *boundary)
{
    (void)boundary;
    return true;
}

void KtGiWorldDrawImplForExplode::popClipBoundary() {}

// ---- The entity base's explode drawer -------------------------------------------------------

Tavo::ErrorStatus ktgiExplodeEntity(const KtDbEntity *entity, KtArray<KtRxObject *> &entitySet)
{
    if (entity == nullptr)
        return Tavo::eCannotExplodeEntity;
    if (KtDbDimension::cast(entity) != nullptr) {
        // A dimension that is a dynamic constraint is no geometry of the drawing to break up.
        const auto *imp =
                static_cast<const KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(entity));
        if (imp != nullptr && imp->isConstraintDynamic())
            return Tavo::eCannotExplodeEntity;
        KtGiWorldDrawImplForExplodeDimension explode;
        return explode.explode(entity, entitySet);
    }
    // A new object for each call starts with an empty entity list. It lives only for this call,
    // while the entities go on in the caller's array.
    KtGiWorldDrawImplForExplode explode;
    return explode.explode(entity, entitySet);
}

void ktgiExplodeStartUp()
{
    // The current hooks are read first and only explode is replaced, so the other hooks stay as
    // they were installed.
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.explode = ktgiExplodeEntity;
    (void)PvDbEntityDrawHooks::install(&hooks);
}

void ktgiExplodeShutDown()
{
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    // The hook is cleared only while it still points to this function, so a drawer installed later
    // by someone else stays in place.
    if (hooks.explode == ktgiExplodeEntity) {
        hooks.explode = nullptr;
        (void)PvDbEntityDrawHooks::install(&hooks);
    }
}
