// Outlines and joints of wide polyline segments, the prism face list and the flushing of thin
// segments.

#include "PvGiPlineHelper.h"

#include "KtDb2dVertex.h"
#include "KtGeCircArc2d.h"
#include "KtGeLine2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint2d.h"
#include "KtGePolyline3d.h"
#include "KtGeVector2d.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiPolyline.h"
#include "PvGiPolylineAction.h"

#include <algorithm>
#include <cmath>

namespace PVGI_PLINE_HELPER {

namespace {

// Wide line segments become four-corner outlines, and where two segments meet the code tries to
// replace square ends with corners shared by both. The joint functions come in pairs, by segment
// index and by vertex, which fetch geometry and widths and then pass them to the same internal
// routines. A joint result of false means that no shared corners were found, and a line that has
// width still gets its square outline. Arcs are widened separately, by pushing each sample out and
// in along its radius. The remaining functions list the faces of a prism and draw buffered thin
// points, emptying the buffer once they are drawn.
constexpr double kZero = 1e-10;
// A constant-width turn sharper than this (between the first direction and the reversed
// second one) keeps square ends.
constexpr double kSharpestMitre = 0.50536052;
// In radians, measured from a half turn: below this the edges of the two lines are so nearly
// parallel that their crossing point is unreliable.
constexpr double kStraightOn = 0.001;
// Joint points farther apart than this many widths are not used.
constexpr double kArcJointSpread = 4.0;
// Applies only to polylines without a constant width; the others are limited by the angle above.
constexpr double kLineJointSpread = 2.0;

// The absolute tolerance serves widths, diameters and spans alike, so a width of 1e-10 or less
// counts as no width.
bool isZero(double value)
{
    return std::fabs(value) <= kZero;
}

KtGePoint2d flat(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

KtGePoint3d lifted(const KtGePoint2d &p, double elevation)
{
    return KtGePoint3d(p.x, p.y, elevation);
}

/// The widths of one joint: a line's (or arc's) start and end widths.
struct Widths
{
    double start = 0.0;
    double end = 0.0;
};

/// The polyline's constant width at both ends when it has one, else the segment's own widths.
Widths widthsAt(const PvGiPolyline &polyline, std::uint32_t index)
{
    // A constant width overrides what the segment stores; one within tolerance of zero counts as
    // absent, so the segment's own widths are read instead.
    const double cw = polyline.getConstantWidth();
    Widths w{cw, cw};
    if (isZero(cw)) {
        w = Widths{};
        polyline.getWidthsAt(index, w.start, w.end);
    }
    return w;
}

/// The polyline's constant width at both ends when it has one, else the vertex's widths.
Widths widthsAt(const PvGiPolyline &polyline, const KtDb2dVertex *vertex)
{
    const double cw = polyline.getConstantWidth();
    Widths w{cw, cw};
    if (isZero(cw)) {
        w = Widths{};
        // A null vertex leaves both widths at zero, which the joint routines treat as a segment
        // without width.
        if (vertex) {
            w.start = vertex->startWidth();
            w.end = vertex->endWidth();
        }
    }
    return w;
}

bool isTapered(Widths w)
{
    return std::fabs(w.start - w.end) > kZero;
}

/// The scratch outline of the second segment of a joint, kept for the life of the process.
KtArray<KtGePoint3d> &scratchOutline()
{
    static KtArray<KtGePoint3d> outline(8, 8);
    return outline;
}

/// Where the radius line through centre and onArc meets the right edge [0]-[3] (right) and the
/// left edge [1]-[2] (left) of outline; false when an edge is parallel to it, or when neither
/// meeting lies on its edge.
bool radialCut(const KtArray<KtGePoint3d> &outline, const KtGePoint2d &center,
               const KtGePoint2d &onArc, KtGePoint2d &right, KtGePoint2d &left)
{
    // A centre equal to the arc point gives the radius no direction, and fewer than four corners
    // means that the segment had no width to outline.
    if (outline.length() < 4 || center.isEqualTo(onArc))
        return false;
    const KtGeLine2d radius(center, onArc);
    const KtGeLine2d rightEdge(flat(outline[0]), flat(outline[3]));
    const KtGeLine2d leftEdge(flat(outline[1]), flat(outline[2]));
    if (flat(outline[0]).isEqualTo(flat(outline[3]))
        || flat(outline[1]).isEqualTo(flat(outline[2])))
        return false;
    if (!rightEdge.intersectWith(radius, right) || !leftEdge.intersectWith(radius, left))
        return false;
    // One hit is enough because a slanted radius shortens one edge and lengthens the other. With a
    // line from (0,0) to (10,0) of width 2 and an arc centred at (13,4) starting at (10,0), right
    // is (9.25,-1), on its edge, while left is (10.75,1), past the end of its edge.
    return isPointOnSegment(outline[0], outline[3], right)
           || isPointOnSegment(outline[1], outline[2], left);
}

bool lineWithArc(const KtGeLineSeg2d &line, Widths lineWidths, const KtGeCircArc2d &arc,
                 double arcStartWidth, double elevation, KtArray<KtGePoint3d> &points)
{
    // The square outline is written before any test, so a false result still leaves the caller a
    // usable outline when the line has width.
    getPlineSegmentPoints(line, lineWidths.start, lineWidths.end, elevation, points);
    if (isZero(lineWidths.end) || isZero(arcStartWidth))
        return false;
    KtGePoint2d right;
    KtGePoint2d left;
    if (!radialCut(points, arc.center(), arc.startPoint(), right, left))
        return false;
    // A radius almost parallel to the line would cut the edges far apart and produce a long spike.
    // For an arc start width of 2 the cut must stay shorter than 8.
    if (right.distanceTo(left) >= kArcJointSpread * arcStartWidth)
        return false;
    // Only the end corners move; the start corners 0 and 1 belong to the joint with the preceding
    // segment.
    points[2] = lifted(left, elevation);
    points[3] = lifted(right, elevation);
    return true;
}

bool lineWithLine(const KtGeLineSeg2d &a, Widths aw, const KtGeLineSeg2d &b, Widths bw,
                  bool constantWidth, double elevation, KtArray<KtGePoint3d> &points,
                  bool countPoints)
{
    KtArray<KtGePoint3d> &other = scratchOutline();
    // A second segment without width writes nothing, so without this reset the outline of an
    // earlier joint would be taken for its own.
    other.setLogicalLength(0);
    getPlineSegmentPoints(a, aw.start, aw.end, elevation, points);
    getPlineSegmentPoints(b, bw.start, bw.end, elevation, other);
    if (countPoints && (points.length() < 4 || other.length() < 4))
        return false;
    if (!(aw.start > 0.0 || aw.end > 0.0) || isZero(bw.start))
        return false;
    if (points.length() < 4 || other.length() < 4)
        return false;
    const KtGeVector2d da = a.endPoint() - a.startPoint();
    const KtGeVector2d db = b.endPoint() - b.startPoint();
    // This is the interior angle at the vertex: pi when the second line runs straight on, pi/2 for
    // a right-angled turn and near 0 when it doubles back.
    const double h = da.angleTo(-db);
    // With equal widths w the mitre corner lies (w/2)/sin(h/2) from the vertex, which at this
    // limit is about 2w and grows without bound as h falls to zero.
    if (constantWidth && h <= kSharpestMitre)
        return false;
    if (std::fabs(h - M_PI) <= kStraightOn)
        return false;
    const KtGeLine2d rightA(flat(points[0]), flat(points[3]));
    const KtGeLine2d leftA(flat(points[1]), flat(points[2]));
    const KtGeLine2d rightB(flat(other[0]), flat(other[3]));
    const KtGeLine2d leftB(flat(other[1]), flat(other[2]));
    KtGePoint2d i1;
    KtGePoint2d i2;
    // Right edges meet right edges and left meet left. For width 2, a line ending at (10,0) along
    // x and a next line going up from there give i1 = (11,-1) and i2 = (9,1).
    if (!rightA.intersectWith(rightB, i1) || !leftA.intersectWith(leftB, i2))
        return false;
    if (!constantWidth) {
        const KtGePoint2d vertex = a.endPoint();
        const double spread = std::max(i1.distanceTo(vertex), i2.distanceTo(vertex));
        const double width = std::max(aw.end, bw.start);
        // With differing widths the angle alone does not bound the corner, so its distance is
        // measured. Widths 2 and 3 at the vertex allow less than 6. The negated comparison also
        // rejects a ratio that is not a number.
        if (!(spread / width < kLineJointSpread))
            return false;
    }
    points[2] = lifted(i2, elevation);
    points[3] = lifted(i1, elevation);
    return true;
}

bool arcWithLine(const KtGeCircArc2d &arc, double arcEndWidth, const KtGeLineSeg2d &line,
                 Widths lineWidths, double elevation, KtGePoint3d &right, KtGePoint3d &left)
{
    if (isZero(lineWidths.start))
        return false;
    KtArray<KtGePoint3d> &outline = scratchOutline();
    outline.setLogicalLength(0);
    getPlineSegmentPoints(line, lineWidths.start, lineWidths.end, elevation, outline);
    KtGePoint2d i1;
    KtGePoint2d i2;
    if (!radialCut(outline, arc.center(), arc.endPoint(), i1, i2))
        return false;
    // An arc end width of zero makes the limit zero, so the joint is refused here without a
    // separate test. On refusal right and left stay untouched.
    if (i1.distanceTo(i2) >= kArcJointSpread * arcEndWidth)
        return false;
    right = lifted(i1, elevation);
    left = lifted(i2, elevation);
    return true;
}

/// The joint of an arc and a line when neither tapers; a tapering one keeps square ends.
bool evenArcWithLine(const KtGeCircArc2d &arc, Widths arcWidths, const KtGeLineSeg2d &line,
                     Widths lineWidths, double elevation, KtGePoint3d &right, KtGePoint3d &left)
{
    if (isTapered(lineWidths) || isTapered(arcWidths))
        return false;
    return arcWithLine(arc, arcWidths.end, line, lineWidths, elevation, right, left);
}

} // namespace

PvGiWidthEvaluator::~PvGiWidthEvaluator() = default;

// The ratios scale a radius vector to half a width. With radius 10, widths 2 to 4 and 5 samples,
// the start ratio is 2/20 = 0.1 and the step 2/80 = 0.025, so sample 4 gets 0.2 * 10 = 2, half the
// end width. The sample count is read here once, so the samples must be complete before
// construction.
PvGiArcWidthEval::PvGiArcWidthEval(double startWidth, double endWidth, double radius,
                                   const KtArray<KtGePoint3d> &samples, const KtGePoint3d &center)
    : m_startRatio(1.0), m_ratioStep(1.0), m_samples(samples), m_center(center)
{
    const double diameter = 2.0 * radius;
    const double span = diameter * (samples.length() - 1);
    if (!isZero(diameter))
        m_startRatio = startWidth / diameter;
    // With a single sample the span is zero and the step keeps its default, which has no effect
    // because index 0 multiplies it by zero.
    if (!isZero(span))
        m_ratioStep = (endWidth - startWidth) / span;
}

KtGeVector3d PvGiArcWidthEval::halfWidthAt(int index) const
{
    // An index outside the samples yields no offset, so both edges fall on the sample itself.
    if (index < 0 || index >= m_samples.length())
        return KtGeVector3d(0.0, 0.0, 0.0);
    return (m_samples[index] - m_center) * (m_startRatio + index * m_ratioStep);
}

// Corners run start right, start left, end left, end right as seen along the segment, an order the
// joint routines rely on. From (0,0) to (10,0) with widths 2 and 4 they are (0,-1), (0,1), (10,2),
// (10,-2). When neither width is positive, points is left as it was.
void getPlineSegmentPoints(const KtGeLineSeg2d &segment, double startWidth, double endWidth,
                           double elevation, KtArray<KtGePoint3d> &points)
{
    if (!(startWidth > 0.0 || endWidth > 0.0))
        return;
    points.setLogicalLength(4);
    const KtGePoint2d s = segment.startPoint();
    const KtGePoint2d e = segment.endPoint();
    const double angle = KtGeVector2d(-(e.y - s.y), e.x - s.x).angle();
    const KtGeVector2d n(std::cos(angle), std::sin(angle));
    points[0] = lifted(s - n * (startWidth / 2.0), elevation);
    points[1] = lifted(s + n * (startWidth / 2.0), elevation);
    points[2] = lifted(e + n * (endWidth / 2.0), elevation);
    points[3] = lifted(e - n * (endWidth / 2.0), elevation);
}

// Expects q to lie already on the line through a and b, and therefore compares one coordinate
// only: x, or y when the segment is vertical within tolerance. The end points count as inside.
bool isPointOnSegment(const KtGePoint3d &a, const KtGePoint3d &b, const KtGePoint2d &q)
{
    if (std::fabs(a.x - b.x) > kZero)
        return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x);
    return std::min(a.y, b.y) <= q.y && q.y <= std::max(a.y, b.y);
}

bool jointLineWithArc(const PvGiPolyline &polyline, std::uint32_t lineIndex, std::uint32_t arcIndex,
                      KtArray<KtGePoint3d> &points)
{
    KtGeLineSeg2d line;
    KtGeCircArc2d arc;
    polyline.getLineSegAt(lineIndex, line);
    polyline.getArcSegAt(arcIndex, arc);
    // The line's start and end widths shape its outline, while of the arc only the width at the
    // shared vertex matters.
    return lineWithArc(line, widthsAt(polyline, lineIndex), arc, widthsAt(polyline, arcIndex).start,
                       polyline.elevation(), points);
}

bool jointLineWithLine(const PvGiPolyline &polyline, std::uint32_t index, std::uint32_t nextIndex,
                       KtArray<KtGePoint3d> &points)
{
    KtGeLineSeg2d a;
    KtGeLineSeg2d b;
    polyline.getLineSegAt(index, a);
    polyline.getLineSegAt(nextIndex, b);
    return lineWithLine(a, widthsAt(polyline, index), b, widthsAt(polyline, nextIndex),
                        !isZero(polyline.getConstantWidth()), polyline.elevation(), points, true);
}

// Unlike the joints that start with a line, this one fills no outline: it hands back the two
// corners where the arc's end meets the line, and only on success.
bool jointArcWithLine(const PvGiPolyline &polyline, const KtGeCircArc2d &arc,
                      std::uint32_t arcIndex, std::uint32_t lineIndex, KtGePoint3d &right,
                      KtGePoint3d &left)
{
    KtGeLineSeg2d line;
    polyline.getLineSegAt(lineIndex, line);
    return evenArcWithLine(arc, widthsAt(polyline, arcIndex), line, widthsAt(polyline, lineIndex),
                           polyline.elevation(), right, left);
}

bool jointLineWithArc(const PvGiPolyline &polyline, const KtDb2dVertex *lineStart,
                      const KtDb2dVertex *lineEnd, const KtDb2dVertex *arcStart,
                      const KtDb2dVertex *arcEnd, const KtDb2dPolyline *polyline2d,
                      KtArray<KtGePoint3d> &points)
{
    KtGeLineSeg2d line;
    KtGeCircArc2d arc;
    GetLineSeg(lineStart, lineEnd, polyline2d, line);
    GetArcSeg(arcStart, arcEnd, polyline2d, arc);
    return lineWithArc(line, widthsAt(polyline, lineStart), arc, widthsAt(polyline, arcStart).start,
                       polyline.elevation(), points);
}

bool jointLineWithLine(const PvGiPolyline &polyline, const KtDb2dVertex *start,
                       const KtDb2dVertex *end, const KtDb2dVertex *nextStart,
                       const KtDb2dVertex *nextEnd, const KtDb2dPolyline *polyline2d,
                       KtArray<KtGePoint3d> &points)
{
    KtGeLineSeg2d a;
    KtGeLineSeg2d b;
    GetLineSeg(start, end, polyline2d, a);
    GetLineSeg(nextStart, nextEnd, polyline2d, b);
    // A segment's widths are read from the vertex it starts at, so the end vertices serve for
    // geometry alone.
    return lineWithLine(a, widthsAt(polyline, start), b, widthsAt(polyline, nextStart),
                        !isZero(polyline.getConstantWidth()), polyline.elevation(), points, false);
}

bool jointArcWithLine(const PvGiPolyline &polyline, const KtGeCircArc2d &arc,
                      const KtDb2dVertex *arcStart, const KtDb2dVertex *lineStart,
                      const KtDb2dVertex *lineEnd, const KtDb2dPolyline *polyline2d,
                      KtGePoint3d &right, KtGePoint3d &left)
{
    KtGeLineSeg2d line;
    GetLineSeg(lineStart, lineEnd, polyline2d, line);
    return evenArcWithLine(arc, widthsAt(polyline, arcStart), line, widthsAt(polyline, lineStart),
                           polyline.elevation(), right, left);
}

// Turns n samples into a closed outline of 2n points, one edge forward and the other backward.
// With n = 3, sample 0 becomes points 0 and 5, and sample 2 becomes the neighbours 2 and 3.
void extendWidth(KtArray<KtGePoint3d> &points, const PvGiWidthEvaluator &width)
{
    const int n = points.length();
    if (n <= 0)
        return;
    // Sample i is read before it is replaced, and the inner edge fills the new half only, so
    // an evaluator reading the same array sees the samples.
    points.setLogicalLength(2 * n);
    for (int i = 0; i < n; ++i) {
        const KtGeVector3d h = width.halfWidthAt(i);
        const KtGePoint3d sample = points[i];
        points[2 * n - 1 - i] = sample - h;
        points[i] = sample + h;
    }
}

// Vertices hold one base in the first half and the other, in matching order, in the second; an odd
// last vertex is ignored. Each face is written as its vertex count followed by its indices. Eight
// vertices give 4,0,1,2,3, then 4,7,6,5,4, then four sides starting with 4,1,0,4,5.
void buildSolid(int vertexCount, KtArray<int> &faces)
{
    faces.setLogicalLength(0);
    const int b = vertexCount / 2;
    if (b < 2)
        return;
    const int n = 2 * b;
    faces.append(b);
    for (int i = 0; i < b; ++i)
        faces.append(i);
    faces.append(b);
    // The second base is listed backwards so that it faces away from the first and each shared
    // edge runs in opposite directions in its two faces.
    for (int i = n - 1; i >= b; --i)
        faces.append(i);
    for (int i = 0; i + 2 <= b; ++i) {
        for (int v : {4, i + 1, i, i + b, i + b + 1})
            faces.append(v);
    }
    // The closing side follows the pattern of the loop with i = b - 1, where i + 1 wraps round to
    // 0; the loop cannot produce it because its indices would run past the base.
    for (int v : {4, 0, b - 1, n - 1, b})
        faces.append(v);
}

void flushThinLineSegs(PvGiWorldDrawImpl *worldDraw, KtArray<KtGePoint3d> &points,
                       const KtGeVector3d *normal, const KtGeVector3d *extrusion, bool oneByOne,
                       std::int64_t marker)
{
    if (!worldDraw || points.isEmpty())
        return;
    const int count = points.length();
    if (oneByOne) {
        // Neighbouring pairs share a point, so three points are drawn as 0-1 and 1-2, and a lone
        // point draws nothing.
        for (int i = 0; i + 1 < count; ++i)
            worldDraw->polylineDraw(2, points.asArrayPtr() + i, normal, extrusion, marker);
    } else if (PvGiPlineDataWithLtype *data = worldDraw->linetypePolylineData()) {
        worldDraw->polylineLtypeDraw(count, points.asArrayPtr(), normal, extrusion, marker);
        // The linetype data belongs to the run just drawn, so it is cleared before another run can
        // pick it up.
        data->clear();
    } else {
        worldDraw->polylineDraw(count, points.asArrayPtr(), normal, extrusion, marker);
    }
    points.setLogicalLength(0);
}

void fushLineSegsLineType(PvGiWorldDrawImpl *worldDraw, KtArray<KtGePoint3d> &points,
                          PvGiLinetypeEngineImpl *engine, const CPlineLineTypeData &data,
                          double width, bool oneByOne)
{
    // Returning here keeps the points in the buffer, so a caller that lacks a linetype record can
    // still draw them another way.
    if (!worldDraw || points.length() < 2 || !data.linetypeRecord)
        return;
    static KtGeLineSeg3d s_segment;
    const int count = points.length();
    if (oneByOne) {
        for (int i = 0; i + 1 < count; ++i) {
            s_segment.set(points[i], points[i + 1]);
            // Without an engine, or when it reports failure, the segment is drawn as a plain line
            // so that it does not vanish.
            if (!engine
                || !engine->tessellate(s_segment, data.normal, width, worldDraw,
                                       data.linetypeRecord, data.linetypeScale))
                worldDraw->polylineDraw(2, points.asArrayPtr() + i, data.normal, nullptr, -1);
        }
    } else {
        // The whole run goes to the engine as one curve, whereas the branch above hands over each
        // segment separately.
        const KtGePolyline3d polyline(points);
        if (!engine
            || !engine->tessellate(polyline, data.normal, width, worldDraw, data.linetypeRecord,
                                   data.linetypeScale))
            worldDraw->polylineDraw(count, points.asArrayPtr(), data.normal, nullptr, -1);
    }
    points.setLogicalLength(0);
}

} // namespace PVGI_PLINE_HELPER
