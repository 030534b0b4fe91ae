// Editing a raster image: transforms and transformed copies, explosion into lines, the edge and
// vertex subentities of its frame, intersections of its boundary and the swap of ids.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbFullSubentPath.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbRasterImage.h"
#include "KtDbRasterImageDef.h"
#include "KtDbRasterImageImp.h"
#include "KtDbSpline.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "PvDbPolylineRun.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// These two type numbers are written into the paths by getSubentPathsAtGsMarker and tested again
// by getGsMarkersAtSubentPath and subentPtr, so the three methods must go on sharing them.
constexpr std::uint32_t kImageEdgeSubent = 2;
constexpr std::uint32_t kImageVertexSubent = 3;

// The const is dropped so that const facade methods can reach the implementation object. The
// downcast is static and does no check at run time.
RasterImageImp *editImpOf(const KtDbRasterImage *image)
{
    return static_cast<RasterImageImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbRasterImage *>(image)));
}

/// The boundary without consecutive duplicate vertices.
KtArray<KtGePoint3d> editDistinct(const KtArray<KtGePoint3d> &boundary)
{
    KtArray<KtGePoint3d> out;
    for (const KtGePoint3d &p : boundary) {
        // A point is compared with the last one kept, not with its neighbour in the input. A, A,
        // B, A becomes A, B, A: a closing vertex that repeats the first one survives, and the loop
        // stays closed.
        if (out.isEmpty() || !out.last().isEqualTo(p))
            out.append(p);
    }
    return out;
}

/// Each edge against a linear entity; with a direction the hits are seen along it and the
/// point on the edge is kept.
void editEdgesWithLinear(const KtArray<KtGePoint3d> &boundary, const KtGeLinearEnt3d &other,
                         const KtGeVector3d *direction, KtArray<KtGePoint3d> &points)
{
    // Edges run between neighbouring entries with no wrap-around, so a boundary of 5 points has 4
    // edges and an empty or one-point boundary has none. The edge back to the start is tested when
    // the boundary repeats its first vertex at the end.
    for (int i = 0; i + 1 < boundary.length(); ++i) {
        const KtGeLineSeg3d edge(boundary[i], boundary[i + 1]);
        KtGePoint3d onEdge;
        KtGePoint3d onOther;
        // The projected test yields a point on both entities. The one on the image edge is
        // reported and onOther is dropped, so the results lie on the image.
        if (direction) {
            if (edge.projIntersectWith(other, *direction, onEdge, onOther))
                points.append(onEdge);
        } else if (edge.intersectWith(other, onEdge)) {
            points.append(onEdge);
        }
    }
}

/// Each edge against a circle or an arc, projected along direction when given.
void editEdgesWithArc(const KtArray<KtGePoint3d> &boundary, const KtGeCircArc3d &arc,
                      const KtGeVector3d *direction, KtArray<KtGePoint3d> &points)
{
    for (int i = 0; i + 1 < boundary.length(); ++i) {
        // Callers pass the boundary here without editDistinct, so edges of no length, which have
        // no direction to intersect along, are skipped in the loop itself.
        if (boundary[i].isEqualTo(boundary[i + 1]))
            continue;
        const KtGeLineSeg3d edge(boundary[i], boundary[i + 1]);
        int count = 0;
        KtGePoint3d a;
        KtGePoint3d b;
        if (direction) {
            KtGePoint3d onLineA;
            KtGePoint3d onLineB;
            if (!arc.projIntersectWith(edge, *direction, count, a, b, onLineA, onLineB))
                continue;
            // Under projection a and b come back as points on the arc. They are replaced by their
            // partners on the edge, to match what editEdgesWithLinear reports.
            a = onLineA;
            b = onLineB;
        } else if (!arc.intersectWith(edge, count, a, b)) {
            continue;
        }
        // An edge can cross a circle twice or touch it once. With a count of 1 only a holds a hit,
        // so b must stay out of the result.
        if (count >= 1)
            points.append(a);
        if (count >= 2)
            points.append(b);
    }
}

/// One polyline segment from a to b against every edge: an arc when the bulge is not zero, else
/// a line segment. With the mode kExtendArgument the segment stands for its whole line or
/// circle.
void editEdgesWithSegment(const KtArray<KtGePoint3d> &boundary, const KtGePoint3d &a,
                          const KtGePoint3d &b, double bulge, const KtGeVector3d &normal, int mode,
                          const KtGeVector3d *direction, KtArray<KtGePoint3d> &points)
{
    // Coincident end points give neither a line direction nor an arc, so the segment adds nothing,
    // whatever its bulge or mode.
    if (a.isEqualTo(b))
        return;
    const bool extended = mode == KtDb::kExtendArgument;
    KtGeCircArc3d arc;
    if (pvDbBulgedSegmentArc(a, b, bulge, normal, arc)) {
        // Rebuilding the arc from centre, normal and radius alone leaves out its start and end
        // angles, which turns the bounded arc into the full circle.
        if (extended)
            editEdgesWithArc(boundary, KtGeCircArc3d(arc.center(), arc.normal(), arc.radius()),
                             direction, points);
        else
            editEdgesWithArc(boundary, arc, direction, points);
        return;
    }
    // The straight case needs the boundary without repeats because editEdgesWithLinear has no
    // zero-length test of its own. The arc case above does not, as editEdgesWithArc skips such
    // edges.
    const KtArray<KtGePoint3d> edges = editDistinct(boundary);
    if (extended)
        editEdgesWithLinear(edges, KtGeLine3d(a, b), direction, points);
    else
        editEdgesWithLinear(edges, KtGeLineSeg3d(a, b), direction, points);
}

/// A polyline's vertex run, segment by segment: the last segment with the caller's mode, the
/// others unextended. A closed run ends with the segment back to its first vertex.
void editEdgesWithRun(const KtArray<KtGePoint3d> &boundary, const KtArray<KtGePoint3d> &vertices,
                      const KtArray<double> &bulges, bool closed, const KtGeVector3d &normal,
                      int mode, const KtGeVector3d *direction, KtArray<KtGePoint3d> &points)
{
    const int n = vertices.length();
    if (n < 2)
        return;
    // Four vertices make 4 segments when closed and 3 when open. In the closed case i = 3 pairs
    // vertex 3 with vertex (3 + 1) % 4 = 0. The bulges array is indexed by segment, so it needs at
    // least this many entries.
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // Extending an inner segment would report hits off the polyline, so the caller's mode
        // reaches the final segment alone. On a closed run that is the segment returning to the
        // first vertex.
        const int segmentMode = i + 1 == segments ? mode : KtDb::kExtendNeither;
        editEdgesWithSegment(boundary, vertices[i], vertices[(i + 1) % n], bulges[i], normal,
                             segmentMode, direction, points);
    }
}

/// Hands each image edge that has a length, as a temporary line in the image's plane, to meet;
/// the first failing status.
template <typename Meet>
Tavo::ErrorStatus editEachEdge(const KtArray<KtGePoint3d> &boundary, const KtGeVector3d &normal,
                               Meet meet)
{
    for (int i = 0; i + 1 < boundary.length(); ++i) {
        if (boundary[i].isEqualTo(boundary[i + 1]))
            continue;
        // The line lives on the stack for one pass of the loop, so meet must not keep its address
        // after returning.
        KtDbLine edge(boundary[i], boundary[i + 1]);
        // A zero normal means the image has no usable plane. The line then keeps the normal it was
        // constructed with.
        if (!normal.isZeroLength())
            (void)edge.setNormal(normal);
        const Tavo::ErrorStatus es = meet(static_cast<const KtDbLine &>(edge));
        // The first failure ends the walk. Points that meet stored for earlier edges remain in the
        // array it fills.
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

/// Each image edge as a temporary line in the image's plane against a spline; with a
/// projection plane the spline projects.
Tavo::ErrorStatus editEdgesWithSpline(const KtArray<KtGePoint3d> &boundary,
                                      const KtDbSpline &spline, const KtGeVector3d &normal,
                                      KtDb::Intersect passed, const KtGePlane *projPlane,
                                      KtArray<KtGePoint3d> &points)
{
    // The spline is the receiver and the image edge the argument, so passed is read from the
    // spline's side: extending "this one" extends the spline and leaves the edge bounded.
    return editEachEdge(boundary, normal, [&](const KtDbLine &edge) {
        return projPlane ? spline.intersectWith(&edge, passed, *projPlane, points)
                         : spline.intersectWith(&edge, passed, points);
    });
}

/// The image's plane normal: unit u × unit v.
KtGeVector3d editPlaneNormal(const RasterImageImp &image)
{
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    image.getOrientation(origin, u, v);
    // A zero-length u or v is passed through unchanged, since it cannot be normalized. The product
    // is then zero, as it is for parallel vectors, and callers test for that with isZeroLength.
    KtGeVector3d normal =
            (u.isZeroLength() ? u : u.normal()).crossProduct(v.isZeroLength() ? v : v.normal());
    // The product of two unit vectors has length 1 only when they are perpendicular. At 60 degrees
    // it is about 0.87, hence the second normalization.
    if (!normal.isZeroLength())
        normal.normalize();
    return normal;
}

/// The boundary against the spline of a spline-fit polyline: each image edge as a temporary line
/// in the image's plane.
Tavo::ErrorStatus editEdgesWithFitSpline(const RasterImageImp &image,
                                         const KtArray<KtGePoint3d> &boundary,
                                         const KtDbCurve &polyline, int mode,
                                         const KtGePlane *projPlane, KtArray<KtGePoint3d> &points)
{
    KtDbSpline *made = nullptr;
    const Tavo::ErrorStatus es = polyline.getSpline(made);
    // Ownership is taken before the status is looked at, so a spline handed back together with an
    // error is freed too.
    std::unique_ptr<KtDbSpline> spline(made);
    if (es != Tavo::eOk)
        return es;
    // Success without a spline counts as no intersections, not as an error.
    if (!spline)
        return Tavo::eOk;
    // The roles are reversed for the call. The polyline was the argument of the image's request,
    // but its spline becomes the receiver, so kExtendArgument turns into kExtendThisOne.
    const KtDb::Intersect passed =
            mode == KtDb::kExtendArgument ? KtDb::kExtendThisOne : KtDb::kExtendNeither;
    return editEdgesWithSpline(boundary, *spline, editPlaneNormal(image), passed, projPlane,
                               points);
}

/// The boundary against a 2D or 3D polyline (other kinds: false, nothing done). Simple and
/// curve-fit 2D polylines and simple 3D ones are walked segment by segment; spline-fit ones meet
/// the image through their spline.
bool editEdgesWithPolyline(const RasterImageImp &image, const KtArray<KtGePoint3d> &boundary,
                           const KtDbEntity &other, int mode, const KtGePlane *projPlane,
                           KtArray<KtGePoint3d> &points, Tavo::ErrorStatus &status)
{
    // The return value and status answer different questions. True means the entity was a polyline
    // and has been dealt with, even when status holds an error; false tells the caller to go on to
    // its general path.
    status = Tavo::eOk;
    KtGeVector3d along;
    if (projPlane)
        along = projPlane->normal();
    // A null direction selects true 3D intersection in the helpers. Otherwise it points at the
    // local along, which has to outlive the calls below.
    const KtGeVector3d *direction = projPlane ? &along : nullptr;
    if (const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(&other)) {
        const KtDb::Poly2dType type = polyline->polyType();
        if (type == KtDb::kSimplePoly2d || type == KtDb::kFitCurvePoly2d) {
            KtArray<KtGePoint3d> vertices;
            KtArray<double> bulges;
            status = pvDbRead2dPolylineRun(*polyline, vertices, bulges);
            if (status != Tavo::eOk)
                return true;
            // The normal is brought to unit length before it is used to build arcs from the
            // bulges; a zero vector is left alone because it cannot be normalized.
            KtGeVector3d normal = polyline->normal();
            if (!normal.isZeroLength())
                normal.normalize();
            editEdgesWithRun(boundary, vertices, bulges, polyline->isClosed(), normal, mode,
                             direction, points);
        } else if (type == KtDb::kQuadSplinePoly2d || type == KtDb::kCubicSplinePoly2d) {
            status = editEdgesWithFitSpline(image, boundary, *polyline, mode, projPlane, points);
        } else {
            // A polyline type outside the ones handled is reported as an error and still returns
            // true, so it does not fall through to the edge-by-edge path.
            status = Tavo::eInvalidInput;
        }
        return true;
    }
    if (const KtDb3dPolyline *polyline = KtDb3dPolyline::cast(&other)) {
        const KtDb::Poly3dType type = polyline->polyType();
        if (type == KtDb::kSimplePoly3d) {
            KtArray<KtGePoint3d> vertices;
            status = pvDbRead3dPolylineRun(*polyline, vertices);
            if (status != Tavo::eOk)
                return true;
            // This run has no bulges of its own. One zero per vertex gives editEdgesWithRun an
            // entry for each segment, the closing one included, and makes every segment straight.
            // The plane normal is therefore left at its default.
            KtArray<double> bulges;
            for (int i = 0; i < vertices.length(); ++i)
                bulges.append(0.0);
            editEdgesWithRun(boundary, vertices, bulges, polyline->isClosed(), KtGeVector3d(), mode,
                             direction, points);
        } else if (type == KtDb::kQuadSplinePoly3d || type == KtDb::kCubicSplinePoly3d) {
            status = editEdgesWithFitSpline(image, boundary, *polyline, mode, projPlane, points);
        } else {
            status = Tavo::eInvalidInput;
        }
        return true;
    }
    return false;
}

/// The reactor of the image id, or a null id for another kind of object.
Tavo::ErrorStatus __getRasterImageReactor(KtDbObjectId imageId, KtDbObjectId &reactorId)
{
    // Clearing the result first means that a failed open, or an object that is not a raster image,
    // leaves a null id. __changeReactorOwner accepts that as nothing to do.
    reactorId.setNull();
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, imageId, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    if (const KtDbRasterImage *image = KtDbRasterImage::cast(object))
        reactorId = image->reactorId();
    (void)object->close();
    return Tavo::eOk;
}

/// The reactor's owner becomes owner; nothing for a null reactor.
Tavo::ErrorStatus __changeReactorOwner(KtDbObjectId reactorId, KtDbObjectId owner)
{
    // An image without a reactor is a normal case, so a null id is a success and not an error.
    if (reactorId.isNull())
        return Tavo::eOk;
    KtDbObject *reactor = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(reactor, reactorId, KtDb::kForWrite, true);
    if (es != Tavo::eOk)
        return es;
    reactor->setOwnerId(owner);
    (void)reactor->close();
    return Tavo::eOk;
}

} // namespace

// ---- The facade's subentity protocol ------------------------------------------------------

Tavo::ErrorStatus KtDbRasterImage::getSubentPathsAtGsMarker(
        std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &, const KtGeMatrix3d &,
        int &numPaths, KtDbFullSubentPath *&subentPaths, int, KtDbObjectId *) const
{
    // The pick point, the view transform and the trailing arguments play no part: the paths follow
    // from type and marker alone.
    return editImpOf(this)->getSubentPathsAtGsMarker(type, gsMark, numPaths, subentPaths);
}

Tavo::ErrorStatus KtDbRasterImage::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                            KtArray<std::intptr_t> &markers) const
{
    return editImpOf(this)->getGsMarkersAtSubentPath(path, markers);
}

KtDbEntity *KtDbRasterImage::subentPtr(const KtDbFullSubentPath &path) const
{
    return editImpOf(this)->subentPtr(path);
}

// ---- The implementation -------------------------------------------------------------------

Tavo::ErrorStatus RasterImageImp::transformBy(const KtGeMatrix3d &xform)
{
    // The test comes before any change, so a refused matrix leaves the image as it was. Scaling by
    // 2 along all axes passes; by 2 along x alone it does not, as it could skew the frame.
    if (!xform.isUniScaledOrtho())
        return Tavo::eCannotScaleNonUniformly;
    // Write access has to be confirmed before the members are touched; on failure the geometry
    // stays unchanged.
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    recordGraphicsModified(true);
    // The origin is a point and takes the whole matrix, while u and v are vectors and ignore its
    // translation. A pure move by (5, 0, 0) shifts m_origin and leaves m_u and m_v alone.
    m_origin.transformBy(xform);
    m_u.transformBy(xform);
    m_v.transformBy(xform);
    (void)xDataTransformBy(xform);
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getTransformedCopy(const KtGeMatrix3d &xform,
                                                     KtDbEntity *&copy) const
{
    // The output is nulled at once and set again just before success, so each error return leaves
    // copy null.
    copy = nullptr;
    KtDbDatabase *db = database();
    // The copy and its reactor are both added to this image's database, so an image outside a
    // database cannot be copied this way.
    if (!db)
        return Tavo::eNullObjectPointer;
    auto *reactor = new KtDbRasterImageDefReactor;
    KtRxObject *cloned = facade()->clone();
    KtDbRasterImage *image = cloned ? KtDbRasterImage::cast(cloned) : nullptr;
    // The clone is checked before anything is added to the database, so both objects still belong
    // to this method and can simply be deleted.
    if (!image) {
        delete cloned;
        delete reactor;
        return Tavo::eNotThatKindOfClass;
    }
    KtDbObjectId imageId;
    KtDbObjectId reactorId;
    Tavo::ErrorStatus es = db->addKtDbObject(imageId, image);
    if (es != Tavo::eOk) {
        // An object the database did not accept is still owned here and must be deleted. Once
        // added it belongs to the database and is closed or erased instead, as happens to the
        // reactor below.
        delete image;
        delete reactor;
        return es;
    }
    es = db->addKtDbObject(reactorId, reactor);
    if (es != Tavo::eOk) {
        delete reactor;
        // The null pointer marks that there is no reactor, and the steps below that would use it
        // are skipped. The copy itself goes ahead.
        reactor = nullptr;
    } else {
        // The link is made in both directions: the image stores the reactor's id and the reactor
        // is owned by the image. Both ids exist only after the two additions above.
        image->setReactorId(reactorId);
        reactor->setOwnerId(imageId);
    }
    bool reactorClosed = reactor == nullptr;
    if (reactor) {
        KtDbObject *def = nullptr;
        // The definition is opened for write because adding a persistent reactor changes it.
        // Without a definition to attach to, the new reactor has no use and is erased and closed.
        if (!m_imageDefId.isNull()
            && ktdbOpenKtDbObject(def, m_imageDefId, KtDb::kForWrite) == Tavo::eOk) {
            def->addPersistentReactor(reactorId);
            (void)def->close();
        } else {
            (void)reactor->erase(true);
            (void)reactor->close();
            // The flag keeps the later exits from closing the reactor a second time.
            reactorClosed = true;
        }
    }
    es = image->transformBy(xform);
    if (es != Tavo::eOk) {
        if (!reactorClosed)
            (void)reactor->close();
        return es;
    }
    // The image is handed over without being closed, which leaves closing it to the caller. The
    // reactor is closed here, as its pointer is not passed on.
    copy = image;
    if (!reactorClosed)
        (void)reactor->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    KtArray<KtGePoint3d> boundary;
    const Tavo::ErrorStatus es = getVertices(boundary);
    if (es != Tavo::eOk)
        return es;
    KtDbDatabase *db = database();
    // Lines are appended in boundary order, one per pair of neighbouring points, so 5 points give
    // 4 lines. They are not added to a database, and the caller takes ownership of them.
    for (int i = 0; i + 1 < boundary.length(); ++i) {
        auto *line = new KtDbLine(boundary[i], boundary[i + 1]);
        // Outside a database there are no defaults to apply, and the lines keep those of their
        // constructor.
        if (db)
            line->setDatabaseDefaults(db);
        entitySet.append(line);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                           int &numPaths,
                                                           KtDbFullSubentPath *&subentPaths) const
{
    numPaths = 0;
    subentPaths = nullptr;
    // Markers count from 1, so 0 names no edge. The outputs are already reset at this point.
    if (gsMark == 0)
        return Tavo::eInvalidInput;
    const KtDbObjectId id = objectId();
    if (type == kImageEdgeSubent) {
        numPaths = 1;
        subentPaths = new KtDbFullSubentPath[1];
        // Marker n stands for edge n - 1, which runs from vertex n - 1 to vertex n. Marker 3 gives
        // edge index 2, or the vertices 2 and 3 in the branch below.
        subentPaths[0] = KtDbFullSubentPath(id, kImageEdgeSubent, gsMark - 1);
    } else if (type == kImageVertexSubent) {
        numPaths = 2;
        // The array comes from new[], so the caller must release it with delete[]. A type that is
        // neither edge nor vertex leaves numPaths at 0 and the pointer null, and still returns
        // eOk.
        subentPaths = new KtDbFullSubentPath[2];
        subentPaths[0] = KtDbFullSubentPath(id, kImageVertexSubent, gsMark - 1);
        subentPaths[1] = KtDbFullSubentPath(id, kImageVertexSubent, gsMark);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                           KtArray<std::intptr_t> &gsMarkers) const
{
    KtArray<KtGePoint3d> boundary;
    // The vertices serve here as a check: if the boundary cannot be computed, its error is
    // returned and no marker is appended.
    const Tavo::ErrorStatus es = getVertices(boundary);
    if (es != Tavo::eOk)
        return es;
    // This reverses the numbering of getSubentPathsAtGsMarker. Edge 2 gives marker 3. Vertex 2
    // gives marker 2, the edge that ends there; vertex 0 has no edge before it and takes marker 1,
    // the edge that starts there.
    const std::int64_t index = path.subentId().index();
    if (path.subentId().type() == kImageEdgeSubent)
        gsMarkers.append(static_cast<std::intptr_t>(index + 1));
    else if (path.subentId().type() == kImageVertexSubent)
        gsMarkers.append(static_cast<std::intptr_t>(index == 0 ? 1 : index));
    return Tavo::eOk;
}

KtDbEntity *RasterImageImp::subentPtr(const KtDbFullSubentPath &path) const
{
    KtArray<KtGePoint3d> boundary;
    if (getVertices(boundary) != Tavo::eOk)
        return nullptr;
    // With 5 boundary points, edge indices 0 to 3 and vertex indices 0 to 4 are valid, since an
    // edge also needs the point after it. Other indices and types return null.
    const std::int64_t index = path.subentId().index();
    const KtGeVector3d normal = editPlaneNormal(*this);
    KtDbEntity *made = nullptr;
    // Indices past the boundary give nothing rather than reading beyond it.
    if (path.subentId().type() == kImageEdgeSubent && index >= 0 && index + 1 < boundary.length()) {
        auto *line = new KtDbLine(boundary[static_cast<int>(index)],
                                  boundary[static_cast<int>(index) + 1]);
        (void)line->setNormal(normal);
        made = line;
    } else if (path.subentId().type() == kImageVertexSubent && index >= 0
               && index < boundary.length()) {
        auto *point = new KtDbPoint(boundary[static_cast<int>(index)]);
        (void)point->setNormal(normal);
        made = point;
    }
    // The new entity takes over the properties of the image it was cut from. It is not in a
    // database and belongs to the caller.
    if (made)
        (void)made->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    return made;
}

Tavo::ErrorStatus RasterImageImp::intersectWith(const KtDbEntity *thisEntity,
                                                const KtDbEntity *other, KtDb::Intersect intType,
                                                int, int, KtArray<KtGePoint3d> &points,
                                                std::intptr_t, std::intptr_t) const
{
    if (!other)
        return Tavo::eNullEntityPointer;
    // Hits are appended to points, and whatever the caller already had in the array is kept.
    KtArray<KtGePoint3d> boundary;
    const Tavo::ErrorStatus es = getVertices(boundary);
    if (es != Tavo::eOk)
        return es;
    // The image's edges are never extended.
    const int mode = static_cast<int>(intType) & ~1;
    if (const KtDbLine *line = KtDbLine::cast(other)) {
        // A line of no length has no direction from which to build a KtGeLine3d or a segment, so
        // it counts as no hit and not as an error.
        if (line->startPoint().isEqualTo(line->endPoint()))
            return Tavo::eOk;
        const KtArray<KtGePoint3d> edges = editDistinct(boundary);
        if (mode == KtDb::kExtendArgument)
            editEdgesWithLinear(edges, KtGeLine3d(line->startPoint(), line->endPoint()), nullptr,
                                points);
        else
            editEdgesWithLinear(edges, KtGeLineSeg3d(line->startPoint(), line->endPoint()), nullptr,
                                points);
        return Tavo::eOk;
    }
    if (const KtDbArc *arc = KtDbArc::cast(other)) {
        const KtGeVector3d normal = arc->normal();
        const KtGeCircArc3d full(arc->center(), normal, arc->radius());
        // The arc's angles are measured from normal.perpVector(), passed as the reference
        // direction. The full circle needs no reference, as it has no start or end.
        const KtGeCircArc3d bounded(arc->center(), normal, normal.perpVector(), arc->radius(),
                                    arc->startAngle(), arc->endAngle());
        editEdgesWithArc(boundary, mode == KtDb::kExtendArgument ? full : bounded, nullptr, points);
        return Tavo::eOk;
    }
    if (const KtDbCircle *circle = KtDbCircle::cast(other)) {
        // The mode is not consulted, because a circle is already complete and has nothing to
        // extend.
        editEdgesWithArc(boundary,
                         KtGeCircArc3d(circle->center(), circle->normal(), circle->radius()),
                         nullptr, points);
        return Tavo::eOk;
    }
    Tavo::ErrorStatus walked = Tavo::eOk;
    if (editEdgesWithPolyline(*this, boundary, *other, mode, nullptr, points, walked))
        return walked;
    // Any other entity meets each edge as a temporary line in the image's plane.
    const KtDb::Intersect passed =
            mode == KtDb::kExtendArgument ? KtDb::kExtendThisOne : KtDb::kExtendNeither;
    const KtGeVector3d normal = editPlaneNormal(*this);
    (void)thisEntity;
    // The edge is the argument of this call and passed extends at most the receiver, so the image
    // edge stays bounded.
    return editEachEdge(boundary, normal, [&](const KtDbLine &edge) {
        return other->intersectWith(&edge, passed, points);
    });
}

Tavo::ErrorStatus RasterImageImp::intersectWith(const KtDbEntity *thisEntity,
                                                const KtDbEntity *other, KtDb::Intersect intType,
                                                int, int, const KtGePlane &projPlane,
                                                KtArray<KtGePoint3d> &points, std::intptr_t,
                                                std::intptr_t, bool) const
{
    if (!other)
        return Tavo::eNullEntityPointer;
    KtArray<KtGePoint3d> boundary;
    const Tavo::ErrorStatus es = getVertices(boundary);
    if (es != Tavo::eOk)
        return es;
    // Clearing the lowest bit removes the extension of the image itself and keeps that of the
    // other entity: 3 becomes 2, and 1 becomes 0.
    const int mode = static_cast<int>(intType) & ~1;
    // The viewing direction is the plane's normal. Lines, arcs and circles are tested along it,
    // and the reported points lie on the image's edges.
    const KtGeVector3d direction = projPlane.normal();
    if (const KtDbLine *line = KtDbLine::cast(other)) {
        if (line->startPoint().isEqualTo(line->endPoint()))
            return Tavo::eOk;
        const KtArray<KtGePoint3d> edges = editDistinct(boundary);
        if (mode == KtDb::kExtendArgument)
            editEdgesWithLinear(edges, KtGeLine3d(line->startPoint(), line->endPoint()), &direction,
                                points);
        else
            editEdgesWithLinear(edges, KtGeLineSeg3d(line->startPoint(), line->endPoint()),
                                &direction, points);
        return Tavo::eOk;
    }
    if (const KtDbArc *arc = KtDbArc::cast(other)) {
        const KtGeVector3d normal = arc->normal();
        const KtGeCircArc3d full(arc->center(), normal, arc->radius());
        const KtGeCircArc3d bounded(arc->center(), normal, normal.perpVector(), arc->radius(),
                                    arc->startAngle(), arc->endAngle());
        editEdgesWithArc(boundary, mode == KtDb::kExtendArgument ? full : bounded, &direction,
                         points);
        return Tavo::eOk;
    }
    if (const KtDbCircle *circle = KtDbCircle::cast(other)) {
        editEdgesWithArc(boundary,
                         KtGeCircArc3d(circle->center(), circle->normal(), circle->radius()),
                         &direction, points);
        return Tavo::eOk;
    }
    Tavo::ErrorStatus walked = Tavo::eOk;
    if (editEdgesWithPolyline(*this, boundary, *other, mode, &projPlane, points, walked))
        return walked;
    const KtDb::Intersect passed =
            mode == KtDb::kExtendArgument ? KtDb::kExtendThisOne : KtDb::kExtendNeither;
    const KtGeVector3d normal = editPlaneNormal(*this);
    // The points are gathered apart from the caller's array because they still have to be moved
    // onto the image. If an edge fails, none of them reaches points.
    KtArray<KtGePoint3d> found;
    const Tavo::ErrorStatus met = editEachEdge(boundary, normal, [&](const KtDbLine &edge) {
        return other->intersectWith(&edge, passed, projPlane, found);
    });
    if (met != Tavo::eOk)
        return met;
    // Each point goes back onto the image: the line along the plane's normal through its
    // projection meets the image's edges, and the hit nearest the image's plane is taken.
    KtGePoint3d origin;
    KtGeVector3d u;
    KtGeVector3d v;
    getOrientation(origin, u, v);
    // The default plane is a placeholder for an image without a normal, and hasPlane keeps it from
    // being used.
    const bool hasPlane = !normal.isZeroLength();
    const KtGePlane imagePlane = hasPlane ? KtGePlane(origin, normal) : KtGePlane();
    // The loop works on a copy of the point, which can be overwritten with the chosen hit while
    // found stays unchanged.
    for (KtGePoint3d p : found) {
        const KtGePoint3d onPlane = p.orthoProject(projPlane);
        const KtGeLine3d across(onPlane, direction);
        KtArray<KtGePoint3d> hits;
        // The null direction asks for true 3D crossings of the line with the edges, because the
        // line already carries the projection direction.
        editEdgesWithLinear(boundary, across, nullptr, hits);
        if (!hits.isEmpty()) {
            // Distances are measured from where the line pierces the image's plane; without such a
            // plane the projected point serves instead.
            KtGePoint3d reference = onPlane;
            if (hasPlane)
                (void)across.intersectWith(imagePlane, reference);
            double best = std::numeric_limits<double>::max();
            for (const KtGePoint3d &hit : hits) {
                const double distance = hit.distanceTo(reference);
                // The line can cross several edges, for instance when it lies in the image's
                // plane. Of hits 5 and 2 units from the reference the second wins, and on a tie
                // the strict comparison keeps the earlier one.
                if (distance < best) {
                    best = distance;
                    p = hit;
                }
            }
        }
        // A point whose line meets no edge is passed on just as the other entity returned it.
        points.append(p);
    }
    (void)thisEntity;
    return Tavo::eOk;
}

Tavo::ErrorStatus RasterImageImp::subSwapIdWith(KtDbObjectId otherId, bool swapXdata,
                                                bool swapExtDict)
{
    KtDbObjectId otherReactor;
    // The other image's reactor has to be looked up before the base class swaps the ids, while
    // otherId still leads to the other object. A failure here leaves nothing swapped.
    Tavo::ErrorStatus es = __getRasterImageReactor(otherId, otherReactor);
    if (es != Tavo::eOk)
        return es;
    es = KtDbEntityImp::subSwapIdWith(otherId, swapXdata, swapExtDict);
    if (es != Tavo::eOk)
        return es;
    // The reactors are separate objects that the base swap is not told about, so their owners are
    // set afterwards. A null m_reactorId passes through as success.
    es = __changeReactorOwner(m_reactorId, otherId);
    if (es != Tavo::eOk)
        return es;
    return __changeReactorOwner(otherReactor, objectId());
}
