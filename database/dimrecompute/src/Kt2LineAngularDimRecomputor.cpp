// The recomputor of two-line angular dimensions.

#include "Kt2LineAngularDimRecomputor.h"

#include "KtDb2LineAngularDimension.h"
#include "KtDb2LineAngularDimensionImp.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <cmath>
#include <utility>

#include "Ac3PointAngularRecomputorEngine.h"

KTRX_DEFINE_CLASS(Kt2LineAngularDimRecomputor, Kt3PointAngularDimRecomputor,
                  L"Kt2LineAngularDimRecomputor", L"DIMRECOMPUTOR", 0, 0, 0,
                  makeKt2LineAngularDimRecomputor, nullptr, nullptr)

namespace {

constexpr double kLineRecPi = 3.14159265358979323846;
constexpr double kLineRecTwoPi = 6.28318530717958647692;
constexpr double kLineRecHalfPi = 1.57079632679489661923;
constexpr double kLineRecParallelTol = 1e-10;
// A point picked on a line counts as on the drawn segment within this distance.
constexpr double kLineRecOnSegmentTol = 1e-6;

double lineRecCcw(const KtGeVector3d &a, const KtGeVector3d &b)
{
    double angle = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    // atan2 returns values from -pi to pi; the shift makes the result a counter-clockwise angle
    // from 0 up to, but not including, 2 pi.
    if (angle < 0.0)
        angle += kLineRecTwoPi;
    if (angle >= kLineRecTwoPi)
        angle -= kLineRecTwoPi;
    return angle;
}

// Both borders count as inside. The two cross product signs describe a wedge only while it is
// narrower than half a turn and runs counter-clockwise from the first vector to the second.
bool lineRecInWedge(const KtGeVector3d &from, const KtGeVector3d &to, const KtGeVector3d &a)
{
    return from.x * a.y - from.y * a.x >= 0.0 && a.x * to.y - a.y * to.x >= 0.0;
}

// Works on a copy and drops the elevation, so that all later geometry is two-dimensional.
KtGePoint3d lineRecPlanar(const KtGePoint3d &point, const KtGeMatrix3d &toPlane)
{
    KtGePoint3d planar = point;
    planar.transformBy(toPlane);
    planar.z = 0.0;
    return planar;
}

KtGeVector3d lineRecUnit(const KtGeVector3d &v)
{
    const double length = v.length();
    return length > 0.0 ? v / length : v;
}

// The origin of the extension line reaching the arc end on the line start-end: the arc end
// itself when it lies on the drawn segment (then no line is drawn), else the nearer segment
// end or the vertex when that is nearer still. first is the end tested for direction and the
// end taken when the distances tie.
bool lineRecOrigin(KtGePoint3d &origin, const KtGePoint3d &arcEnd, const KtGePoint3d &vertex,
                   const KtGePoint3d &first, const KtGePoint3d &second)
{
    // The detour over the arc end is 0 only on the segment. For ends at 0 and 10, an arc end at 4
    // gives 4 + 6 - 10 = 0, while one at 13 gives 13 + 3 - 10 = 6.
    const double onSegment =
            first.distanceTo(arcEnd) + second.distanceTo(arcEnd) - first.distanceTo(second);
    if (std::fabs(onSegment) < kLineRecOnSegmentTol) {
        // Even without a line to draw, the origin is set to a segment end on the arc end's side of
        // the vertex, because calcDimPoints takes the direction of the line from it.
        origin = (arcEnd - vertex).dotProduct(first - vertex) > 0.0 ? first : second;
        return false;
    }
    origin = arcEnd.distanceTo(second) > arcEnd.distanceTo(first) ? first : second;
    // For a segment from 5 to 10, the vertex at 0 and an arc end at 2, the nearer end is 3 away
    // and the vertex 2, so the line starts at the vertex. A tie also goes to the vertex.
    if (vertex.distanceTo(arcEnd) <= origin.distanceTo(arcEnd))
        origin = vertex;
    return true;
}

} // namespace

KtRxObject *makeKt2LineAngularDimRecomputor()
{
    return new Kt2LineAngularDimRecomputor;
}

Kt2LineAngularDimRecomputor::Kt2LineAngularDimRecomputor() = default;

Kt2LineAngularDimRecomputor::Kt2LineAngularDimRecomputor(KtDbDimensionImp *dimension)
    : Kt3PointAngularDimRecomputor(dimension)
{}

Kt2LineAngularDimRecomputor::~Kt2LineAngularDimRecomputor() = default;

void Kt2LineAngularDimRecomputor::getDimParams(const KtDbDimension *dimension)
{
    KtDimRecomputor::getDimParams(dimension);
    const KtDb2LineAngularDimension *angular = KtDb2LineAngularDimension::cast(dimension);
    if (angular == nullptr)
        return;
    mLineArcPoint = angular->arcPoint();
    // The members hold two lines here: mXLine1Point and mXLine2Point are the start and end of the
    // first, mCenterPoint and mDefPoint those of the second. The vertex is not stored but computed
    // from them.
    mXLine1Point = angular->xLine1Start();
    mXLine2Point = angular->xLine1End();
    mCenterPoint = angular->xLine2Start();
    mDefPoint = angular->xLine2End();
    mLineExtArcOn = angular->extArcOn();
}

void Kt2LineAngularDimRecomputor::setDimParams(KtDbDimension *dimension) const
{
    KtDimRecomputor::setDimParams(dimension);
    if (KtDb2LineAngularDimension::cast(dimension) == nullptr)
        return;
    // Only the arc point is written back, since buildDimension may move it to follow the text; the
    // four line points are input and stay as they were.
    if (KtDb2LineAngularDimensionImp *imp = KtDb2LineAngularDimensionImp::of(dimension))
        (void)imp->setLineArcPoint(mLineArcPoint);
}

void Kt2LineAngularDimRecomputor::updateMeasurement(KtDbDimStyleTableRecord *style)
{
    (void)style;
    KtGePoint3d center;
    KtGeVector3d vector1;
    KtGeVector3d vector2;
    double radius = 0.0;
    std::int32_t quadrant = 0;
    calculateBoundVecsRad(center, vector1, vector2, radius, quadrant);
    // angleTo gives the unsigned angle between the vectors, so their order, and with it the
    // quadrant count, does not matter here.
    mMeasurement = vector1.angleTo(vector2);
}

// Finds the vertex, the radius through the arc point and the two directions bounding the wedge
// that holds it. An odd quadrant tells the caller that vector1 has ended up along the first line
// instead of the second.
void Kt2LineAngularDimRecomputor::calculateBoundVecsRad(KtGePoint3d &center, KtGeVector3d &vector1,
                                                        KtGeVector3d &vector2, double &radius,
                                                        std::int32_t &quadrant) const
{
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGePoint3d s1 = lineRecPlanar(mXLine1Point, toPlane);
    const KtGePoint3d e1 = lineRecPlanar(mXLine2Point, toPlane);
    const KtGePoint3d s2 = lineRecPlanar(mCenterPoint, toPlane);
    const KtGePoint3d e2 = lineRecPlanar(mDefPoint, toPlane);
    const KtGePoint3d arc = lineRecPlanar(mLineArcPoint, toPlane);

    // vector1 runs along the second line and vector2 along the first. The quadrant count below is
    // relative to this pairing.
    vector1 = s2 - e2;
    vector2 = e1 - s1;
    vector1.z = 0.0;
    vector2.z = 0.0;

    // The vertex: where the two lines cross; for parallel lines the point they share, if any.
    const double cross = vector1.x * vector2.y - vector1.y * vector2.x;
    if (std::fabs(cross) > kLineRecParallelTol) {
        // Solves e2 + t * vector1 for the point on the first line. With e2 (4,0), s2 (2,0), s1
        // (0,1) and e1 (0,3), the cross product is -4 and t is -8 / -4 = 2, which puts the vertex
        // at (0,0).
        const double t = ((s1.x - e2.x) * vector2.y - (s1.y - e2.y) * vector2.x) / cross;
        center = e2 + t * vector1;
        center.z = 0.0;
    } else if (e2.isEqualTo(e1) || s2.isEqualTo(e1)) {
        center = e1;
    } else {
        center = s1;
    }
    radius = center.distanceTo(arc);

    // Bring the pair to bound an angle of at most a quarter turn.
    quadrant = 0;
    // An angle of 250 degrees becomes 110 by this exchange, then 70 by the step below. Each of the
    // two hands vector1 to the other line, hence the count.
    if (lineRecCcw(vector1, vector2) > kLineRecPi) {
        std::swap(vector1, vector2);
        ++quadrant;
    }
    if (lineRecCcw(vector1, vector2) > kLineRecHalfPi) {
        const KtGeVector3d next = -vector1;
        vector1 = vector2;
        vector2 = next;
        ++quadrant;
    }

    // The wedge holding the arc point: this one, the opposite one, a neighbour, the last one.
    const KtGeVector3d a = arc - center;
    if (lineRecInWedge(vector1, vector2, a))
        return;
    // Negating both vectors reaches the opposite wedge without changing which line each belongs
    // to, so quadrant is not raised.
    vector1 = -vector1;
    vector2 = -vector2;
    if (lineRecInWedge(vector1, vector2, a))
        return;
    // From a first wedge of 0 to 60 degrees, the opposite one is 180 to 240, this neighbour 240 to
    // 360 and the last 60 to 180. The last needs no test because the other three are ruled out.
    const KtGeVector3d next = -vector1;
    vector1 = vector2;
    vector2 = next;
    ++quadrant;
    if (lineRecInWedge(vector1, vector2, a))
        return;
    vector1 = -vector1;
    vector2 = -vector2;
}

void Kt2LineAngularDimRecomputor::buildDimension(KtArray<KtDbEntity *> &entities,
                                                 KtDbDimStyleTableRecord *style)
{
    if (style == nullptr)
        return;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(mNormal);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(mNormal);
    const KtGePoint3d s1 = lineRecPlanar(mXLine1Point, toPlane);
    const KtGePoint3d e1 = lineRecPlanar(mXLine2Point, toPlane);
    const KtGePoint3d s2 = lineRecPlanar(mCenterPoint, toPlane);
    const KtGePoint3d e2 = lineRecPlanar(mDefPoint, toPlane);
    const KtGePoint3d arc = lineRecPlanar(mLineArcPoint, toPlane);
    // The text position is used without a transform, as it is already in plane coordinates, unlike
    // the line points and the arc point.
    const KtGePoint3d textPosition(mTextPosition.x, mTextPosition.y, 0.0);

    Ac2LineAngularRecomputorEngine engine;

    KtGePoint3d vertex;
    KtGeVector3d vector1;
    KtGeVector3d vector2;
    double radius = 0.0;
    std::int32_t quadrant = 0;
    calculateBoundVecsRad(vertex, vector1, vector2, radius, quadrant);
    if (vector1.isZeroLength() || vector2.isZeroLength()) {
        // A line without length bounds no angle: only the points are kept.
        const KtGePoint3d points[5] = {arc, s2, s1, e1, e2};
        appendDefPoints(entities, points, 5);
        return;
    }

    const short tmove = getDimtmove(style);
    // With DIMTMOVE 0 the dimension line moves with a text placed by the user, so the arc takes
    // its radius from the text instead of the arc point.
    const bool followText = mUserTextPosition && tmove == 0;
    if (followText)
        radius = vertex.distanceTo(textPosition);
    // Undoes an odd number of exchanges, so that vector1 lies along the second line again; the
    // origins below are looked up on that assumption.
    if ((quadrant & 1) != 0)
        std::swap(vector1, vector2);

    const KtGeVector3d unit1 = lineRecUnit(vector1);
    const KtGeVector3d unit2 = lineRecUnit(vector2);
    engine.mStartAngle = lineRecCcw(KtGeVector3d::kXAxis, vector1);
    engine.mEndAngle = lineRecCcw(KtGeVector3d::kXAxis, vector2);
    engine.mDimLineStart = vertex + radius * unit1;
    engine.mDimLineEnd = vertex + radius * unit2;
    engine.mRadius = radius;
    engine.mXLine1Radius = radius;
    engine.mCenter = vertex;
    engine.mArcPoint = arc;

    // The first arc end lies on the second line, the other on the first line.
    engine.mDrawExtLine1 = lineRecOrigin(engine.mDefPoint1, engine.mDimLineStart, vertex, e2, s2);
    engine.mDrawExtLine2 = lineRecOrigin(engine.mDefPoint2, engine.mDimLineEnd, vertex, s1, e1);

    KtDbMText *text = nullptr;
    KtDbMText *label = nullptr;
    KtDbMText *rate = nullptr;
    buildAngularText(engine, style, text, label, rate);

    if (!followText) {
        // calcDimPoints sets the arc centre that calcDistanceforDimJust measures from, so the
        // order matters.
        engine.calcDimPoints();
        engine.calcDistanceforDimJust(s1, e1);
    } else {
        engine.mTextPosition = textPosition;
        engine.calcDimArcPoint();
        // The moved arc point is kept in world coordinates, with the elevation of the text, so
        // that setDimParams can store it in the dimension.
        mLineArcPoint = KtGePoint3d(engine.mArcPoint.x, engine.mArcPoint.y, mTextPosition.z)
                                .transformBy(toWorld);
    }

    buildAngularPieces(engine, entities, style, text, label, rate, mLineExtArcOn);

    // The arc point is read back from the engine because following the text can move it. The order
    // of the points matches that of the zero-length case above.
    const KtGePoint3d points[5] = {engine.mArcPoint, s2, s1, e1, e2};
    appendDefPoints(entities, points, 5);
}

void Kt2LineAngularDimRecomputor::buildAngularExtLines(KtAngularRecomputorEngine &engine,
                                                       KtArray<KtDbEntity *> &entities,
                                                       KtDbDimStyleTableRecord *style)
{
    // Only this kind's build hands its engine to the shared sequence.
    auto &lines = static_cast<Ac2LineAngularRecomputorEngine &>(engine);
    // After an exchange the engine's first origin and arc end belong to what was the second
    // extension line. Crossing the calls over keeps each line with its own builder, and the draw
    // flags need no crossing because they were exchanged along with the points.
    if (lines.mExtLinesSwapped) {
        if (lines.mDrawExtLine1)
            buildExtLine2(lines.mDefPoint1, lines.mDimLineStart, entities, style, 0.0);
        if (lines.mDrawExtLine2)
            buildExtLine1(lines.mDefPoint2, lines.mDimLineEnd, entities, style, 0.0);
    } else {
        if (lines.mDrawExtLine1)
            buildExtLine1(lines.mDefPoint1, lines.mDimLineStart, entities, style, 0.0);
        if (lines.mDrawExtLine2)
            buildExtLine2(lines.mDefPoint2, lines.mDimLineEnd, entities, style, 0.0);
    }
}
