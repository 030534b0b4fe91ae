// Coordinate systems aligned with lines, points, arcs, circles, texts, block references,
// solids, traces and faces.

#include "EstablishEntityCoordSys.h"

#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbFace.h"
#include "KtDbLine.h"
#include "KtDbPoint.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbText.h"
#include "KtDbTrace.h"
#include "KtGeContext.h"
#include "KtGeUtility.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"
#include "TavoInputMessages.h"
#include "TavoNearPoints.h"
#include "TavoSelectedEntInfo.h"
#include "TavoViewport.h"

#include <cmath>
#include <map>

namespace {

using Rule = EstablishEntityCoordSys::Rule;

// Null when no graphics is active or it has no active viewport, so callers test the result before
// they use its matrices.
const TavoViewport *ecsActiveViewport()
{
    const TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}

// The arbitrary-axis system of normal, at the world origin.
KtGeCoordinateSystem ecsFrame(const KtGeVector3d &normal)
{
    KtGeCoordinateSystem frame;
    frame.setZAxis(normal);
    return frame;
}

// The point comes by value because transformBy changes it in place; the caller's own point stays
// as it was.
KtGePoint3d ecsMoved(KtGePoint3d point, const KtGeMatrix3d &matrix)
{
    return point.transformBy(matrix);
}

// cs with origin, X the unit of towards and Y the unit of normal x X; the arbitrary-axis system
// of normal at origin when towards is zero (a circle or arc of radius zero).
void ecsAlign(KtGeCoordinateSystem &cs, const KtGePoint3d &origin, KtGeVector3d towards,
              const KtGeVector3d &normal)
{
    // The normalisation is also the zero test: the flag comes back other than kOk when towards has
    // no usable length, and only the local copy is changed.
    KtGe::ErrorCondition flag = KtGe::kOk;
    towards.normalize(KtGeContext::gTol, flag);
    if (flag != KtGe::kOk) {
        // The origin goes in first with placeholder axes, which setZAxis then replaces by those
        // that follow from the normal.
        cs.set(origin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
        cs.setZAxis(normal);
        return;
    }
    // With normal (0,0,1) and towards (0,5,0), X becomes (0,1,0) and Y (-1,0,0). The product is
    // normalised too, since its length falls below one when towards is not quite square to the
    // normal.
    cs.set(origin, towards, normal.crossProduct(towards).normal());
}

// The origin, X axis d and Y axis normal x d; or, when d is zero, the arbitrary-axis system of
// the normal with fallback, eNotApplicable (cs as the caller left it) without.
Tavo::ErrorStatus ecsFromDirection(KtGeCoordinateSystem &cs, KtGeVector3d d,
                                   const KtGeVector3d &normal, bool allowFallback)
{
    KtGe::ErrorCondition flag = KtGe::kOk;
    d.normalize(KtGeContext::gTol, flag);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    // The origin is read back from cs, so a caller has to place it there before calling. Only the
    // axes are decided here.
    cs.get(origin, x, y);
    if (flag != KtGe::kOk) {
        if (!allowFallback)
            return Tavo::eNotApplicable;
        cs.setZAxis(normal);
        return Tavo::eOk;
    }
    // Unlike in ecsAlign the product is not normalised: Y has unit length only if normal is a unit
    // vector square to d.
    cs.set(origin, d, normal.crossProduct(d));
    return Tavo::eOk;
}

// The table from an entity's class descriptor to the rule that handles it. Attributes and
// attribute definitions have entries of their own next to text because ruleFor looks up the exact
// class and does not climb to a base class.
const std::map<const KtRxClass *, Rule> &ecsRules()
{
    // Built at the first call rather than at program load, so the class descriptors are read no
    // sooner than a rule is asked for.
    static const std::map<const KtRxClass *, Rule> rules = {
            {KtDbLine::desc(), &EstablishEntityCoordSys::lineEcsCB},
            {KtDbPoint::desc(), &EstablishEntityCoordSys::pointEcsCB},
            {KtDbArc::desc(), &EstablishEntityCoordSys::arcEcsCB},
            {KtDbCircle::desc(), &EstablishEntityCoordSys::circleEcsCB},
            {KtDbText::desc(), &EstablishEntityCoordSys::textEcsCB},
            {KtDbAttribute::desc(), &EstablishEntityCoordSys::textEcsCB},
            {KtDbAttributeDefinition::desc(), &EstablishEntityCoordSys::textEcsCB},
            {KtDbShape::desc(), &EstablishEntityCoordSys::shapeEcsCB},
            {KtDbBlockReference::desc(), &EstablishEntityCoordSys::blockreferenceEcsCB},
            {KtDbSolid::desc(), &EstablishEntityCoordSys::solidEcsCB},
            {KtDbTrace::desc(), &EstablishEntityCoordSys::traceEcsCB},
            {KtDbFace::desc(), &EstablishEntityCoordSys::faceEcsCB},
    };
    return rules;
}

// The X direction along a line, text or shape of direction angle in its plane: (cos, sin, 0) of
// the object system taken to the world.
KtGeVector3d ecsInPlaneDirection(double angle, const KtGeVector3d &normal)
{
    // Angle 0 gives the object system's X axis (1,0,0) and a quarter turn its Y axis (0,1,0). For
    // a normal other than world Z the transform then tilts that direction into the entity's plane.
    KtGeVector3d direction(std::cos(angle), std::sin(angle), 0.0);
    return direction.transformBy(ecsFrame(normal).meToWcs()).normal();
}

// Moves cs to the centre of an arc or circle, keeping its axes, and gives the curve's own object
// system with the centre in it; the active viewport, or null without one (cs is moved then too).
const TavoViewport *ecsCentredFrame(KtGeCoordinateSystem &cs, const KtGePoint3d &origin,
                                    const KtGeVector3d &normal, KtGeCoordinateSystem &frame,
                                    KtGePoint3d &centre)
{
    KtGePoint3d x0;
    KtGeVector3d xAxis, yAxis;
    cs.get(x0, xAxis, yAxis);
    cs.set(origin, xAxis, yAxis);
    frame = ecsFrame(normal);
    // The centre is needed in the object system because the radius and angles of a curve are
    // measured there; its z is the height of the curve's plane.
    centre = ecsMoved(origin, frame.wcsToMe());
    return ecsActiveViewport();
}

} // namespace

// Works out the pick, finds the rule for the entity's class and returns that rule's status. A null
// entity or a class without a rule is refused before cs is touched; after that, what cs holds on
// failure depends on the rule.
Tavo::ErrorStatus estabEntityCoordinateSystem(KtGeCoordinateSystem &cs, const KtDbEntity *entity,
                                              const TavoSelectedEntInfo *info, bool allowFallback)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    KtGePoint3d pick = KtGePoint3d::kOrigin;
    bool hasPick = false;
    // Only a selection of type 0 with at least one point supplies a pick. Otherwise pick is just
    // the origin as a filler, and a rule must look at hasPick before it reads it.
    if (info && info->selType == 0 && info->points.length() > 0) {
        pick = info->points[0];
        hasPick = true;
    }
    const Rule rule = EstablishEntityCoordSys::ruleFor(entity);
    if (!rule)
        return Tavo::eNotImplementedYet;
    return rule(cs, entity, hasPick, pick, allowFallback);
}

// Finds the rule by isA(), the run-time class, so an entity of a class derived from a listed one
// gets null unless it is listed itself.
EstablishEntityCoordSys::Rule EstablishEntityCoordSys::ruleFor(const KtDbEntity *entity)
{
    if (!entity)
        return nullptr;
    const auto &rules = ecsRules();
    const auto found = rules.find(entity->isA());
    return found == rules.end() ? nullptr : found->second;
}

// Puts the origin at one end of the line and X towards the other, flattened into the plane of the
// entity's normal. The pick decides only which end is the origin.
Tavo::ErrorStatus EstablishEntityCoordSys::lineEcsCB(KtGeCoordinateSystem &cs,
                                                     const KtDbEntity *entity, bool hasPick,
                                                     const KtGePoint3d &pick, bool allowFallback)
{
    KtGeVector3d normal;
    if (!entity || !normalOfEntity(entity, normal))
        return Tavo::eNotApplicable;
    const auto *line = static_cast<const KtDbLine *>(entity);
    const KtGePoint3d start = line->startPoint();
    const KtGePoint3d end = line->endPoint();
    // Without a pick the line runs from its start towards its end; with one the end picked
    // nearer on screen is the origin (a tie takes the start).
    KtGePoint3d origin = start, target = end;
    if (hasPick) {
        const TavoViewport *viewport = ecsActiveViewport();
        if (!viewport)
            return Tavo::eNullPtr;
        // The distances are taken in display coordinates with z left out, so that nearer means
        // nearer as seen on the screen and not in space.
        const KtGeMatrix3d &toDcs = viewport->wcs2dcsMtx();
        const KtGePoint3d s = ecsMoved(start, toDcs);
        const KtGePoint3d e = ecsMoved(end, toDcs);
        const KtGePoint3d p = ecsMoved(pick, toDcs);
        const double dS = std::hypot(p.x - s.x, p.y - s.y);
        const double dE = std::hypot(p.x - e.x, p.y - e.y);
        // For a line from (0,0,0) to (10,0,0) seen straight on and picked at (8,1,0), dS is about
        // 8.06 and dE about 2.24, so the origin is (10,0,0) and X points along (-1,0,0).
        if (dE < dS) {
            origin = end;
            target = start;
        }
    }
    const KtGeCoordinateSystem frame = ecsFrame(normal);
    KtGeVector3d v = target - origin;
    // Going into the object system, clearing z and coming back removes the part of the direction
    // along the normal. X then lies in the plane, which the cross product below needs to give a Y
    // of unit length.
    v.transformBy(frame.wcsToMe());
    v.z = 0.0;
    v.transformBy(frame.meToWcs());
    cs.set(origin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    // The limit is on the squared length, so it stands for a length of 1e-10. A line that runs
    // along its normal ends up here as well, even though its ends differ.
    if (v.lengthSqrd() <= 1e-20) {
        if (allowFallback) {
            cs.setZAxis(normal);
            return Tavo::eOk;
        }
        // Without the fallback cs is reset to the world system, whereas ecsFromDirection leaves it
        // as the caller had it.
        cs.setWCS();
        return Tavo::eNotApplicable;
    }
    v.normalize();
    cs.set(origin, v, normal.crossProduct(v));
    return Tavo::eOk;
}

// The result follows from the position and the normal alone, so the pick and the fallback switch
// are ignored.
Tavo::ErrorStatus EstablishEntityCoordSys::pointEcsCB(KtGeCoordinateSystem &cs,
                                                      const KtDbEntity *entity, bool,
                                                      const KtGePoint3d &, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *point = static_cast<const KtDbPoint *>(entity);
    // The world axes only fill the call that places the origin; setZAxis then derives the real
    // ones from the normal.
    cs.set(point->position(), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    cs.setZAxis(point->normal());
    return Tavo::eOk;
}

// Handled as a point is: the position gives the origin and the normal gives all three axes.
Tavo::ErrorStatus EstablishEntityCoordSys::blockreferenceEcsCB(KtGeCoordinateSystem &cs,
                                                               const KtDbEntity *entity, bool,
                                                               const KtGePoint3d &, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *reference = static_cast<const KtDbBlockReference *>(entity);
    cs.set(reference->position(), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    cs.setZAxis(reference->normal());
    return Tavo::eOk;
}

// Puts the origin at the arc's centre and X towards one of its ends: the start without a pick,
// otherwise the end nearer to the point of the arc found for the pick.
Tavo::ErrorStatus EstablishEntityCoordSys::arcEcsCB(KtGeCoordinateSystem &cs,
                                                    const KtDbEntity *entity, bool hasPick,
                                                    const KtGePoint3d &pick, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *arc = static_cast<const KtDbArc *>(entity);
    const KtGePoint3d origin = arc->center();
    const KtGeVector3d normal = arc->normal();
    KtGeCoordinateSystem frame;
    KtGePoint3d c;
    const TavoViewport *viewport = ecsCentredFrame(cs, origin, normal, frame, c);
    // cs already has the arc's centre as its origin when this returns an error.
    if (!viewport)
        return Tavo::eNullPtr;
    const double r = arc->radius(), a = arc->startAngle(), b = arc->endAngle();
    // Both ends are worked out in the object system. With centre (1,1,0), radius 2 and angles 0
    // and a quarter turn, s is (3,1,0) and e is (1,3,0).
    const KtGePoint3d s(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z);
    const KtGePoint3d e(c.x + r * std::cos(b), c.y + r * std::sin(b), c.z);
    KtGePoint3d chosen = s;
    if (hasPick) {
        KtGePoint3d near;
        (void)pointNearByArc(ecsMoved(pick, viewport->wcs2acsMtx()), near, c, r, a, b, normal, c.z);
        // The near point travels from the viewport's acs through the world into the arc's object
        // system, because s and e are held there and the distances mean nothing across systems.
        const KtGePoint3d n = ecsMoved(ecsMoved(near, viewport->acs2wcsMtx()), frame.wcsToMe());
        const double dS = std::hypot(n.x - s.x, n.y - s.y);
        const double dE = std::hypot(n.x - e.x, n.y - e.y);
        // Equal distances take the end of the arc, while lineEcsCB settles a tie in favour of the
        // start.
        chosen = dE > dS ? s : e;
        chosen.z = n.z;
    }
    // The difference is taken in the world, where cs lives. An arc of radius zero gives a zero
    // vector when nothing is picked, and ecsAlign then falls back to the normal.
    ecsAlign(cs, origin, ecsMoved(chosen, frame.meToWcs()) - origin, normal);
    return Tavo::eOk;
}

// Puts the origin at the centre and turns X towards the point of the circle found for the pick. A
// circle has no ends to snap to, so any direction in its plane can result.
Tavo::ErrorStatus EstablishEntityCoordSys::circleEcsCB(KtGeCoordinateSystem &cs,
                                                       const KtDbEntity *entity, bool hasPick,
                                                       const KtGePoint3d &pick, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *circle = static_cast<const KtDbCircle *>(entity);
    const KtGePoint3d origin = circle->center();
    const KtGeVector3d normal = circle->normal();
    KtGeCoordinateSystem frame;
    KtGePoint3d c;
    const TavoViewport *viewport = ecsCentredFrame(cs, origin, normal, frame, c);
    if (!viewport)
        return Tavo::eNullPtr;
    KtGePoint3d nearWorld;
    if (hasPick) {
        KtGePoint3d near;
        (void)pointNearByCircle(ecsMoved(pick, viewport->wcs2acsMtx()), near, c, circle->radius(),
                                0.0, 0.0, normal, c.z);
        nearWorld = ecsMoved(near, viewport->acs2wcsMtx());
    } else {
        // The X axis of the circle's own object system.
        nearWorld = ecsMoved(c + KtGeVector3d::kXAxis, frame.meToWcs());
    }
    // Without a pick the vector is one unit long whatever the radius is, so even a circle of
    // radius zero gets its X from its own object system.
    ecsAlign(cs, origin, nearWorld - origin, normal);
    return Tavo::eOk;
}

// Also serves attributes and attribute definitions; the cast to KtDbText relies on both deriving
// from it. X follows the rotation angle, measured in the plane of the normal.
Tavo::ErrorStatus EstablishEntityCoordSys::textEcsCB(KtGeCoordinateSystem &cs,
                                                     const KtDbEntity *entity, bool,
                                                     const KtGePoint3d &, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *text = static_cast<const KtDbText *>(entity);
    const KtGeVector3d normal = text->normal();
    ecsAlign(cs, text->position(), ecsInPlaneDirection(text->rotation(), normal), normal);
    return Tavo::eOk;
}

// The same construction as for text, but with the cast to KtDbShape, which is why it has a rule of
// its own.
Tavo::ErrorStatus EstablishEntityCoordSys::shapeEcsCB(KtGeCoordinateSystem &cs,
                                                      const KtDbEntity *entity, bool,
                                                      const KtGePoint3d &, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *shape = static_cast<const KtDbShape *>(entity);
    const KtGeVector3d normal = shape->normal();
    ecsAlign(cs, shape->position(), ecsInPlaneDirection(shape->rotation(), normal), normal);
    return Tavo::eOk;
}

// Puts the origin at corner 0 and X towards the first later corner that does not coincide with it.
Tavo::ErrorStatus EstablishEntityCoordSys::solidEcsCB(KtGeCoordinateSystem &cs,
                                                      const KtDbEntity *entity, bool,
                                                      const KtGePoint3d &, bool allowFallback)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *solid = static_cast<const KtDbSolid *>(entity);
    KtGePoint3d corner0;
    Tavo::ErrorStatus status = solid->getPointAt(0, corner0);
    if (status != Tavo::eOk)
        return status;
    KtGePoint3d x0;
    KtGeVector3d xAxis, yAxis;
    cs.get(x0, xAxis, yAxis);
    // The origin is placed before the search because ecsFromDirection reads it from cs. The old
    // axes are passed back unchanged.
    cs.set(corner0, xAxis, yAxis);
    KtGeVector3d d;
    // If corners 0 and 1 are both (0,0,0) and corner 2 is (0,5,0), the second pass finds d =
    // (0,5,0) and stops. If all four coincide, d stays zero and ecsFromDirection decides by
    // allowFallback.
    for (unsigned short i = 1; i < 4; ++i) {
        KtGePoint3d corner;
        status = solid->getPointAt(i, corner);
        if (status != Tavo::eOk) {
            // The origin has been moved by now, so a failed read resets cs to the world system
            // rather than leave it half changed.
            cs.setWCS();
            return status;
        }
        d = corner - corner0;
        if (!d.isZeroLength())
            break;
    }
    return ecsFromDirection(cs, d, solid->normal(), allowFallback);
}

// Takes the centre line of the trace as X: from the middle of the edge between corners 0 and 1 to
// the middle of the edge between corners 2 and 3.
Tavo::ErrorStatus EstablishEntityCoordSys::traceEcsCB(KtGeCoordinateSystem &cs,
                                                      const KtDbEntity *entity, bool,
                                                      const KtGePoint3d &, bool allowFallback)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *trace = static_cast<const KtDbTrace *>(entity);
    KtGePoint3d corner[4];
    // All corners are read before cs is written, so a failed read leaves cs unchanged.
    for (unsigned short i = 0; i < 4; ++i) {
        const Tavo::ErrorStatus status = trace->getPointAt(i, corner[i]);
        if (status != Tavo::eOk)
            return status;
    }
    // Corners (0,0), (0,2), (10,0) and (10,2) give origin (0,1) and far (10,1), hence X along
    // (1,0).
    const KtGePoint3d origin = corner[0] + (corner[1] - corner[0]) * 0.5;
    const KtGePoint3d far = corner[2] + (corner[3] - corner[2]) * 0.5;
    KtGePoint3d x0;
    KtGeVector3d xAxis, yAxis;
    cs.get(x0, xAxis, yAxis);
    cs.set(origin, xAxis, yAxis);
    return ecsFromDirection(cs, far - origin, trace->normal(), allowFallback);
}

// Puts the origin at vertex 0 and takes the plane from three of the four vertices. The pick and
// the fallback switch have no effect here.
Tavo::ErrorStatus EstablishEntityCoordSys::faceEcsCB(KtGeCoordinateSystem &cs,
                                                     const KtDbEntity *entity, bool,
                                                     const KtGePoint3d &, bool)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    const auto *face = static_cast<const KtDbFace *>(entity);
    KtGePoint3d v[4];
    for (unsigned short i = 0; i < 4; ++i) {
        const Tavo::ErrorStatus status = face->getVertexAt(i, v[i]);
        if (status != Tavo::eOk)
            return status;
    }

    // The first triple that spans a plane: a triangle repeats a vertex.
    struct Triple
    {
        // a and b index the vertices that span the plane together with vertex 0; target indexes
        // the one X points to.
        int a, b, target;
    };

    // The order matters, as the first usable triple wins. If vertex 3 repeats vertex 0, the first
    // triple fails and 0, 1, 2 serve; if vertex 1 repeats vertex 0, the first two fail and 0, 2, 3
    // serve.
    const Triple triples[] = {{1, 3, 1}, {1, 2, 1}, {2, 3, 2}};
    for (const Triple &t : triples) {
        KtGeVector3d n;
        if (!KtGeUtility::calculateNormal(n, v[0], v[t.a], v[t.b]))
            continue;
        // target is one of the triple's own vertices, so X lies in the plane and n x X is square
        // to both.
        const KtGeVector3d x = (v[t.target] - v[0]).normal();
        cs.set(v[0], x, n.crossProduct(x));
        return Tavo::eOk;
    }
    // Reached when no triple spans a plane, as with four vertices on one line; cs has not been
    // touched.
    return Tavo::eNotApplicable;
}
