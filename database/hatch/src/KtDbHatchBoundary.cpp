// Hatch loops built from boundary entities: conversion of each entity into curves in the hatch
// plane and the chaining of open pieces into one closed run.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbCurve.h"
#include "KtDbDimension.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbFace.h"
#include "KtDbFcf.h"
#include "KtDbHatchImp.h"
#include "KtDbImpText.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbOle2Frame.h"
#include "KtDbPolyline.h"
#include "KtDbSpline.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbViewport.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeContext.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveCurveInt2d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeEntityId.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"

#include <cmath>
#include <memory>

namespace {

// Turns boundary entities into the 2D curves of one hatch loop. Loop::setFromIds opens the ids and
// passes each entity to ktdbCreateEdgesFromEntity, which obtains world curves from
// appendEntToOrCurves, moves them into the hatch plane and flattens them. A closed outline from a
// single id becomes the loop directly, while open pieces are collected and accepted only if
// HATCHHELPER links them into one group that holds them all. Curves travel as raw owning pointers,
// so whoever holds a list must either delete its curves or hand them on. Geometry without vertices
// is reported by exception, which setFromIds turns into a status.
constexpr double kBoundaryBulgeTol = 1e-10;

// Allocates the segment and leaves it to the owner of the list to delete it. The points are
// expected in world coordinates.
void appendSegment(KtArray<KtGeCurve3d *> &curves, const KtGePoint3d &a, const KtGePoint3d &b)
{
    curves.append(new KtGeLineSeg3d(a, b));
}

/// The four sides of the box from a to b (their z is b's), each mapped by m.
void appendBox(KtArray<KtGeCurve3d *> &curves, const KtGePoint3d &a, const KtGePoint3d &b,
               const KtGeMatrix3d &m)
{
    // The remaining two corners mix the coordinates of a and b. For a = (0, 0) and b = (4, 2) they
    // are (0, 2) and (4, 0).
    const KtGePoint3d upperLeft(a.x, b.y, b.z);
    const KtGePoint3d lowerRight(b.x, a.y, b.z);
    // Each side starts where the one before it ended, so the box comes out as a closed run. The
    // corners are mapped by m only now, which lets callers size the box in its own upright frame.
    appendSegment(curves, m * a, m * upperLeft);
    appendSegment(curves, m * upperLeft, m * b);
    appendSegment(curves, m * b, m * lowerRight);
    appendSegment(curves, m * lowerRight, m * a);
}

/// Appends the piece from p to q (z 0) with the bulge: an arc mapped by m, or a segment.
void appendBulgedPiece(KtArray<KtGeCurve3d *> &curves, const KtGePoint2d &p, const KtGePoint2d &q,
                       double bulge, const KtGeMatrix3d &m, const KtGeVector3d &normal)
{
    // An arc needs a real bulge and two distinct points. A bulge near zero would mean a huge
    // radius, and coinciding points give no chord, so both cases fall through to a plain segment.
    if (std::fabs(bulge) > kBoundaryBulgeTol
        && (q - p).length() / 2.0 > KtGeContext::gTol.vectorTol()) {
        // For p = (0, 0), q = (2, 0) and bulge 1 this is a half circle with centre (1, 0) and
        // radius 1.
        const KtGeCircArc2d arc(p, q, bulge, false);
        const KtGePoint3d centre = m * KtGePoint3d(arc.center().x, arc.center().y, 0.0);
        // The reference direction is transformed as a vector, so the translation part of m does
        // not affect it as it does the centre.
        KtGeVector3d ref(arc.refVec().x, arc.refVec().y, 0.0);
        ref.transformBy(m);
        // The 3D arc runs counter-clockwise about its normal and has no flag for the other sense,
        // so a clockwise arc is expressed by reversing the normal. flatten reads the sense back
        // from the sign of the normal's z.
        const KtGeVector3d arcNormal = arc.isClockWise() ? -normal : normal;
        curves.append(new KtGeCircArc3d(centre, arcNormal, ref, arc.radius(), arc.startAng(),
                                        arc.endAng()));
        return;
    }
    appendSegment(curves, m * KtGePoint3d(p.x, p.y, 0.0), m * KtGePoint3d(q.x, q.y, 0.0));
}

bool appendArcToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbArc *arc = KtDbArc::cast(entity);
    if (!arc)
        return false;
    // Arc angles are measured from the x axis of the entity's own plane, not of the world. For a
    // normal of (0, 0, -1) that axis is (-1, 0, 0), so starting from the world x axis would place
    // the arc on the wrong side.
    KtGeVector3d ref = KtGeVector3d::kXAxis;
    ref.transformBy(KtGeMatrix3d::planeToWorld(arc->normal()));
    curves.append(new KtGeCircArc3d(arc->center(), arc->normal(), ref, arc->radius(),
                                    arc->startAngle(), arc->endAngle()));
    return true;
}

bool appendCircleToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbCircle *circle = KtDbCircle::cast(entity);
    if (!circle)
        return false;
    // The reference direction decides where on the circle the curve begins and ends; the shape is
    // the same for any direction in the plane.
    KtGeVector3d ref = KtGeVector3d::kXAxis;
    ref.transformBy(KtGeMatrix3d::planeToWorld(circle->normal()));
    curves.append(new KtGeCircArc3d(circle->center(), circle->normal(), ref, circle->radius(), 0.0,
                                    2.0 * M_PI));
    return true;
}

bool appendEllipseToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbEllipse *ellipse = KtDbEllipse::cast(entity);
    if (!ellipse)
        return false;
    const KtGeVector3d major = ellipse->majorAxis();
    const KtGeVector3d minor = ellipse->minorAxis();
    // The geometry class expects ellipse parameters and not angles, and the two differ off the
    // axes. With radii 2 and 1, the point seen at 45 degrees has a parameter of about 63.4
    // degrees.
    curves.append(new KtGeEllipArc3d(ellipse->center(), major, minor, major.length(),
                                     minor.length(), ellipse->paramAtAngle(ellipse->startAngle()),
                                     ellipse->paramAtAngle(ellipse->endAngle())));
    return true;
}

bool appendSplineToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbSpline *spline = KtDbSpline::cast(entity);
    if (!spline)
        return false;
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KtArray<KtGePoint3d> controlPoints;
    KtArray<double> knots;
    KtArray<double> weights;
    double pointTol = 0.0;
    double knotTol = 0.0;
    // A spline whose data cannot be read adds no curve but still returns true. In these converters
    // true means that the kind was recognised, which stops the search for another converter.
    if (spline->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights,
                             pointTol, knotTol)
        != Tavo::eOk)
        return true;
    const KtGeKnotVector knotVector(knots, 1e-9);
    curves.append(new KtGeNurbCurve3d(degree, knotVector, controlPoints, weights, periodic));
    return true;
}

bool appendTextToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbText *text = KtDbText::cast(entity);
    if (!text)
        return false;
    const auto *imp = static_cast<const KtDbImpText *>(KtDbSystemInternals::getImpObject(text));
    KtArray<KtGePoint3d> corners;
    imp->getBoundingPoints(corners);
    if (corners.length() < 4)
        return true;
    // These two corners act as lower left and upper right: the margin is later subtracted from a
    // and added to b.
    KtGePoint3d a = corners[2];
    KtGePoint3d b = corners[1];
    KtGeMatrix3d m; // identity unless the text is turned or tilted
    // Upright text in the world xy plane keeps m as identity, so its corners can be used as they
    // are.
    if (std::fabs(text->rotation()) > kBoundaryBulgeTol
        || !text->normal().isEqualTo(KtGeVector3d::kZAxis)) {
        KtGeMatrix3d rotation;
        rotation.setToRotation(text->rotation(), KtGeVector3d::kZAxis);
        KtGeMatrix3d translation;
        translation.setToTranslation(text->position().asVector());
        // Read right to left: turn the text about z, tilt it into its plane, then move it to its
        // position. This maps the text's own frame to the world.
        m = translation * KtGeMatrix3d::planeToWorld(text->normal()) * rotation;
        // The corners are brought back into the text's frame so that the margin grows along the
        // text's directions. Growing them in world x and y would skew the box of rotated text.
        const KtGeMatrix3d inverse = m.inverse();
        a.transformBy(inverse);
        b.transformBy(inverse);
    }
    // The margin is a third of the text height on each side: height 3 widens the box by 1 to the
    // left, right, top and bottom.
    const double d = text->height() / 3.0;
    a.x -= d;
    a.y -= d;
    b.x += d;
    b.y += d;
    appendBox(curves, a, b, m);
    return true;
}

bool appendMTextToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbMText *source = KtDbMText::cast(entity);
    if (!source)
        return false;
    // Works on a clone because the text is about to be moved and turned to be measured, and the
    // source must stay unchanged. The unique_ptr deletes the clone on the early returns too.
    std::unique_ptr<KtDbMText> copy(static_cast<KtDbMText *>(source->clone()));
    if (!copy)
        return true;
    const KtGePoint3d location = source->location();
    const KtGeVector3d x = source->direction();
    // Builds the text's axes from its direction and normal. For direction (1, 0, 0) and normal (0,
    // 0, 1), y is (0, 1, 0) and z is (0, 0, 1).
    const KtGeVector3d y = source->normal().crossProduct(x);
    const KtGeVector3d z = x.crossProduct(y);
    (void)copy->setNormal(KtGeVector3d::kZAxis);
    (void)copy->setDirection(KtGeVector3d::kXAxis);
    (void)copy->setLocation(KtGePoint3d::kOrigin);
    // Measured after the clone was set to the origin with standard axes, so the box is parallel to
    // x and y.
    KtArray<KtGePoint3d> corners;
    copy->getBoundingPoints(corners);
    if (corners.length() < 3)
        return true;
    const KtGePoint3d p = corners[2];
    // The margin is a quarter of the text height. With height 2 and an actual width of 10, the box
    // reaches from p.x - 0.5 to p.x + 10.5.
    const double d = copy->textHeight() / 4.0;
    const KtGePoint3d a(p.x - d, p.y - d, p.z);
    const KtGePoint3d b(p.x + copy->actualWidth() + d, p.y + copy->actualHeight() + d, p.z);
    KtGeMatrix3d m;
    // Undoes the reset made on the clone: the origin goes to the text's location and the standard
    // axes to its own.
    m.setCoordSystem(location, x, y, z);
    appendBox(curves, a, b, m);
    return true;
}

bool appendPolyline(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbPolyline *polyline = KtDbPolyline::cast(entity);
    if (!polyline)
        return false;
    const unsigned int count = polyline->numVerts();
    // Raised as an exception because the bool result can only tell whether the kind matched.
    if (count == 0)
        throw PvErrorStatus(Tavo::eDegenerateGeometry);
    KtGeMatrix3d elevation;
    elevation.setToTranslation(KtGeVector3d(0.0, 0.0, polyline->elevation()));
    // The elevation is applied first, along the plane's own z, and the result is then turned into
    // the world.
    const KtGeMatrix3d m = KtGeMatrix3d::planeToWorld(polyline->normal()) * elevation;
    // A single vertex counts as wrapping, so it still yields one piece, from the vertex to itself.
    // Its chord is zero, so appendBulgedPiece makes it a segment.
    const bool wraps = polyline->isClosed() || count == 1;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int next = i + 1;
        // The last vertex has a piece of its own only if the outline wraps. Four vertices give
        // three pieces when open and four when closed, the last one running from vertex 3 to
        // vertex 0.
        if (next == count) {
            if (!wraps)
                break;
            next = 0;
        }
        KtGePoint2d p;
        KtGePoint2d q;
        double bulge = 0.0;
        (void)polyline->getPointAt(i, p);
        (void)polyline->getPointAt(next, q);
        (void)polyline->getBulgeAt(i, bulge);
        appendBulgedPiece(curves, p, q, bulge, m, polyline->normal());
    }
    return true;
}

bool append2dPolyline(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDb2dPolyline *polyline = KtDb2dPolyline::cast(entity);
    if (!polyline)
        return false;
    KtArray<KtGePoint2d> points;
    KtArray<double> bulges;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    for (; it && !it->done(); it->step()) {
        KtDb2dVertex *vertex = nullptr;
        if (const_cast<KtDb2dPolyline *>(polyline)->openVertex(vertex, it->objectId(),
                                                               KtDb::kForRead)
                    != Tavo::eOk
            || !vertex)
            continue;
        // Control vertices of a spline-fitted polyline steer the curve without lying on it, so
        // taking them as corners would distort the outline.
        if (vertex->vertexType() != KtDb::kSplineCtlVertex2d) {
            const KtGePoint3d position = vertex->position();
            points.append(KtGePoint2d(position.x, position.y));
            bulges.append(vertex->bulge());
        }
        (void)vertex->close();
    }
    if (points.isEmpty())
        throw PvErrorStatus(Tavo::eDegenerateGeometry);
    KtGeMatrix3d elevation;
    elevation.setToTranslation(KtGeVector3d(0.0, 0.0, polyline->elevation()));
    const KtGeMatrix3d m = KtGeMatrix3d::planeToWorld(polyline->normal()) * elevation;
    const int count = points.length();
    // With one point and no closure this is 0, and the function returns true without adding a
    // curve.
    const int pieces = polyline->isClosed() ? count : count - 1;
    for (int i = 0; i < pieces; ++i) {
        const KtGePoint2d &p = points[i];
        const KtGePoint2d &q = points[(i + 1) % count];
        // Skips zero-length pieces, for example the wrap-around piece of a closed polyline whose
        // last vertex repeats the first.
        if (p.isEqualTo(q, KtGeContext::gTol))
            continue;
        appendBulgedPiece(curves, p, q, bulges[i], m, polyline->normal());
    }
    return true;
}

bool appendDbViewport(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbViewport *viewport = KtDbViewport::cast(entity);
    if (!viewport)
        return false;
    const KtGePoint3d c = viewport->centerPoint();
    const double w = viewport->width() / 2.0;
    const double h = viewport->height() / 2.0;
    // The frame is taken as an upright rectangle at z 0. Centre (5, 4), width 6 and height 2 give
    // the corners (2, 3) and (8, 5).
    const KtGePoint3d lowerLeft(c.x - w, c.y - h, 0.0);
    const KtGePoint3d upperRight(c.x + w, c.y + h, 0.0);
    appendBox(curves, lowerLeft, upperRight, KtGeMatrix3d::kIdentity);
    return true;
}

bool appendFace(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbFace *face = KtDbFace::cast(entity);
    if (!face)
        return false;
    KtGePoint3d v[4];
    for (unsigned short i = 0; i < 4; ++i)
        (void)face->getVertexAt(i, v[i]);
    // The modulus closes the outline from the fourth vertex to the first. If the third and fourth
    // vertices coincide, the third side has no length.
    for (int i = 0; i < 4; ++i)
        appendSegment(curves, v[i], v[(i + 1) % 4]);
    return true;
}

bool appendOle2Frame(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbOle2Frame *frame = KtDbOle2Frame::cast(entity);
    if (!frame)
        return false;
    CRectangle3d rectangle;
    frame->position(rectangle);
    appendSegment(curves, rectangle.lowLeft, rectangle.upLeft);
    appendSegment(curves, rectangle.upLeft, rectangle.upRight);
    appendSegment(curves, rectangle.upRight, rectangle.lowRight);
    appendSegment(curves, rectangle.lowRight, rectangle.lowLeft);
    return true;
}

// Frees the objects made by explode, which no database owns. Emptying the list afterwards keeps
// the dead pointers from being used or deleted again.
void deletePieces(KtArray<KtRxObject *> &pieces)
{
    for (KtRxObject *piece : pieces)
        delete piece;
    pieces.setLogicalLength(0);
}

bool appendDimension(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    const KtDbDimension *dimension = KtDbDimension::cast(entity);
    if (!dimension)
        return false;
    KtArray<KtRxObject *> pieces;
    (void)dimension->explode(pieces);
    try {
        for (KtRxObject *piece : pieces) {
            // Only the dimension's text contributes a boundary, so the loop surrounds the text and
            // not the dimension or extension lines. A dimension without such a piece adds no curve
            // and still returns true.
            if (KtDbMText::cast(piece))
                appendMTextToOrCurves(curves, KtDbMText::cast(piece));
        }
    } catch (...) {
        deletePieces(pieces);
        throw;
    }
    deletePieces(pieces);
    return true;
}

/// A 2D curve of the x and y of a 3D curve already in plane coordinates; null for other kinds.
KtGeCurve2d *flatten(const KtGeCurve3d *curve)
{
    // Flattening only drops z, so the curve must already have been transformed into plane
    // coordinates by the caller.
    if (curve->isKindOf(KtGe::kCircArc3d)) {
        const auto *arc = static_cast<const KtGeCircArc3d *>(curve);
        const KtGePoint3d c = arc->center();
        const KtGeVector3d ref = arc->refVec();
        // The last argument marks a clockwise arc. A normal pointing to negative z means that the
        // arc runs clockwise when seen from above the plane.
        return new KtGeCircArc2d(KtGePoint2d(c.x, c.y), arc->radius(), arc->startAng(),
                                 arc->endAng(), KtGeVector2d(ref.x, ref.y),
                                 arc->normal().dotProduct(KtGeVector3d::kZAxis) < 0.0);
    }
    if (curve->isKindOf(KtGe::kEllipArc3d)) {
        const auto *arc = static_cast<const KtGeEllipArc3d *>(curve);
        const KtGePoint3d c = arc->center();
        const KtGeVector3d major = arc->majorAxis();
        const KtGeVector3d minor = arc->minorAxis();
        // The sense of rotation is carried by the direction of the minor axis relative to the
        // major one, so no clockwise flag is passed.
        return new KtGeEllipArc2d(KtGePoint2d(c.x, c.y), KtGeVector2d(major.x, major.y),
                                  KtGeVector2d(minor.x, minor.y), arc->majorRadius(),
                                  arc->minorRadius(), arc->startAng(), arc->endAng());
    }
    if (curve->isKindOf(KtGe::kLineSeg3d)) {
        const auto *line = static_cast<const KtGeLineSeg3d *>(curve);
        const KtGePoint3d a = line->startPoint();
        const KtGePoint3d b = line->endPoint();
        return new KtGeLineSeg2d(KtGePoint2d(a.x, a.y), KtGePoint2d(b.x, b.y));
    }
    if (curve->isKindOf(KtGe::kNurbCurve3d)) {
        const auto *nurb = static_cast<const KtGeNurbCurve3d *>(curve);
        int degree = 0;
        bool rational = false;
        bool periodic = false;
        KtGeKnotVector knots(1e-9);
        KtArray<KtGePoint3d> points;
        KtArray<double> weights;
        nurb->getDefinitionData(degree, rational, periodic, knots, points, weights);
        // Dropping z from the control points projects the whole curve, so degree, knots and
        // weights can be kept unchanged.
        KtArray<KtGePoint2d> flat;
        for (const KtGePoint3d &p : points)
            flat.append(KtGePoint2d(p.x, p.y));
        if (rational)
            return new KtGeNurbCurve2d(degree, knots, flat, weights, periodic);
        return new KtGeNurbCurve2d(degree, knots, flat, periodic);
    }
    return nullptr;
}

// The return value says whether this function settled the question, and touches holds the answer.
// False means that the pair is not two parallel segments and has to go through the general
// intersection.
bool touchIsPairOfParallelLines(const KtGeCurve2d *a, const KtGeCurve2d *b, bool &touches,
                                KtGePoint2d &shared)
{
    if (a->type() != KtGe::kLineSeg2d || b->type() != KtGe::kLineSeg2d)
        return false;
    const auto *la = static_cast<const KtGeLineSeg2d *>(a);
    const auto *lb = static_cast<const KtGeLineSeg2d *>(b);
    if (!la->direction().isParallelTo(lb->direction(), KtGeContext::gTol))
        return false;
    const KtGeTol &tol = KtGeContext::gTol;
    const KtGePoint2d as = la->startPoint();
    const KtGePoint2d ae = la->endPoint();
    const KtGePoint2d bs = lb->startPoint();
    const KtGePoint2d be = lb->endPoint();
    // The same segment twice, in either direction, is settled as not touching. Its shared ends
    // would otherwise link a duplicate into the chain.
    const bool same = (as.isEqualTo(bs, tol) && ae.isEqualTo(be, tol))
                      || (as.isEqualTo(be, tol) && ae.isEqualTo(bs, tol));
    touches = false;
    if (same)
        return true;
    // Parallel segments can connect only end to end here. (0, 0)-(1, 0) and (1, 0)-(3, 0) touch at
    // (1, 0), whereas two that overlap without a common end point do not count.
    const KtGePoint2d *candidates[4][2] = {{&as, &bs}, {&as, &be}, {&ae, &bs}, {&ae, &be}};
    for (const auto &c : candidates) {
        if (c[0]->isEqualTo(*c[1], tol)) {
            touches = true;
            shared = *c[0];
            break;
        }
    }
    return true;
}

} // namespace

// ---- Entity conversion ----------------------------------------------------------------------

bool appendEntToOrCurves(KtArray<KtGeCurve3d *> &curves, const KtDbEntity *entity)
{
    // Block references are refused before the generic branch at the end could explode them. Null
    // is refused the same way.
    if (!entity || KtDbBlockReference::cast(entity))
        return false;
    if (const KtDbLine *line = KtDbLine::cast(entity)) {
        appendSegment(curves, line->startPoint(), line->endPoint());
        return true;
    }
    using Converter = bool (*)(KtArray<KtGeCurve3d *> &, const KtDbEntity *);
    // The converters are tried in order until one recognises the kind. A converter returns false
    // only when its cast fails, so a refusal leaves the curve list untouched for the next one.
    static const Converter converters[] = {appendArcToOrCurves,     appendCircleToOrCurves,
                                           appendEllipseToOrCurves, appendSplineToOrCurves,
                                           appendTextToOrCurves,    appendMTextToOrCurves,
                                           appendPolyline,          append2dPolyline,
                                           appendDbViewport,        appendFace,
                                           appendOle2Frame,         appendDimension};
    for (Converter converter : converters) {
        if (converter(curves, entity))
            return true;
    }
    if (const KtDbFcf *frame = KtDbFcf::cast(entity)) {
        KtArray<KtGePoint3d> outline;
        frame->getBoundingPline(outline);
        if (outline.isEmpty())
            return false;
        for (int i = 0; i + 1 < outline.length(); ++i)
            appendSegment(curves, outline[i], outline[i + 1]);
        // Joins the last outline point to the first, a side that the loop above does not produce.
        appendSegment(curves, outline.last(), outline.first());
        return true;
    }
    // Kinds without a converter are exploded and their parts sent through this function again. A
    // part that yields nothing is passed over, and the result is true even if no part gave a
    // curve.
    KtArray<KtRxObject *> pieces;
    if (entity->explode(pieces) != Tavo::eOk || pieces.isEmpty()) {
        deletePieces(pieces);
        return false;
    }
    try {
        for (KtRxObject *piece : pieces) {
            if (const KtDbEntity *part = KtDbEntity::cast(piece))
                (void)appendEntToOrCurves(curves, part);
        }
    } catch (...) {
        // A converter may throw on degenerate geometry, so the exploded parts are deleted before
        // the exception travels on.
        deletePieces(pieces);
        throw;
    }
    deletePieces(pieces);
    return true;
}

KtArray<KtGeCurve2d *> ktdbCreateEdgesFromEntity(const KtDbEntity *entity, const KtGePlane &plane)
{
    KtArray<KtGeCurve2d *> result;
    KtArray<KtGeCurve3d *> curves;
    try {
        if (!appendEntToOrCurves(curves, entity)) {
            // Curves may already have been added before a refusal or an exception, so both paths
            // delete what was collected.
            for (KtGeCurve3d *curve : curves)
                delete curve;
            return result;
        }
    } catch (...) {
        for (KtGeCurve3d *curve : curves)
            delete curve;
        throw;
    }
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(plane);
    for (KtGeCurve3d *curve : curves) {
        std::unique_ptr<KtGeCurve3d> owned(curve);
        // Carries circular arcs through the transform as elliptical arcs; they are turned back
        // below if the result is still circular. The new arc is built before reset deletes the old
        // one, so reading from owned here is valid.
        if (owned->isKindOf(KtGe::kCircArc3d) && owned->type() == KtGe::kCircArc3d)
            owned.reset(new KtGeEllipArc3d(*static_cast<const KtGeCircArc3d *>(owned.get())));
        owned->transformBy(toPlane);
        if (owned->type() == KtGe::kEllipArc3d) {
            const auto *arc = static_cast<const KtGeEllipArc3d *>(owned.get());
            if (arc->isCircular(KtGeContext::gTol)) {
                const KtGeVector3d major = arc->majorAxis();
                // The arguments are read from arc before reset frees it, so arc must not be used
                // after this statement. Taking the normal from major and minor axis keeps the
                // arc's sense of rotation.
                owned.reset(new KtGeCircArc3d(arc->center(), major.crossProduct(arc->minorAxis()),
                                              major, arc->majorRadius(), arc->startAng(),
                                              arc->endAng()));
            }
        }
        // A curve kind that flatten does not know adds a null entry, so callers must test the
        // elements. They also own the returned curves.
        result.append(flatten(owned.get()));
    }
    return result;
}

// ---- Chaining -------------------------------------------------------------------------------

namespace HATCHHELPER {

// Finds the chain that holds the curve. index is written only on success, so a caller's earlier
// value survives a miss.
bool isExit(const KtGeCurve2d *curve, const std::vector<EdgeNode> &chains, int &index)
{
    if (!curve)
        return false;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        int inner = 0;
        if (isExit(curve, chains[i].curves, inner)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool isExit(const KtGeCurve2d *curve, const KtArray<KtGeCurve2d *> &curves, int &index)
{
    if (!curve)
        return false;
    for (int i = 0; i < curves.length(); ++i) {
        // Compares pointers and not shapes, so two separate curves with the same geometry count as
        // different.
        if (curves[i] == curve) {
            index = i;
            return true;
        }
    }
    return false;
}

bool isExit(const KtGeCurve2d *curve, const std::vector<KtArray<KtGeCurve2d *>> &lists, int &index)
{
    if (!curve)
        return false;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        int inner = 0;
        if (isExit(curve, lists[i], inner)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void addEdges(const KtArray<KtGeCurve2d *> &group, std::vector<EdgeNode> &chains)
{
    // Picks the chain that already holds one of the group's curves, so the rest of the group joins
    // it instead of starting a second chain.
    int target = -1;
    for (KtGeCurve2d *curve : group) {
        if (isExit(curve, chains, target))
            break;
        target = -1;
    }
    KtArray<KtGeCurve2d *> fresh;
    for (KtGeCurve2d *curve : group) {
        int where = 0;
        // Leaves out curves that are already in a chain or occur twice in the group. Ownership
        // relies on this, as a curve listed twice would be deleted twice.
        if (!isExit(curve, chains, where) && !isExit(curve, fresh, where))
            fresh.append(curve);
    }
    if (target >= 0) {
        for (KtGeCurve2d *curve : fresh)
            chains[static_cast<std::size_t>(target)].curves.append(curve);
        return;
    }
    EdgeNode node;
    node.curves = fresh;
    chains.push_back(node);
}

// Gathers touching pairs into connected groups. The pairs (a, b), (c, d), (b, c) first make the
// groups a b and c d; the third pair then joins them into a b c d. It returns false only when
// there are no pairs.
bool sortEdges(const std::vector<_EdgesNode> &pairs, std::vector<EdgeNode> &chains)
{
    if (pairs.empty())
        return false;
    std::vector<KtArray<KtGeCurve2d *>> groups;
    for (const _EdgesNode &pair : pairs) {
        int first = -1;
        int second = -1;
        const bool hasFirst = isExit(pair.first, groups, first);
        const bool hasSecond = isExit(pair.second, groups, second);
        if (hasFirst && hasSecond) {
            if (first == second)
                continue;
            // The joined list is a copy made before the erasures, which would otherwise destroy
            // its parts.
            KtArray<KtGeCurve2d *> joined = groups[static_cast<std::size_t>(first)];
            joined.append(groups[static_cast<std::size_t>(second)]);
            // The higher index goes first. Erasing the lower one would shift the other group down
            // by one, and the second erase would hit the wrong entry.
            groups.erase(groups.begin() + std::max(first, second));
            groups.erase(groups.begin() + std::min(first, second));
            groups.push_back(joined);
        } else if (hasFirst) {
            // A group grows in the order in which pairs are met. For the sides 0 to 3 of a square,
            // the pairs (0,1), (0,3), (1,2) build the group 0, 1, 3, 2.
            groups[static_cast<std::size_t>(first)].append(pair.second);
        } else if (hasSecond) {
            groups[static_cast<std::size_t>(second)].append(pair.first);
        } else {
            KtArray<KtGeCurve2d *> group;
            group.append(pair.first);
            group.append(pair.second);
            groups.push_back(group);
        }
    }
    for (const KtArray<KtGeCurve2d *> &group : groups)
        addEdges(group, chains);
    return true;
}

// Tests each curve against those after it, so four curves mean six tests. A curve that touches no
// other appears in no pair and hence in no chain, which is how the caller notices a stray piece.
bool BatchFind(const EdgeNode &seed, std::vector<EdgeNode> &chains)
{
    std::vector<_EdgesNode> pairs;
    const KtArray<KtGeCurve2d *> &curves = seed.curves;
    for (int i = 0; i < curves.length(); ++i) {
        for (int j = i + 1; j < curves.length(); ++j) {
            KtGeCurve2d *a = curves[i];
            KtGeCurve2d *b = curves[j];
            if (!a || !b)
                continue;
            _EdgesNode pair;
            pair.first = a;
            pair.second = b;
            bool touches = false;
            KtGePoint2d shared;
            if (touchIsPairOfParallelLines(a, b, touches, shared)) {
                // Parallel segments are finished here whether or not they touch; the intersection
                // below is meant for the remaining pairs.
                if (touches) {
                    pair.points.append(shared);
                    pairs.push_back(pair);
                }
                continue;
            }
            const KtGeCurveCurveInt2d crossing(*a, *b, KtGeContext::gTol);
            const int count = crossing.numIntPoints();
            if (count <= 0)
                continue;
            // One common point is enough to link two curves. The points are stored with the pair,
            // while the grouping looks at the two curves alone.
            for (int k = 0; k < count; ++k)
                pair.points.append(crossing.intPoint(k));
            pairs.push_back(pair);
        }
    }
    (void)sortEdges(pairs, chains);
    return !chains.empty();
}

} // namespace HATCHHELPER

// ---- Loop from object ids -------------------------------------------------------------------

Tavo::ErrorStatus KtDbHatchImp::Loop::setFromIds(const KtArray<KtDbObjectId> &ids,
                                                 const KtGePlane &plane, int newLoopType,
                                                 bool associative, KtDbObjectId hatchId,
                                                 bool /*solidFill*/)
{
    if (ids.isEmpty())
        return Tavo::eInvalidInput;
    // Associative sources are opened for write, so an entity that can be read but not written is
    // passed over and gives no curves. Without a hatch id there is no reactor to add, and reading
    // is enough.
    const bool forWrite = associative && !hatchId.isNull();
    // loose owns the open pieces waiting to be linked, and pending owns the curves of the entity
    // being read. Keeping them apart lets the cleanup free both without counting a curve twice.
    KtArray<KtGeCurve2d *> loose;
    KtArray<KtGeCurve2d *> pending;
    KtDbEntity *open = nullptr;
    bool closedAmongSeveral = false;
    bool firstIsTextBox = false;
    if (!edges)
        edges = new KtArray<KtGeCurve2d *>(0, 8);

    // Entries already handed on are null and deleting null does nothing, so a half-processed list
    // can be passed here as it is.
    auto discard = [](KtArray<KtGeCurve2d *> &curves) {
        for (KtGeCurve2d *curve : curves)
            delete curve;
        curves.setLogicalLength(0);
    };
    // A conversion that raises a status must not leave an entity open, nor curves behind.
    auto fail = [&](Tavo::ErrorStatus status) {
        if (open)
            (void)open->close();
        open = nullptr;
        discard(pending);
        discard(loose);
        return status;
    };

    try {
        for (const KtDbObjectId &id : ids) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, forWrite ? KtDb::kForWrite : KtDb::kForRead)
                        != Tavo::eOk
                || !object)
                continue;
            open = KtDbEntity::cast(object);
            if (!open) {
                (void)object->close();
                continue;
            }
            pending = ktdbCreateEdgesFromEntity(open, plane);
            const KtDbCurve *curveEntity = KtDbCurve::cast(open);
            // A closed entity can consist of pieces that are open by themselves, like the sides of
            // a closed polyline, so the entity is asked as well as the curve.
            const bool entityClosed = curveEntity && curveEntity->isClosed();
            bool ignoreRest = false;
            for (int i = 0; i < pending.length(); ++i) {
                KtGeCurve2d *curve = pending[i];
                if (!curve)
                    continue;
                if (ignoreRest) {
                    delete curve;
                } else if (entityClosed || curve->isClosed(KtGeContext::gTol)) {
                    // A closed outline has to be the only source. For a circle and a line, the
                    // circle goes to loose and sets closedAmongSeveral; the linking step is then
                    // skipped, and the call ends in eInvalidInput if edges was empty. A circle
                    // alone goes straight into edges.
                    if (ids.length() > 1) {
                        loose.append(curve);
                        closedAmongSeveral = true;
                        ignoreRest = true;
                    } else {
                        // A polyline loop stores vertices and cannot take edges. At this point the
                        // curve is still listed in pending, so the cleanup frees it.
                        if (isPolyline())
                            throw Tavo::eInvalidInput;
                        edges->append(curve);
                    }
                } else {
                    loose.append(curve);
                }
                // Cleared only after the curve has been deleted or passed on, so it has one owner
                // at each moment an exception could occur.
                pending[i] = nullptr;
            }
            pending.setLogicalLength(0);
            const bool textBox =
                    KtDbText::cast(open) || KtDbMText::cast(open) || KtDbFcf::cast(open);
            // Compares addresses to recognise the first element, so a repeat of the same id later
            // in the list does not count. If the first id cannot be opened, the flag stays false.
            if (&id == &ids.first())
                firstIsTextBox = textBox;
            (void)open->close();
            open = nullptr;
        }
        if (isPolyline())
            throw Tavo::eInvalidInput;
    } catch (const PvException &error) {
        return fail(pvDbCaughtStatus(error, Tavo::eInvalidInput));
    } catch (Tavo::ErrorStatus status) {
        return fail(status);
    } catch (...) {
        return fail(Tavo::eInvalidInput);
    }

    if (!closedAmongSeveral && edges->isEmpty() && !loose.isEmpty()) {
        HATCHHELPER::EdgeNode seed;
        seed.curves = loose;
        std::vector<HATCHHELPER::EdgeNode> chains;
        // The pieces are accepted only as one group that holds them all. Four sides of a square
        // give one chain of 4 out of 4; with a fifth line standing apart it is 4 out of 5, and the
        // loop is refused.
        if (HATCHHELPER::BatchFind(seed, chains) && chains.size() == 1
            && chains.front().curves.length() == loose.length()) {
            for (KtGeCurve2d *curve : chains.front().curves)
                edges->append(curve);
            // The curves now belong to edges. Without this line, the discard that follows would
            // delete them.
            loose.setLogicalLength(0);
        }
    }
    discard(loose);

    if (edges->isEmpty())
        return Tavo::eInvalidInput;

    // The polyline bit is cleared because the loop holds edges, whatever the caller asked for. The
    // text box bit depends on the first source alone.
    loopType = (newLoopType & ~KtDbHatch::kPolyline) | (firstIsTextBox ? KtDbHatch::kTextbox : 0);
    if (associative) {
        sourceIds.setLogicalLength(0);
        for (const KtDbObjectId &id : ids)
            sourceIds.append(KtDbSoftPointerId(id));
        // The hatch is usually open for write by whoever adds the loop: then it is read from
        // its stub, as it cannot be opened again.
        KtDbObject *hatch = nullptr;
        const Tavo::ErrorStatus opened = ktdbOpenKtDbObject(hatch, hatchId, KtDb::kForRead);
        bool known = false;
        bool isNew = false;
        if (opened == Tavo::eOk && hatch) {
            known = true;
            isNew = hatch->isNewObject();
            (void)hatch->close();
        } else if (opened == Tavo::eWasOpenForWrite || opened == Tavo::eWasOpenForNotify
                   || opened == Tavo::eAtMaxReaders) {
            // Reads the in-memory object through the stub without opening it, so there is nothing
            // to close on this path.
            KtDbStub *stub = hatchId;
            if (KtDbObject *inMemory = stub ? stub->object() : nullptr) {
                known = true;
                isNew = inMemory->isNewObject();
            }
        }
        if (known) {
            // Reactors are added here only for a hatch that is not new. If its state could not be
            // determined at all, this step is skipped too, and the loop is still returned as
            // valid.
            if (!isNew) {
                for (const KtDbObjectId &id : ids) {
                    KtDbObject *source = nullptr;
                    if (ktdbOpenKtDbObject(source, id, KtDb::kForRead) != Tavo::eOk || !source)
                        continue;
                    // The source is opened for read and upgraded only when the reactor is missing,
                    // so sources that already notify this hatch are not modified.
                    if (!source->hasPersistentReactor(hatchId)
                        && source->upgradeOpen() == Tavo::eOk)
                        source->addPersistentReactor(hatchId);
                    (void)source->close();
                }
            }
        }
    }
    return Tavo::eOk;
}
