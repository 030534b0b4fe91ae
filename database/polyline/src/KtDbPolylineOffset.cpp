// The lightweight polyline's curve extension: offsets, extension of an end to a point, and
// filling a polyline from a composite geometry curve.

#include "KtArray.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeContext.h"
#include "KtGeCurveEnums.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Offsets a lightweight polyline, and moves its ends, in the polyline's own plane. Both shorter
// offset methods funnel into getOffsetCurvesWithGapType, which shifts the segments one by one
// (plineOffsetPieces), trims or bridges neighbouring results (plineOffsetJoined), lifts them to
// world curves and lets fillPLineWithCompositeCurve write them into a new polyline. extend instead
// changes the given polyline in place. The KtDbPolylineImp methods at the end find this extension
// object through queryX and pass the call on. The helpers keep no state between calls, and a
// positive distance means the left of travel throughout.
KtRxObject *makeKtDbPolylineCurvePE()
{
    return new KtDbPolylineCurvePE;
}

constexpr double kPlineOffsetPi = 3.14159265358979323846;

/// One offset piece in the polyline's own coordinates: a line from start to end, or an arc
/// about center turning counter-clockwise (ccw) or clockwise from start to end.
struct PlineOffsetPiece
{
    // center, radius and ccw carry meaning for arcs alone; the line branches read start and end
    // and leave those three at their defaults.
    bool arc = false;
    KtGePoint2d start;
    KtGePoint2d end;
    KtGePoint2d center;
    double radius = 0.0;
    bool ccw = true;
    /// The source vertex that starts the piece's segment.
    KtGePoint2d vertex;
    /// The segment's direction for a line, to see whether trimming turned it round.
    KtGeVector2d direction;
};

// Positive when b points to the left of a: (1, 0) with (0, 1) gives 1, and the swapped pair gives
// -1. The gap test relies on this sign and the line intersection on the size.
double plineOffsetCross(const KtGeVector2d &a, const KtGeVector2d &b)
{
    return a.x * b.y - a.y * b.x;
}

/// The signed sweep of an arc piece from its start to its end, in (0, 2π) either way.
double plineOffsetSweep(const PlineOffsetPiece &piece)
{
    // atan2 jumps at ±180°, so the plain difference can have the wrong sign. From 170° to -170° it
    // is -340°; a counter-clockwise piece turns that into +20°, while a clockwise one keeps -340°.
    const double a0 = std::atan2(piece.start.y - piece.center.y, piece.start.x - piece.center.x);
    const double a1 = std::atan2(piece.end.y - piece.center.y, piece.end.x - piece.center.x);
    double sweep = a1 - a0;
    if (piece.ccw) {
        // Equal angles count as a full turn rather than none, because zero also enters the loop.
        while (sweep <= 0.0)
            sweep += 2.0 * kPlineOffsetPi;
    } else {
        while (sweep >= 0.0)
            sweep -= 2.0 * kPlineOffsetPi;
    }
    return sweep;
}

/// The offset pieces of the polyline's segments, segments without length left out.
std::vector<PlineOffsetPiece> plineOffsetPieces(const KtDbPolyline &pline, double distance)
{
    std::vector<PlineOffsetPiece> pieces;
    const unsigned int count = pline.numVerts();
    // Besides having no segment to offset, a count of zero would make the unsigned count - 1 below
    // wrap round.
    if (count < 2)
        return pieces;
    // A closed polyline has one segment more, from the last vertex back to the first.
    const unsigned int segments = pline.isClosed() ? count : count - 1;
    for (unsigned int i = 0; i < segments; ++i) {
        const KtDbPolyline::SegType kind = pline.segType(i);
        // The unit vector below divides by the chord length, so whatever the polyline does not
        // class as a line or an arc is passed over first.
        if (kind != KtDbPolyline::kLine && kind != KtDbPolyline::kArc)
            continue;
        KtGePoint2d p0;
        KtGePoint2d p1;
        (void)pline.getPointAt(i, p0);
        (void)pline.getPointAt(i + 1 < count ? i + 1 : 0, p1);
        const KtGeVector2d chord = p1 - p0;
        const double length = chord.length();
        const KtGeVector2d unit(chord.x / length, chord.y / length);
        // The travel direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1). Moving
        // by left * distance therefore goes left for a positive distance and right for a negative
        // one.
        const KtGeVector2d left(-unit.y, unit.x);
        PlineOffsetPiece piece;
        // vertex and direction stay those of the source segment. The joining step needs them after
        // start and end have been moved.
        piece.vertex = p0;
        piece.direction = unit;
        if (kind == KtDbPolyline::kLine) {
            piece.start = p0 + left * distance;
            piece.end = p1 + left * distance;
        } else {
            double bulge = 0.0;
            (void)pline.getBulgeAt(i, bulge);
            piece.arc = true;
            // A bulge is the tangent of a quarter of the included angle, and its sign gives the
            // turning direction.
            piece.ccw = bulge > 0.0;
            const KtGePoint2d middle(0.5 * (p0.x + p1.x), 0.5 * (p0.y + p1.y));
            // The centre sits on the chord's perpendicular bisector. A chord from (0, 0) to (2, 0)
            // with bulge 0.5 gives an offset of 0.75 to the left, so centre (1, 0.75) and radius 2
            // * 1.25 / 2 = 1.25. Bulge 1 puts the centre on the chord; beyond 1 the factor changes
            // sign and the arc is more than a half circle. A negative bulge mirrors all this to
            // the right.
            piece.center = middle + left * (0.5 * length * (1.0 - bulge * bulge) / (2.0 * bulge));
            const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
            // Left of a counter-clockwise arc is towards its centre.
            piece.radius = piece.ccw ? radius - distance : radius + distance;
            // An arc offset past its own centre has nothing left: radius 1.25 with distance 2
            // towards the centre gives -0.75. Its neighbours then become adjacent and are joined
            // directly.
            if (piece.radius <= KtGeContext::gTol.pointTol())
                continue;
            // Scaling both ends about the centre keeps their angles, and with them the sweep.
            // Radius 1.25 and distance 0.25 towards the centre scale by 0.8.
            const double scale = piece.radius / radius;
            piece.start = piece.center + (p0 - piece.center) * scale;
            piece.end = piece.center + (p1 - piece.center) * scale;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

/// Where the carriers (unbounded line or full circle) of a and b meet, the point nearest
/// near into out; false when they do not meet.
bool plineOffsetMeet(const PlineOffsetPiece &a, const PlineOffsetPiece &b, const KtGePoint2d &near,
                     KtGePoint2d &out)
{
    std::vector<KtGePoint2d> found;
    auto lineCircle = [&found](const PlineOffsetPiece &line, const PlineOffsetPiece &circle) {
        const KtGeVector2d dir = (line.end - line.start).normal();
        // foot is the centre's projection on the line, and the crossings lie half a chord to
        // either side of it. With radius 5 and the centre 3 away from the line, half is 4.
        const double along = (circle.center - line.start).dotProduct(dir);
        const KtGePoint2d foot = line.start + dir * along;
        const double h = foot.distanceTo(circle.center);
        if (h > circle.radius + 1e-10)
            return;
        // The slack above lets a tangent line through with h a hair over the radius; the clamp
        // keeps the square root from turning that into NaN.
        const double half = std::sqrt(std::max(circle.radius * circle.radius - h * h, 0.0));
        found.push_back(foot + dir * half);
        found.push_back(foot - dir * half);
    };
    if (!a.arc && !b.arc) {
        const KtGeVector2d u = a.end - a.start;
        const KtGeVector2d v = b.end - b.start;
        const double denom = plineOffsetCross(u, v);
        // denom is |u| |v| times the sine of the angle between the lines, so scaling the limit by
        // both lengths makes it a test of the angle alone. Parallel lines end here, before the
        // division by denom.
        if (std::fabs(denom) <= 1e-12 * u.length() * v.length())
            return false;
        // t is where a's carrier crosses b's, in units of a's length, and is not held to 0..1:
        // below 1 it trims a, above 1 it lengthens it. For a from (0, 1) to (4, 1) and b from (5,
        // 0) to (5, 3), t = 15 / 12 = 1.25 and they meet at (5, 1).
        const double t = plineOffsetCross(b.start - a.start, v) / denom;
        found.push_back(a.start + u * t);
    } else if (!a.arc) {
        lineCircle(a, b);
    } else if (!b.arc) {
        lineCircle(b, a);
    } else {
        const KtGeVector2d between = b.center - a.center;
        const double d = between.length();
        // Circles with a common centre, too far apart, or one inside the other have no crossing.
        // The first test also protects the divisions by d.
        if (d <= 1e-12 || d > a.radius + b.radius + 1e-10
            || d < std::fabs(a.radius - b.radius) - 1e-10)
            return false;
        // along is the distance from a's centre to the line through both crossings. Two circles of
        // radius 5 with centres 6 apart give along = 3 and half = 4.
        const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d);
        const double half = std::sqrt(std::max(a.radius * a.radius - along * along, 0.0));
        const KtGeVector2d unit(between.x / d, between.y / d);
        const KtGePoint2d base = a.center + unit * along;
        const KtGeVector2d across(-unit.y, unit.x);
        found.push_back(base + across * half);
        found.push_back(base - across * half);
    }
    if (found.empty())
        return false;
    out = *std::min_element(found.begin(), found.end(),
                            [&near](const KtGePoint2d &p, const KtGePoint2d &q) {
                                return p.distanceTo(near) < q.distanceTo(near);
                            });
    return true;
}

/// The unit direction of travel of a piece at point, which lies on it.
KtGeVector2d plineOffsetTangent(const PlineOffsetPiece &piece, const KtGePoint2d &point)
{
    if (!piece.arc)
        return (piece.end - piece.start).normal();
    // The radius turned a quarter in the direction of travel: at (1, 0) about the origin,
    // counter-clockwise travel heads for (0, 1) and clockwise for (0, -1).
    const KtGeVector2d radial = (point - piece.center).normal();
    return piece.ccw ? KtGeVector2d(-radial.y, radial.x) : KtGeVector2d(radial.y, -radial.x);
}

/// Whether the offsets of a and b leave a gap at their corner, which happens where the path
/// turns away from the offset side (distance > 0 is its left).
bool plineOffsetOpensGap(const PlineOffsetPiece &a, const PlineOffsetPiece &b, double distance)
{
    // A left turn is positive. Travelling along (1, 0) and then (0, -1) gives -1; with distance 1
    // the product is negative and a gap opens on the left. With distance -1 the same corner makes
    // the pieces overlap instead, and a smooth joint gives about zero and no gap.
    const double turn =
            plineOffsetCross(plineOffsetTangent(a, a.end), plineOffsetTangent(b, b.start));
    return turn * distance < -1e-12;
}

/// Joins the offset pieces where they meet; pieces that meet nowhere are bridged by a line.
/// Where a corner opens a gap, the gap type decides: kExtend carries both pieces on to where
/// they meet (a sharp corner), kFillet bridges it by an arc about the source vertex and
/// kChamfer by a line. Lines turned round by the joins are dropped and the rest joined again.
std::vector<PlineOffsetPiece> plineOffsetJoined(std::vector<PlineOffsetPiece> pieces, bool closed,
                                                double distance, int gapType)
{
    const double tol = KtGeContext::gTol.pointTol();
    // A pass either returns its result or drops at least one line and goes round again with fewer
    // pieces, so the loop ends.
    for (std::size_t pass = 0; pass <= pieces.size() && !pieces.empty(); ++pass) {
        // Trimming works on a copy. pieces must keep the untrimmed ends, because a cut made
        // against a line that is later dropped has to be undone.
        std::vector<PlineOffsetPiece> joined = pieces;
        std::vector<PlineOffsetPiece> bridges(joined.size());
        std::vector<bool> bridged(joined.size(), false);
        const std::size_t n = joined.size();
        // Joint j lies between piece j and the next one. A closed path has one more, from the last
        // piece back to the first; the loop condition has already ruled out an empty list, so n -
        // 1 cannot wrap.
        const std::size_t joints = closed ? n : n - 1;
        for (std::size_t j = 0; j < joints; ++j) {
            PlineOffsetPiece &a = joined[j];
            PlineOffsetPiece &b = joined[(j + 1) % n];
            // Pieces that already touch, as at a tangent joint, need neither trimming nor a
            // bridge.
            if (a.end.isEqualTo(b.start, KtGeContext::gTol))
                continue;
            if (gapType != KtGe::kExtend && plineOffsetOpensGap(a, b, distance)) {
                PlineOffsetPiece bridge;
                bridge.start = a.end;
                bridge.end = b.start;
                bridge.vertex = b.vertex;
                bridge.direction = (b.start - a.end).normal();
                if (gapType == KtGe::kFillet) {
                    bridge.arc = true;
                    // Both loose ends of a source corner lie |distance| from its vertex, so an arc
                    // about that vertex joins them. A gap on the right of travel (distance < 0)
                    // comes from a left turn, hence counter-clockwise.
                    bridge.center = b.vertex;
                    bridge.radius = std::fabs(distance);
                    bridge.ccw = distance < 0.0;
                }
                bridges[j] = bridge;
                bridged[j] = true;
                continue;
            }
            KtGePoint2d meet;
            // Serves overlapping corners for every gap type and open ones for kExtend. Of two
            // crossings, the one nearest the source corner is taken.
            if (plineOffsetMeet(a, b, b.vertex, meet)) {
                a.end = meet;
                b.start = meet;
                continue;
            }
            PlineOffsetPiece bridge;
            bridge.start = a.end;
            bridge.end = b.start;
            bridge.direction = (b.start - a.end).normal();
            bridges[j] = bridge;
            bridged[j] = true;
        }
        std::vector<PlineOffsetPiece> kept;
        bool dropped = false;
        for (std::size_t j = 0; j < n; ++j) {
            const PlineOffsetPiece &piece = joined[j];
            const KtGeVector2d now = piece.end - piece.start;
            // A line cut back past itself runs against its source direction. In a square of side 2
            // offset inwards by 1.5, the bottom edge would run from x = 1.5 to x = 0.5, so its dot
            // product with (1, 0) is -1 and it goes. Arcs are not tested here.
            if (!piece.arc && (now.length() <= tol || now.dotProduct(piece.direction) <= 0.0)) {
                dropped = true;
                continue;
            }
            // Each bridge goes in right behind the piece it leaves from, which keeps kept in path
            // order.
            kept.push_back(piece);
            if (bridged[j])
                kept.push_back(bridges[j]);
        }
        if (!dropped)
            return kept;
        // Start again from the untrimmed offsets of the pieces that survived.
        std::vector<PlineOffsetPiece> survivors;
        for (std::size_t j = 0; j < n; ++j) {
            const KtGeVector2d now = joined[j].end - joined[j].start;
            // Must stay the exact opposite of the drop test above; otherwise a pass could drop
            // nothing and repeat itself.
            if (joined[j].arc || (now.length() > tol && now.dotProduct(joined[j].direction) > 0.0))
                survivors.push_back(pieces[j]);
        }
        pieces = survivors;
    }
    // Nothing survived. The caller reports an empty list as eGeneralModelingFailure.
    return {};
}

/// The OCS image of a world point: the point itself for the Z axis normal.
KtGePoint3d plineOffsetToOcs(const KtGeVector3d &normal, const KtGePoint3d &point)
{
    if (normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol))
        return point;
    return KtGeMatrix3d::worldToPlane(normal) * point;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbPolylineCurvePE, KtDbCurvePE, L"KtDbPolylineCurvePE", L"KtDbCurvePE", 0, 0, 0,
                  makeKtDbPolylineCurvePE, nullptr, nullptr)

KtDbPolylineCurvePE::~KtDbPolylineCurvePE() = default;

// isA() is compared with the descriptor itself, so an object of a class derived from KtDbPolyline
// is refused here. Passing the polyline's own normal leaves the sign of distance as given.
Tavo::ErrorStatus KtDbPolylineCurvePE::getOffsetCurves(const KtDbCurve *curve, double distance,
                                                       KtArray<void *> &curves) const
{
    if (!curve || curve->isA() != KtDbPolyline::desc())
        return Tavo::eInvalidInput;
    const auto *pline = static_cast<const KtDbPolyline *>(curve);
    return getOffsetCurvesGivenPlaneNormal(curve, pline->normal(), distance, curves);
}

// Adds just the gap type, taken from offsetGapExtensionType(), so corners follow that setting
// unless a caller uses getOffsetCurvesWithGapType directly.
Tavo::ErrorStatus
KtDbPolylineCurvePE::getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                     const KtGeVector3d &planeNormal,
                                                     double distance, KtArray<void *> &curves) const
{
    return getOffsetCurvesWithGapType(curve, planeNormal, distance, offsetGapExtensionType(),
                                      curves);
}

// On success one new KtDbPolyline is appended to curves as a void pointer, and releasing it is up
// to the caller. Every failure returns before that append, so curves is then unchanged. A
// planeNormal that is neither along nor against the polyline's normal gives eInvalidInput.
Tavo::ErrorStatus KtDbPolylineCurvePE::getOffsetCurvesWithGapType(const KtDbCurve *curve,
                                                                  const KtGeVector3d &planeNormal,
                                                                  double distance, int gapType,
                                                                  KtArray<void *> &curves) const
{
    const KtDbPolyline *pline = KtDbPolyline::cast(curve);
    if (!pline)
        return Tavo::eInvalidInput;
    const KtGeVector3d normal = pline->normal();
    // Seen against the opposite normal, left and right change places.
    if (planeNormal.isCodirectionalTo(normal, KtGeContext::gTol)) {
    } else if (planeNormal.isCodirectionalTo(-normal, KtGeContext::gTol)) {
        distance = -distance;
    } else {
        return Tavo::eInvalidInput;
    }
    std::vector<PlineOffsetPiece> pieces = plineOffsetPieces(*pline, distance);
    // Two causes are told apart: too few vertices is the caller's mistake, while a polyline whose
    // segments all vanished under this distance is a modelling failure.
    if (pieces.empty())
        return pline->numVerts() < 2 ? Tavo::eInvalidInput : Tavo::eGeneralModelingFailure;
    const bool closed = pline->isClosed();
    pieces = plineOffsetJoined(pieces, closed, distance, gapType);
    if (pieces.empty())
        return Tavo::eGeneralModelingFailure;

    const auto *imp =
            static_cast<const KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(pline));
    KtArray<KtGeCurve3d *> geCurves;
    // Runs parallel to geCurves with a 1 for each curve created below. This method does not delete
    // those curves itself; it leaves them to the composite.
    KtArray<int> owned;
    for (const PlineOffsetPiece &piece : pieces) {
        const KtGePoint3d start = imp->toWorld(piece.start);
        const KtGePoint3d end = imp->toWorld(piece.end);
        // An arc through three points cannot be built on coinciding ends, and a line without
        // length would add nothing.
        if (start.isEqualTo(end, KtGeContext::gTol))
            continue;
        if (!piece.arc) {
            geCurves.append(new KtGeLineSeg3d(start, end));
        } else {
            const double a0 =
                    std::atan2(piece.start.y - piece.center.y, piece.start.x - piece.center.x);
            // Start and end alone leave two arcs possible; the point half the signed sweep along
            // picks the right one. Starting at 0° with a sweep of -90°, it lies at -45°.
            const double mid = a0 + 0.5 * plineOffsetSweep(piece);
            const KtGePoint2d middle(piece.center.x + piece.radius * std::cos(mid),
                                     piece.center.y + piece.radius * std::sin(mid));
            geCurves.append(new KtGeCircArc3d(start, imp->toWorld(middle), end));
        }
        owned.append(1);
    }
    if (geCurves.isEmpty())
        return Tavo::eGeneralModelingFailure;
    const KtGeCompositeCurve3d composite(geCurves, owned);

    // Normal and elevation have to come from the source, because the vertices written below are
    // plain 2D points in that plane.
    auto *offset = new KtDbPolyline;
    (void)offset->setPropertiesFrom(pline);
    (void)offset->setNormal(normal);
    offset->setElevation(pline->elevation());
    (void)offset->setThickness(pline->thickness());
    if (!fillPLineWithCompositeCurve(pline, offset, composite)) {
        delete offset;
        return Tavo::eGeneralModelingFailure;
    }
    // An open source stays open even when its offset happens to end where it starts.
    if (!closed && offset->isClosed()) {
        // The filler closes a path that returns to its first vertex and stores no vertex for the
        // return. To reopen it without losing the last segment, the first vertex is added again at
        // the end: three vertices and a closed flag become four vertices without it.
        offset->setClosed(false);
        KtGePoint2d first;
        (void)offset->getPointAt(0, first);
        (void)offset->addVertexAt(offset->numVerts(), first);
    }
    curves.append(offset);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPolylineCurvePE::extend(KtDbCurve *, double) const
{
    return Tavo::eNotImplementedYet;
}

// Moves the first or last vertex to point, which must already lie on the carrier of the end
// segment. The position checks come before the first write, so a refused point leaves the polyline
// as it was.
Tavo::ErrorStatus KtDbPolylineCurvePE::extend(KtDbCurve *curve, bool extendStart,
                                              const KtGePoint3d &point) const
{
    KtDbPolyline *pline = KtDbPolyline::cast(curve);
    if (!pline)
        return Tavo::eInvalidInput;
    const unsigned int count = pline->numVerts();
    if (count < 2)
        return Tavo::eInvalidInput;
    // Vertices are stored as 2D points in the polyline's plane, so the world point is converted
    // and its z left out.
    const KtGePoint3d ocs = plineOffsetToOcs(pline->normal(), point);
    const KtGePoint2d target(ocs.x, ocs.y);
    // The last segment of an open polyline, also when this one is closed.
    const unsigned int segment = extendStart ? 0 : count - 2;
    const unsigned int vertex = extendStart ? 0 : count - 1;

    switch (pline->segType(segment)) {
    case KtDbPolyline::kLine: {
        KtGeLineSeg3d line;
        (void)pline->getLineSegAt(segment, line);
        KtGeTol tol;
        tol.setPointTol(1e-7);
        tol.setVectorTol(1e-7);
        const KtGeVector3d direction = line.endPoint() - line.startPoint();
        // For a line from (0, 0) to (4, 0), the new start (-2, 0) gives (2, 0) and the new end (6,
        // 0) gives (6, 0); both run along the line and pass. A point beside the line does not.
        const KtGeVector3d towards =
                extendStart ? line.startPoint() - point : point - line.startPoint();
        if (!towards.isCodirectionalTo(direction, tol))
            return Tavo::eInvalidInput;
        return pline->setPointAt(vertex, target);
    }
    case KtDbPolyline::kArc: {
        KtGeCircArc3d arc;
        (void)pline->getArcSegAt(segment, arc);
        // The new end must lie on the arc's circle to within 1e-10, yet not on the arc itself,
        // since that would not extend it.
        if (arc.isOn(point, KtGeContext::gTol)
            || std::fabs(point.distanceTo(arc.center()) - arc.radius()) > 1e-10)
            return Tavo::eInvalidInput;
        const KtGePoint3d oldStart = arc.startPoint();
        const KtGePoint3d oldEnd = arc.endPoint();
        // The former end being extended becomes the middle of the three points, which makes the
        // new arc run through the whole of the old one.
        const KtGeCircArc3d rebuilt = extendStart ? KtGeCircArc3d(point, oldStart, oldEnd)
                                                  : KtGeCircArc3d(oldStart, oldEnd, point);
        double bulge = 0.0;
        (void)pline->getBulgeAt(segment, bulge);
        const double turn = bulge > 0.0 ? -1.0 : 1.0;
        // The size comes from the new sweep and the sign from the old bulge, so the turning
        // direction is kept. A half circle with bulge 1 extended to 270° gets tan(67.5°), about
        // 2.414.
        const double newBulge = std::tan((rebuilt.startAng() - rebuilt.endAng()) / 4.0) * turn;
        // The point goes first: should it be refused, the old bulge still fits the old vertex.
        const Tavo::ErrorStatus es = pline->setPointAt(vertex, target);
        if (es != Tavo::eOk)
            return es;
        return pline->setBulgeAt(segment, newBulge);
    }
    // Without a line or an arc there is no carrier to extend along.
    default:
        return Tavo::eInvalidInput;
    }
}

// Appends to target without clearing it. source supplies the normal and the widths, and nested
// composites are handled by recursion. The answer tells whether target has vertices at the end,
// not whether every piece could be used.
bool KtDbPolylineCurvePE::fillPLineWithCompositeCurve(const KtDbPolyline *source,
                                                      KtDbPolyline *target,
                                                      const KtGeCompositeCurve3d &curve)
{
    if (!source || !target)
        return false;
    const KtGeVector3d normal = source->normal();
    const unsigned int sourceCount = source->numVerts();
    const KtGeMatrix3d toPlane =
            sourceCount > 0 && !normal.isEqualTo(KtGeVector3d::kZAxis, KtGeContext::gTol)
                    ? KtGeMatrix3d::worldToPlane(normal)
                    : KtGeMatrix3d::kIdentity;

    KtArray<KtGeCurve3d *> list;
    curve.getCurveList(list);
    bool lastWasSegment = false;
    double lastBulge = 0.0;
    double lastEndWidth = 0.0;
    // A vertex is written for the start of each piece; its end is merely remembered, because the
    // next piece's start normally supplies it. The last one is dealt with after the loop.
    KtGePoint3d lastEnd;
    for (int i = 0; i < list.length(); ++i) {
        const KtGeCurve3d *piece = list[i];
        if (!piece)
            continue;
        KtGePoint3d start;
        double bulge = 0.0;
        switch (piece->type()) {
        case KtGe::kCompositeCurve3d:
            (void)fillPLineWithCompositeCurve(source, target,
                                              *static_cast<const KtGeCompositeCurve3d *>(piece));
            // The nested call has already closed the polyline or written its own end vertex, so
            // this level must not add another.
            lastWasSegment = false;
            continue;
        case KtGe::kLineSeg3d: {
            const auto *line = static_cast<const KtGeLineSeg3d *>(piece);
            start = line->startPoint();
            lastEnd = line->endPoint();
            break;
        }
        case KtGe::kCircArc3d: {
            const auto *arc = static_cast<const KtGeCircArc3d *>(piece);
            start = arc->startPoint();
            lastEnd = arc->endPoint();
            // A quarter circle gives tan(22.5°), about 0.414, and a half circle gives 1. An arc
            // whose normal is against the polyline's runs clockwise there, hence the change of
            // sign.
            bulge = std::tan((arc->endAng() - arc->startAng()) / 4.0);
            if (!arc->normal().isCodirectionalTo(normal, KtGeContext::gTol))
                bulge = -bulge;
            break;
        }
        default:
            // Other curve types are passed over without making the call fail.
            continue;
        }
        double startWidth = 0.0;
        double endWidth = 0.0;
        // Widths go by position in the list and stop at the last source vertex: with four source
        // vertices, piece 6 reads the widths at index 3.
        if (sourceCount > 0)
            (void)source->getWidthsAt(std::min(static_cast<unsigned int>(i), sourceCount - 1),
                                      startWidth, endWidth);
        const KtGePoint3d flat = toPlane * start;
        const KtGePoint2d vertex(flat.x, flat.y);
        const unsigned int have = target->numVerts();
        // Bulge and widths belong to the vertex where a segment starts. An end vertex left by a
        // nested composite holds those of the piece before it, so it is replaced by one with this
        // piece's values.
        if (have > 0) {
            KtGePoint2d last;
            (void)target->getPointAt(have - 1, last);
            if (last.isEqualTo(vertex, KtGeContext::gTol))
                (void)target->removeVertexAt(have - 1);
        }
        (void)target->addVertexAt(target->numVerts(), vertex, bulge, startWidth, endWidth);
        lastWasSegment = true;
        lastBulge = bulge;
        lastEndWidth = endWidth;
    }
    if (lastWasSegment) {
        const KtGePoint3d flat = toPlane * lastEnd;
        const KtGePoint2d end(flat.x, flat.y);
        KtGePoint2d first;
        // A path that comes back to its first vertex is closed by the flag instead of a duplicate:
        // four lines round a square leave four vertices.
        if (target->numVerts() > 0 && target->getPointAt(0, first) == Tavo::eOk
            && first.isEqualTo(end, KtGeContext::gTol))
            target->setClosed(true);
        else
            (void)target->addVertexAt(target->numVerts(), end, lastBulge, lastEndWidth,
                                      lastEndWidth);
    }
    return target->numVerts() > 0;
}

// The polyline reaches its extension through its class.

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurves(double distance, KtArray<void *> &curves) const
{
    assertReadEnabled();
    const auto *pline = KtDbPolyline::cast(facade());
    // The extension is looked up at run time, so the result depends on one being attached to the
    // polyline's class. Its kind is checked before the static_cast; a missing or unrelated object
    // gives eNotApplicable.
    const KtRxObject *found = pline ? pline->queryX(KtDbPolylineCurvePE::desc()) : nullptr;
    if (!found || !ktrxIsKindOf(found, KtDbPolylineCurvePE::desc()))
        return Tavo::eNotApplicable;
    return static_cast<const KtDbPolylineCurvePE *>(found)->getOffsetCurves(pline, distance,
                                                                            curves);
}

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                                   double distance,
                                                                   KtArray<void *> &curves) const
{
    assertReadEnabled();
    const auto *pline = KtDbPolyline::cast(facade());
    const KtRxObject *found = pline ? pline->queryX(KtDbPolylineCurvePE::desc()) : nullptr;
    if (!found || !ktrxIsKindOf(found, KtDbPolylineCurvePE::desc()))
        return Tavo::eNotApplicable;
    // Goes past the extension's getOffsetCurves and so past its exact class test; the polyline's
    // type is then checked by cast.
    return static_cast<const KtDbPolylineCurvePE *>(found)->getOffsetCurvesGivenPlaneNormal(
            pline, planeNormal, distance, curves);
}
