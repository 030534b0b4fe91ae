// The DWG and DXF forms of hatch boundary edges and bulged polylines.

#include "KtDbGeEdgesIO.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEntityId.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <cmath>
#include <limits>

namespace {
// Writes and reads hatch boundary edges (lines, circular and elliptical arcs, splines and bulged
// polylines) as DWG fields and as DXF items. Each outFields sets an order that its inFields
// follows step by step; the DXF readers go by position and do not compare group codes, so both
// halves of a pair must change together. Counts precede the data they describe: DWG counts are
// tested against the data left, while DXF readers stop when items run out. Spline fit data are
// written from one version on and skipped when read. The two item converters at the end let DXF
// readers accept several numeric types.
constexpr double kEdgeTwoPi = 6.283185307179586;
// Angles this close to 0 or to a full turn are snapped to exactly that value in both conversion
// directions.
constexpr double kEdgeAngleTol = 1e-10;
// Tolerance handed to the knot vector built from knots read from a file.
constexpr double kEdgeKnotTol = 1e-9;
/// Spline fit data travel from this version code on.
constexpr int kEdgeFirstFitDataVersion = 28;
constexpr int kEdgePrecision = 16;

int edgeDwgVersion(KtDbDwgFiler *filer)
{
    // Starting from the current version means a filer that does not fill in the value is treated
    // as current, and so as carrying spline fit data.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

int edgeDxfVersion(KtDbDxfFiler *filer)
{
    // Same fallback as edgeDwgVersion; writer and reader must arrive at the same version or they
    // disagree on whether a fit count follows.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release{};
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}

/// A count read from a record that the data left can hold, each item taking at least
/// perItem values; a bad one marks the filer's status.
bool edgeDwgCountFits(KtDbDwgFiler *filer, long long count, long long perItem)
{
    // An earlier read error already makes the count meaningless, so it is refused without
    // replacing the status.
    if (filer->filerStatus() != Tavo::eOk)
        return false;
    // A negative result means the amount left is not known; then only the range of the count is
    // tested.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // The range test runs first and the product is formed in long long, so it cannot overflow for
    // the small perItem values used here. With 15 values left, a count of 10 at 2 per item is
    // refused because it needs 20.
    if (count < 0 || count > std::numeric_limits<int>::max() / 2
        || (left >= 0 && count * perItem > left)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return false;
    }
    return true;
}

/// Moves angle a by whole turns toward t when they are half a turn or more apart; a fraction
/// of one half or more rounds up.
double edgeTowards(double a, double t)
{
    const double gap = std::fabs(t - a);
    if (gap >= M_PI) {
        // Example: a = -3.0 and t = 4.0 are 7.0 apart, which rounds to one turn, so a becomes
        // about 3.283. At a gap of exactly half a turn the sum reaches 1 and a full turn is added.
        const double turns = std::floor(gap / kEdgeTwoPi + 0.5);
        a += (t > a ? 1.0 : -1.0) * turns * kEdgeTwoPi;
    }
    return a;
}

KtGePoint2d edgeRbPoint(const resbuf &rb)
{
    // A point item gives x and y and its z is dropped; any other numeric item becomes x with y at
    // 0.
    if (ktdbGroupCodeToType(static_cast<short>(rb.restype)) == KtDb::kData3Real)
        return KtGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]);
    return KtGePoint2d(ktdbHatchItemReal(rb), 0.0);
}

/// The next item; false at the end of the object or on a filer error.
bool edgeNext(KtDbDxfFiler *filer, resbuf &rb)
{
    // Clearing the item first keeps a value from the previous read from showing through.
    rb = resbuf{};
    return filer->readResBuf(&rb) == Tavo::eOk;
}

Tavo::ErrorStatus edgeDxfShort(KtDbDxfFiler *filer)
{
    // Tells a real filer error from a record that merely ended early; the latter is reported as
    // eEndOfObject.
    const Tavo::ErrorStatus es = filer->filerStatus();
    return es != Tavo::eOk ? es : Tavo::eEndOfObject;
}

// Reads one item or leaves the enclosing function with an error. It needs a variable named filer
// in scope and a function returning Tavo::ErrorStatus. It expands to a bare if, so an else written
// after it would bind to that if.
#define PV_EDGE_NEXT(rb)                                                                           \
    if (!edgeNext(filer, rb))                                                                      \
    return edgeDxfShort(filer)

/// Drops a last vertex that repeats the first of a closed polyline.
void edgeDropClosingVertex(KtGePolyline2dWithBulge &poly, bool bulgesRead)
{
    const int n = poly.mVertices.length();
    if (n == 0 || !poly.mClosed || n < 2)
        return;
    // Compared within the global tolerance, so a last vertex that differs from the first only by
    // rounding counts as a repeat. A closed square stored with 5 vertices ends up with 4.
    if (!poly.mVertices[0].isEqualTo(poly.mVertices[n - 1], KtGeContext::gTol))
        return;
    poly.mVertices.removeLast();
    // n is the length before the removal, so the bulge goes only when the dropped vertex had one.
    // This keeps vertices and bulges paired.
    if (bulgesRead && poly.mBulges.length() >= n)
        poly.mBulges.removeLast();
}

void edgeSetEllipse(KtGeEllipArc2d &arc, const KtGePoint2d &center, const KtGeVector2d &major,
                    double ratio, double start, double end, bool counterClockwise)
{
    const double majorRadius = major.length();
    // The minor axis is the major axis turned by 90 degrees, left for counterclockwise and right
    // for clockwise: (4, 0) gives (0, 4) or (0, -4). The direction of travel is thus held by the
    // axes, and with ratio 0.5 the radii passed are 4 and 2.
    const KtGeVector2d minor =
            counterClockwise ? KtGeVector2d(-major.y, major.x) : KtGeVector2d(major.y, -major.x);
    arc.set(center, major, minor, majorRadius, ratio * majorRadius, start, end);
}
} // namespace

// ---- Codes and angles -----------------------------------------------------------------------

int KtDbGeEdgesDxfIO::edgeCode(const KtGeCurve2d *edge)
{
    // 0 stands for a null edge as well as for a curve type that has no edge form, so callers must
    // treat it as not storable.
    if (!edge)
        return 0;
    switch (edge->type()) {
    case KtGe::kLineSeg2d:
        return 1;
    case KtGe::kCircArc2d:
        return 2;
    case KtGe::kEllipArc2d:
        return 3;
    case KtGe::kNurbCurve2d:
        return 4;
    default:
        return 0;
    }
}

// Turns an ellipse parameter into the true angle seen from the centre. With ratio 0.5, the
// parameter 0.785 (an eighth of a turn) gives atan2(0.354, 0.707), about 0.464.
double KtDbGeEdgesDxfIO::paramToAngle(double param, double ratio)
{
    if (std::fabs(param) <= kEdgeAngleTol)
        return 0.0;
    // atan2 cannot tell a full turn from 0, so this end is fixed by hand; a full ellipse then
    // keeps exactly 0 and one turn as its limits.
    if (std::fabs(param - kEdgeTwoPi) <= kEdgeAngleTol)
        return kEdgeTwoPi;
    // atan2 answers between minus and plus half a turn. edgeTowards brings the result back to the
    // turn of the input: a parameter of 4.712 first yields -1.571 and is then moved to 4.712.
    return edgeTowards(std::atan2(ratio * std::sin(param), std::cos(param)), param);
}

double KtDbGeEdgesDxfIO::angleToParam(double angle, double ratio)
{
    if (std::fabs(angle) <= kEdgeAngleTol)
        return 0.0;
    if (std::fabs(angle - kEdgeTwoPi) <= kEdgeAngleTol)
        return kEdgeTwoPi;
    // The inverse of paramToAngle: here the ratio scales the cosine, so with ratio 0.5 the angle
    // 0.464 returns to 0.785. The ratio must be the one used for writing.
    return edgeTowards(std::atan2(std::sin(angle), ratio * std::cos(angle)), angle);
}

// ---- DWG ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbGeEdgesDwgIO::outFields(KtDbDwgFiler *filer, const KtGeLineSeg2d &line)
{
    return PvDbDwgFilerHelper::outFields(filer, line);
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::inFields(KtDbDwgFiler *filer, KtGeLineSeg2d &line)
{
    return PvDbDwgFilerHelper::inFields(filer, line);
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::outFields(KtDbDwgFiler *filer, const KtGeCircArc2d &arc)
{
    return PvDbDwgFilerHelper::outFields(filer, arc);
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::inFields(KtDbDwgFiler *filer, KtGeCircArc2d &arc)
{
    return PvDbDwgFilerHelper::inFields(filer, arc);
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::outFields(KtDbDwgFiler *filer, const KtGeEllipArc2d &arc)
{
    // The axis is written with the major radius as its length, and the minor radius only as a
    // ratio. A zero major radius stores ratio 0 and avoids the division.
    const double major = arc.majorRadius();
    (void)filer->writePoint2d(arc.center());
    (void)filer->writeVector2d(arc.majorAxis().normal() * major);
    (void)filer->writeDouble(major != 0.0 ? arc.minorRadius() / major : 0.0);
    (void)filer->writeDouble(arc.startAng());
    (void)filer->writeDouble(arc.endAng());
    (void)filer->writeBool(!arc.isClockWise());
    // The results of the single writes are dropped because the filer's status is what reports a
    // failure.
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::inFields(KtDbDwgFiler *filer, KtGeEllipArc2d &arc)
{
    KtGePoint2d center;
    KtGeVector2d major;
    double ratio = 0.0;
    double start = 0.0;
    double end = 0.0;
    bool counterClockwise = true;
    (void)filer->readPoint2d(&center);
    (void)filer->readVector2d(&major);
    (void)filer->readDouble(&ratio);
    (void)filer->readDouble(&start);
    (void)filer->readDouble(&end);
    (void)filer->readBool(&counterClockwise);
    // arc is set only after every field was read, so a failed read leaves it unchanged. Start and
    // end are ellipse parameters here and need no conversion, unlike in DXF.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    edgeSetEllipse(arc, center, major, ratio, start, end, counterClockwise);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::outFields(KtDbDwgFiler *filer, const KtGeNurbCurve2d &spline)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint2d> points;
    KtArray<double> weights;
    // The flags and both counts must go out before the arrays, since the reader uses them to
    // decide how much to take.
    spline.getDefinitionData(degree, rational, periodic, knots, points, weights);
    (void)filer->writeInt32(degree);
    (void)filer->writeBool(rational);
    (void)filer->writeBool(periodic);
    (void)filer->writeInt32(knots.length());
    (void)filer->writeInt32(points.length());
    for (int i = 0; i < knots.length(); ++i)
        (void)filer->writeDouble(knots[i]);
    for (int i = 0; i < points.length(); ++i) {
        (void)filer->writePoint2d(points[i]);
        // Weights are interleaved with the points, one after each, and only for a rational spline.
        // A point without a weight of its own gets 1.0, so the number of fields still matches the
        // count.
        if (rational)
            (void)filer->writeDouble(i < weights.length() ? weights[i] : 1.0);
    }
    // From this version on the fit count is written even when it is 0, because the reader expects
    // it.
    if (edgeDwgVersion(filer) >= kEdgeFirstFitDataVersion) {
        KtArray<KtGePoint2d> fit;
        KtGeTol tol;
        bool tangents = false;
        KtGeVector2d startTangent;
        KtGeVector2d endTangent;
        (void)spline.getFitData(fit, tol, tangents, startTangent, endTangent);
        (void)filer->writeInt32(fit.length());
        // Both tangents follow whenever there are fit points, whatever the tangents flag says; the
        // reader relies on that.
        if (!fit.isEmpty()) {
            for (const KtGePoint2d &p : fit)
                (void)filer->writePoint2d(p);
            (void)filer->writeVector2d(startTangent);
            (void)filer->writeVector2d(endTangent);
        }
    }
    return filer->filerStatus();
}

namespace {
/// Sets the definition read from a file. Fit data would replace the control points in the
/// geometry library, so the definition the file gives is kept as the curve.
void edgeSetSpline(KtGeNurbCurve2d &spline, int degree, bool rational, bool periodic,
                   const KtArray<double> &knotValues, const KtArray<KtGePoint2d> &points,
                   const KtArray<double> &weights)
{
    const KtGeKnotVector knots(knotValues, kEdgeKnotTol);
    // For a spline that is not rational an empty weight list is passed.
    spline.setDefinitionData(degree, rational, periodic, knots, points,
                             rational ? weights : KtArray<double>());
}
} // namespace

Tavo::ErrorStatus KtDbGeEdgesDwgIO::inFields(KtDbDwgFiler *filer, KtGeNurbCurve2d &spline)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    int knotCount = 0;
    int pointCount = 0;
    (void)filer->readInt32(&degree);
    (void)filer->readBool(&rational);
    (void)filer->readBool(&periodic);
    (void)filer->readInt32(&knotCount);
    (void)filer->readInt32(&pointCount);
    if (!edgeDwgCountFits(filer, knotCount, 1)
        || !edgeDwgCountFits(filer, static_cast<long long>(knotCount) + pointCount, 1))
        return filer->filerStatus();
    // Knots, points and weights are gathered in locals, and spline is touched only at the end,
    // once the status is known to be good.
    KtArray<double> knots(knotCount, 8);
    for (int i = 0; i < knotCount; ++i) {
        double k = 0.0;
        (void)filer->readDouble(&k);
        knots.append(k);
    }
    KtArray<KtGePoint2d> points(pointCount, 8);
    KtArray<double> weights(rational ? pointCount : 0, 8);
    for (int i = 0; i < pointCount; ++i) {
        KtGePoint2d p;
        (void)filer->readPoint2d(&p);
        points.append(p);
        if (rational) {
            // The starting weight of 1.0 is neutral and matches what the writer stores for a
            // missing one.
            double w = 1.0;
            (void)filer->readDouble(&w);
            weights.append(w);
        }
    }
    if (edgeDwgVersion(filer) >= kEdgeFirstFitDataVersion) {
        int fitCount = 0;
        (void)filer->readInt32(&fitCount);
        // Tested before the loop, so a damaged count cannot drive a huge number of reads.
        if (!edgeDwgCountFits(filer, fitCount, 1))
            return filer->filerStatus();
        // The fit points and tangents are read into throwaway variables. They must still be
        // consumed, or the next field of the record would be read from the wrong place.
        KtGePoint2d p;
        KtGeVector2d v;
        for (int i = 0; i < fitCount; ++i)
            (void)filer->readPoint2d(&p);
        if (fitCount != 0) {
            (void)filer->readVector2d(&v);
            (void)filer->readVector2d(&v);
        }
    }
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    edgeSetSpline(spline, degree, rational, periodic, knots, points, weights);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::outFields(KtDbDwgFiler *filer,
                                              const KtGePolyline2dWithBulge &poly)
{
    // Asked once and used throughout, so the flag in the header always agrees with whether a bulge
    // follows each vertex.
    const bool bulges = poly.hasBulges();
    (void)filer->writeBool(bulges);
    (void)filer->writeBool(poly.mClosed);
    (void)filer->writeInt32(poly.mVertices.length());
    for (int i = 0; i < poly.mVertices.length(); ++i) {
        (void)filer->writePoint2d(poly.mVertices[i]);
        // Vertices beyond the end of the bulge list are written with 0.0, a straight segment.
        if (bulges)
            (void)filer->writeDouble(i < poly.mBulges.length() ? poly.mBulges[i] : 0.0);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDwgIO::inFields(KtDbDwgFiler *filer, KtGePolyline2dWithBulge &poly)
{
    bool bulges = false;
    bool closed = false;
    int count = 0;
    (void)filer->readBool(&bulges);
    (void)filer->readBool(&closed);
    (void)filer->readInt32(&count);
    // A vertex with a bulge takes at least two values, so with bulges a count may be at most half
    // of what is left.
    if (!edgeDwgCountFits(filer, count, bulges ? 2 : 1))
        return filer->filerStatus();
    // From here on poly is filled in place, so it has already changed if a later read fails; the
    // returned status tells.
    poly.mClosed = closed;
    poly.mVertices.setLogicalLength(0);
    poly.mVertices.setPhysicalLength(count);
    if (bulges) {
        poly.mBulges.setLogicalLength(0);
        poly.mBulges.setPhysicalLength(count);
    }
    for (int i = 0; i < count; ++i) {
        KtGePoint2d p;
        (void)filer->readPoint2d(&p);
        poly.mVertices.append(p);
        if (bulges) {
            double b = 0.0;
            (void)filer->readDouble(&b);
            poly.mBulges.append(b);
        }
    }
    // The repeated vertex has to go before updateLengths, which must see the final vertices.
    edgeDropClosingVertex(poly, bulges);
    poly.updateLengths();
    return filer->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbGeEdgesDxfIO::outFields(KtDbDxfFiler *filer, const KtGeLineSeg2d &line)
{
    (void)filer->writePoint2d(10, line.startPoint(), kEdgePrecision);
    (void)filer->writePoint2d(11, line.endPoint(), kEdgePrecision);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::inFields(KtDbDxfFiler *filer, KtGeLineSeg2d &line)
{
    resbuf rb{};
    // Two items in fixed order, start and then end; line is set only when both arrived.
    PV_EDGE_NEXT(rb);
    const KtGePoint2d start = edgeRbPoint(rb);
    PV_EDGE_NEXT(rb);
    line.set(start, edgeRbPoint(rb));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::outFields(KtDbDxfFiler *filer, const KtGeCircArc2d &arc)
{
    double start = 0.0;
    double end = 0.0;
    // The angles are restated from the X axis because the arc's own reference direction is not
    // stored. The reader matches this by passing kXAxis.
    PvDbDwgFilerHelper::arcAnglesFromXAxis(arc, start, end);
    (void)filer->writePoint2d(10, arc.center(), kEdgePrecision);
    (void)filer->writeDouble(40, arc.radius(), kEdgePrecision);
    (void)filer->writeDouble(50, start, kEdgePrecision);
    (void)filer->writeDouble(51, end, kEdgePrecision);
    (void)filer->writeInt16(73, arc.isClockWise() ? 0 : 1);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::inFields(KtDbDxfFiler *filer, KtGeCircArc2d &arc)
{
    resbuf rb{};
    PV_EDGE_NEXT(rb);
    const KtGePoint2d center = edgeRbPoint(rb);
    PV_EDGE_NEXT(rb);
    const double radius = ktdbHatchItemReal(rb);
    PV_EDGE_NEXT(rb);
    const double start = ktdbHatchItemReal(rb);
    PV_EDGE_NEXT(rb);
    const double end = ktdbHatchItemReal(rb);
    PV_EDGE_NEXT(rb);
    const bool counterClockwise = ktdbHatchItemInteger(rb, 0) != 0;
    // The item says counterclockwise while the last argument means clockwise, hence the negation.
    arc.set(center, radius, start, end, KtGeVector2d::kXAxis, !counterClockwise);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::outFields(KtDbDxfFiler *filer, const KtGeEllipArc2d &arc)
{
    const double major = arc.majorRadius();
    // Also the ratio used to convert both angles below, so the file holds angles and ratio that
    // fit together.
    const double ratio = major != 0.0 ? arc.minorRadius() / major : 0.0;
    (void)filer->writePoint2d(10, arc.center(), kEdgePrecision);
    // A vector relative to the centre, not an absolute point, although it is written as a point
    // item.
    const KtGeVector2d axis = arc.majorAxis().normal() * major;
    (void)filer->writePoint2d(11, KtGePoint2d(axis.x, axis.y), kEdgePrecision);
    (void)filer->writeDouble(40, ratio, kEdgePrecision);
    (void)filer->writeDouble(50, paramToAngle(arc.startAng(), ratio), kEdgePrecision);
    (void)filer->writeDouble(51, paramToAngle(arc.endAng(), ratio), kEdgePrecision);
    (void)filer->writeInt16(73, arc.isClockWise() ? 0 : 1);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::inFields(KtDbDxfFiler *filer, KtGeEllipArc2d &arc)
{
    resbuf rb{};
    PV_EDGE_NEXT(rb);
    const KtGePoint2d center = edgeRbPoint(rb);
    PV_EDGE_NEXT(rb);
    const KtGePoint2d axisEnd = edgeRbPoint(rb);
    PV_EDGE_NEXT(rb);
    // The ratio has to be known before the angles, because angleToParam needs it to turn them into
    // ellipse parameters.
    const double ratio = ktdbHatchItemReal(rb);
    PV_EDGE_NEXT(rb);
    const double start = angleToParam(ktdbHatchItemReal(rb), ratio);
    PV_EDGE_NEXT(rb);
    const double end = angleToParam(ktdbHatchItemReal(rb), ratio);
    PV_EDGE_NEXT(rb);
    const bool counterClockwise = ktdbHatchItemInteger(rb, 0) != 0;
    edgeSetEllipse(arc, center, KtGeVector2d(axisEnd.x, axisEnd.y), ratio, start, end,
                   counterClockwise);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::outFields(KtDbDxfFiler *filer, const KtGeNurbCurve2d &spline)
{
    int degree = 0;
    bool rational = false;
    bool periodic = false;
    KtGeKnotVector knots;
    KtArray<KtGePoint2d> points;
    KtArray<double> weights;
    // The item order is degree, two flags, two counts, the knots and then the points. A cubic with
    // 8 knots and 4 points that is not rational takes 5 + 8 + 4 = 17 items, plus the fit count in
    // newer versions.
    spline.getDefinitionData(degree, rational, periodic, knots, points, weights);
    (void)filer->writeInt32(94, degree);
    (void)filer->writeInt16(73, rational ? 1 : 0);
    (void)filer->writeInt16(74, periodic ? 1 : 0);
    (void)filer->writeInt32(95, knots.length());
    (void)filer->writeInt32(96, points.length());
    for (int i = 0; i < knots.length(); ++i)
        (void)filer->writeDouble(40, knots[i], kEdgePrecision);
    for (int i = 0; i < points.length(); ++i) {
        (void)filer->writePoint2d(10, points[i], kEdgePrecision);
        if (rational)
            (void)filer->writeDouble(42, i < weights.length() ? weights[i] : 1.0, kEdgePrecision);
    }
    // The version decides whether the fit count appears at all; older forms end after the points.
    if (edgeDxfVersion(filer) >= kEdgeFirstFitDataVersion) {
        KtArray<KtGePoint2d> fit;
        KtGeTol tol;
        bool tangents = false;
        KtGeVector2d startTangent;
        KtGeVector2d endTangent;
        (void)spline.getFitData(fit, tol, tangents, startTangent, endTangent);
        (void)filer->writeInt32(97, fit.length());
        if (!fit.isEmpty()) {
            for (const KtGePoint2d &p : fit)
                (void)filer->writePoint2d(11, p, kEdgePrecision);
            (void)filer->writePoint2d(12, KtGePoint2d(startTangent.x, startTangent.y),
                                      kEdgePrecision);
            (void)filer->writePoint2d(13, KtGePoint2d(endTangent.x, endTangent.y), kEdgePrecision);
        }
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::inFields(KtDbDxfFiler *filer, KtGeNurbCurve2d &spline)
{
    resbuf rb{};
    PV_EDGE_NEXT(rb);
    // Degree and counts are kept in long long so that they can be range-checked before anything is
    // narrowed to int. A real item that cannot be converted arrives as -1 and is refused with the
    // negative values.
    const long long degree = ktdbHatchItemInteger(rb, 0);
    PV_EDGE_NEXT(rb);
    const bool rational = ktdbHatchItemInteger(rb, 0) != 0;
    PV_EDGE_NEXT(rb);
    const bool periodic = ktdbHatchItemInteger(rb, 0) != 0;
    PV_EDGE_NEXT(rb);
    const long long knotCount = ktdbHatchItemInteger(rb, 0);
    PV_EDGE_NEXT(rb);
    const long long pointCount = ktdbHatchItemInteger(rb, 0);
    // The counts only size what follows; items that are not there end the record first.
    if (degree < 0 || degree > std::numeric_limits<int>::max() || knotCount < 0 || pointCount < 0
        || knotCount > std::numeric_limits<int>::max()
        || pointCount > std::numeric_limits<int>::max())
        return Tavo::eInvalidDxfCode;
    // Starts empty and grows as items arrive, so a count far beyond the real data reserves no
    // memory in advance.
    KtArray<double> knots(0, 8);
    for (long long i = 0; i < knotCount; ++i) {
        PV_EDGE_NEXT(rb);
        knots.append(ktdbHatchItemReal(rb));
    }
    KtArray<KtGePoint2d> points(0, 8);
    KtArray<double> weights(0, 8);
    for (long long i = 0; i < pointCount; ++i) {
        PV_EDGE_NEXT(rb);
        points.append(edgeRbPoint(rb));
        // A weight item is expected right after each point only when the rational flag was set,
        // mirroring the writer.
        if (rational) {
            PV_EDGE_NEXT(rb);
            weights.append(ktdbHatchItemReal(rb));
        }
    }
    if (edgeDxfVersion(filer) >= kEdgeFirstFitDataVersion) {
        PV_EDGE_NEXT(rb);
        const long long fitCount = ktdbHatchItemInteger(rb, 0);
        if (fitCount < 0)
            return Tavo::eInvalidDxfCode;
        // The macro is the whole loop body: each pass reads one fit point and discards it. Three
        // fit points mean 3 + 2 = 5 items skipped, the last two being the tangents.
        for (long long i = 0; i < fitCount; ++i)
            PV_EDGE_NEXT(rb);
        if (fitCount != 0) {
            PV_EDGE_NEXT(rb);
            PV_EDGE_NEXT(rb);
        }
    }
    // The cast is in range because the degree was checked above, and spline stays unchanged on
    // each earlier return.
    edgeSetSpline(spline, static_cast<int>(degree), rational, periodic, knots, points, weights);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::outFields(KtDbDxfFiler *filer,
                                              const KtGePolyline2dWithBulge &poly)
{
    // The bulge flag comes before the closed flag, as in the DWG form, and the reader depends on
    // that order.
    const bool bulges = poly.hasBulges();
    (void)filer->writeInt16(72, bulges ? 1 : 0);
    (void)filer->writeInt16(73, poly.mClosed ? 1 : 0);
    (void)filer->writeInt32(93, poly.mVertices.length());
    for (int i = 0; i < poly.mVertices.length(); ++i) {
        (void)filer->writePoint2d(10, poly.mVertices[i], kEdgePrecision);
        if (bulges)
            (void)filer->writeDouble(42, i < poly.mBulges.length() ? poly.mBulges[i] : 0.0,
                                     kEdgePrecision);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbGeEdgesDxfIO::inFields(KtDbDxfFiler *filer, KtGePolyline2dWithBulge &poly)
{
    resbuf rb{};
    PV_EDGE_NEXT(rb);
    // Only the value 1 announces bulges, whereas the closed flag accepts any nonzero value.
    const bool bulges = ktdbHatchItemInteger(rb, 0) == 1;
    PV_EDGE_NEXT(rb);
    const bool closed = ktdbHatchItemInteger(rb, 0) != 0;
    PV_EDGE_NEXT(rb);
    const long long count = ktdbHatchItemInteger(rb, 0);
    if (count < 0 || count > std::numeric_limits<int>::max())
        return Tavo::eInvalidDxfCode;
    poly.mClosed = closed;
    poly.mVertices.setLogicalLength(0);
    if (bulges)
        poly.mBulges.setLogicalLength(0);
    for (long long i = 0; i < count; ++i) {
        // Running out of items here returns an error with poly holding the vertices read so far.
        PV_EDGE_NEXT(rb);
        poly.mVertices.append(edgeRbPoint(rb));
        if (bulges) {
            PV_EDGE_NEXT(rb);
            poly.mBulges.append(ktdbHatchItemReal(rb));
        }
    }
    // Same order as in the DWG reader: drop the repeated vertex first, then bring the lengths up
    // to date.
    edgeDropClosingVertex(poly, bulges);
    poly.updateLengths();
    return Tavo::eOk;
}

#undef PV_EDGE_NEXT

// The group code decides which member of the value union is valid, so only that member is read. A
// point item gives its x, and an item that is not numeric gives 0.0.
double ktdbHatchItemReal(const resbuf &rb)
{
    switch (ktdbGroupCodeToType(static_cast<short>(rb.restype))) {
    case KtDb::kDataReal:
        return rb.resval.rreal;
    case KtDb::kData3Real:
        return rb.resval.rpoint[0];
    case KtDb::kDataInt32:
        return rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return rb.resval.rint;
    case KtDb::kDataInt64:
        // Integers beyond 2 to the power 53 may be rounded, since a double cannot hold all of
        // them.
        return static_cast<double>(rb.resval.rint64);
    default:
        return 0.0;
    }
}

// Integer counterpart of ktdbHatchItemReal. The caller chooses the result for items that are not
// single numbers; a point item counts among those here.
long long ktdbHatchItemInteger(const resbuf &rb, long long otherwise)
{
    switch (ktdbGroupCodeToType(static_cast<short>(rb.restype))) {
    case KtDb::kDataInt32:
        return rb.resval.rlong;
    case KtDb::kDataInt16:
    case KtDb::kDataInt8:
        return rb.resval.rint;
    case KtDb::kDataInt64:
        return rb.resval.rint64;
    case KtDb::kDataReal: {
        const double v = rb.resval.rreal;
        // A real is cut toward zero, so 3.9 gives 3. The limit of 1e18 lies below the largest long
        // long, about 9.22e18, which keeps the cast defined; infinities, NaN and larger values
        // give -1, not the caller's fallback.
        return std::isfinite(v) && std::fabs(v) < 1e18 ? static_cast<long long>(v) : -1;
    }
    default:
        return otherwise;
    }
}
