/*
 * Implements the polyline as a curve whose parameter is the distance walked along its straight
 * segments. The shared state is the vertex array, a table of segment lengths and the interval from
 * 0 to their total; updateLengths derives the last two from the first. Evaluation, sampling and
 * exploding walk the table from the start, adding up lengths until the parameter falls within a
 * segment. Intersection works on the exploded line pieces, and area on a polygon cut out between
 * two parameters.
 */
#include "KtGePolyline3dImp.h"

#include "KtGeBoundBlock3dImp.h"
#include "KtGeErrorCondition.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlanarEntImp.h"
#include "KtGePlaneImp.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {
// Segments shorter than this are treated as a repeated vertex, so no division by their length.
constexpr double kShortSegment = 1e-10;
} // namespace

KtGePolyline3dImp::KtGePolyline3dImp() : m_interval(1e-12), m_vertices(0, 8), m_lengths(0, 8)
{
    KtGeImpEntity3d::setEntityType(*this, KtGe::kEntity3d, KtGe::kPolyline3d);
}

KtGePolyline3dImp::KtGePolyline3dImp(const KtArray<KtGePoint3d> &points) : KtGePolyline3dImp()
{
    m_vertices = points;
    updateLengths();
}

// The knots are ignored: the parameter stays the distance along the chain, whatever knots are
// passed.
KtGePolyline3dImp::KtGePolyline3dImp(const KtGeKnotVector &, const KtArray<KtGePoint3d> &points)
    : KtGePolyline3dImp(points)
{}

KtGePolyline3dImp::KtGePolyline3dImp(int count, const KtGePoint3d *points) : KtGePolyline3dImp()
{
    if (count <= 0 || !points)
        return;
    m_vertices.setPhysicalLength(count);
    for (int i = 0; i < count; ++i)
        m_vertices.append(points[i]);
    updateLengths();
}

KtGePolyline3dImp::KtGePolyline3dImp(const KtGeCurve3dImp &curve, double approxEps)
    : KtGePolyline3dImp()
{
    KtGeInterval range;
    curve.getInterval(range);
    // An unbounded curve has no finite range to sample, so the polyline stays empty.
    if (!range.isBounded())
        return;
    // The samples go straight into the vertex array. The curve's own parameters are not asked for,
    // since updateLengths gives the polyline new ones based on chord length.
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), approxEps, m_vertices,
                          static_cast<KtArray<double> *>(nullptr));
    updateLengths();
}

KtGePolyline3dImp::KtGePolyline3dImp(const KtGePolyline3dImp &source)
    : KtGeSplineEnt3dImp(source),
      m_interval(source.m_interval),
      m_vertices(source.m_vertices),
      m_lengths(source.m_lengths)
{}

KtGePolyline3dImp &KtGePolyline3dImp::operator=(const KtGePolyline3dImp &source)
{
    if (this == &source)
        return *this;
    KtGeSplineEnt3dImp::operator=(source);
    m_interval = source.m_interval;
    m_vertices = source.m_vertices;
    m_lengths = source.m_lengths;
    return *this;
}

KtGePolyline3dImp::~KtGePolyline3dImp() = default;

bool KtGePolyline3dImp::isKindOf(KtGe::EntityId id) const
{
    if (id == type())
        return true;
    // The class serves both the 3D and the 2D facade, so is3d decides which polyline id it answers
    // to.
    if (id == (is3d() ? KtGe::kPolyline3d : KtGe::kPolyline2d))
        return true;
    return KtGeSplineEnt3dImp::isKindOf(id);
}

KtGeImpEntity3d *KtGePolyline3dImp::copy() const
{
    return new KtGePolyline3dImp(*this);
}

// The type is compared first, so a 2D and a 3D polyline with the same points differ. Lengths are
// tested as well as vertices: with a tolerance of 0.1, two ends each moved outwards by 0.08 pass
// the vertex test, but the length of 1 against 1.16 does not.
bool KtGePolyline3dImp::isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const
{
    if (other.type() != type())
        return false;
    const auto *poly = dynamic_cast<const KtGePolyline3dImp *>(&other);
    if (!poly || poly->m_lengths.logicalLength() != m_lengths.logicalLength()
        || poly->m_vertices.logicalLength() != m_vertices.logicalLength())
        return false;
    for (int i = 0; i < m_vertices.logicalLength(); ++i) {
        if (!m_vertices[i].isEqualTo(poly->m_vertices[i], tol))
            return false;
    }
    for (int i = 0; i < m_lengths.logicalLength(); ++i) {
        if (std::fabs(m_lengths[i] - poly->m_lengths[i]) > tol.pointTol())
            return false;
    }
    return true;
}

KtGeImpEntity3d &KtGePolyline3dImp::transformBy(const KtGeMatrix3d &xform)
{
    KtGeSplineEnt3dImp::transformBy(xform);
    for (KtGePoint3d &vertex : m_vertices)
        vertex.transformBy(xform);
    // Scaling changes the lengths, so the table and the interval are rebuilt: a factor of 2 turns
    // [0, 10] into [0, 20].
    updateLengths();
    return *this;
}

void KtGePolyline3dImp::getInterval(KtGeInterval &range) const
{
    range = m_interval;
}

void KtGePolyline3dImp::getInterval(KtGeInterval &range, KtGePoint3d &startPt,
                                    KtGePoint3d &endPt) const
{
    range = m_interval;
    startPt = startPoint();
    endPt = endPoint();
}

// Intersects the curve with each straight piece, all of them given the same data object. The loop
// goes on after a hit because the remaining pieces may hit too and still have to be deleted.
bool KtGePolyline3dImp::intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                                      KtGeCurveIntData &data, const KtGeTol &tol) const
{
    KtArray<void *> pieces;
    KtArray<int> owned;
    explode(pieces, owned, nullptr);
    bool found = false;
    for (int i = 0; i < pieces.logicalLength(); ++i) {
        auto *piece = static_cast<KtGeCurve3dImp *>(pieces[i]);
        if (piece->intersectWith(curve, projDir, data, tol))
            found = true;
        if (owned[i])
            delete piece;
    }
    return found;
}

KtGeCurve3dImp &KtGePolyline3dImp::reverseParam()
{
    KtGeSplineEnt3dImp::reverseParam();
    const int n = m_vertices.logicalLength();
    // Half the count leaves the middle vertex of an odd count in place: 5 vertices swap 0 with 4
    // and 1 with 3.
    for (int i = 0; i < n / 2; ++i)
        std::swap(m_vertices[i], m_vertices[n - 1 - i]);
    updateLengths();
    return *this;
}

// The block comes from new and is the caller's to delete. A straight segment never leaves the box
// around its ends, so the vertices alone decide the extent.
KtGeBoundBlock3dImp *KtGePolyline3dImp::orthoBoundBlock() const
{
    if (m_vertices.isEmpty())
        return new KtGeBoundBlock3dImp();
    auto *block = new KtGeBoundBlock3dImp(m_vertices[0], m_vertices[0]);
    for (int i = 1; i < m_vertices.logicalLength(); ++i)
        block->extend(m_vertices[i]);
    return block;
}

// Finds the nearest point over the segments and does not reject a distant one; fewer than two
// vertices give 0. For (0, 0, 0), (4, 0, 0), (4, 3, 0) and the point (5, 2, 0), the second segment
// wins with foot (4, 2, 0) at squared distance 1, so the result is 4 + 2 = 6.
double KtGePolyline3dImp::paramOf(const KtGePoint3d &point, const KtGeTol &tol) const
{
    double best = std::numeric_limits<double>::max();
    double result = 0.0;
    double start = 0.0;
    const int segments = std::min(m_vertices.logicalLength() - 1, m_lengths.logicalLength());
    for (int i = 0; i < segments; ++i) {
        const KtGeLineSeg3dImp segment(m_vertices[i], m_vertices[i + 1]);
        const KtGePoint3d foot = segment.closestPointTo(point, tol);
        const double distSq = (foot - point).lengthSqrd();
        if (distSq < best) {
            best = distSq;
            result = start + m_vertices[i].distanceTo(foot);
        }
        start += m_lengths[i];
    }
    return result;
}

// Tests the inner vertices against the line from the first to the last, so two vertices pass
// without a test and an empty polyline fails.
bool KtGePolyline3dImp::isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol) const
{
    const int n = m_vertices.logicalLength();
    if (n == 0)
        return false;
    line.set(m_vertices[0], m_vertices[n - 1], false, false);
    for (int i = 1; i < n - 1; ++i) {
        if (!line.isOn(m_vertices[i], tol))
            return false;
    }
    return true;
}

// A polyline that ends where it starts is reported as not periodic too, and the period argument is
// left unset.
bool KtGePolyline3dImp::isPeriodic(double &) const
{
    return false;
}

// The parameter is already a distance, so a subtraction is enough. The result is signed: 5 to 2
// gives -3.
double KtGePolyline3dImp::length(double fromParam, double toParam, double) const
{
    return toParam - fromParam;
}

double KtGePolyline3dImp::paramAtLength(double datumParam, double len, bool posParamDir,
                                        double) const
{
    return posParamDir ? datumParam + len : datumParam - len;
}

bool KtGePolyline3dImp::area(double startParam, double endParam, double &value,
                             const KtGeTol &tol) const
{
    KtGePlaneImp plane;
    if (!isPlanar(plane, tol))
        return false;
    const double eps = tol.pointTol();
    // Equal parameters are taken as the whole polyline, just like the full interval; any other
    // start must not lie after the end.
    const bool whole = std::fabs(startParam) <= eps && m_interval.isBoundedAbove()
                       && std::fabs(endParam - m_interval.upperBound()) <= eps;
    if (std::fabs(startParam - endParam) <= eps || whole) {
        value = calculateArea(m_vertices);
        return true;
    }
    if (startParam > endParam)
        return false;
    int first = -1;
    int last = -1;
    const KtGePoint3d p = evalPointSeg(startParam, first);
    const KtGePoint3d q = evalPointSeg(endParam, last);
    KtArray<KtGePoint3d> outline;
    outline.append(p);
    // Adds the vertices between the two cut points. For the path (0, 0, 0), (1, 0, 0), (1, 1, 0),
    // (0, 1, 0) and parameters 0.5 to 2.5, first is 0 and last is 2, so vertices 1 and 2 join
    // (0.5, 0, 0) and (0.5, 1, 0) and the area is 0.5.
    for (int k = first + 1; k <= last; ++k) {
        if (k >= 0 && k < m_vertices.logicalLength())
            outline.append(m_vertices[k]);
    }
    outline.append(q);
    value = calculateArea(outline);
    return true;
}

// Appends one line piece per segment, cut to range if given, and marks it with 1 because it comes
// from new and the receiver has to delete it. Lengths 2 and 3 with a range of 1 to 4 give a piece
// from evalPoint(1) to vertex 1 and another from there to evalPoint(4). Having nothing to add
// still counts as success.
bool KtGePolyline3dImp::explode(KtArray<void *> &explodedCurves, KtArray<int> &newExplodedCurves,
                                const KtGeInterval *range) const
{
    const int segments = std::min(m_vertices.logicalLength() - 1, m_lengths.logicalLength());
    if (segments <= 0)
        return true;
    double lo = m_interval.lowerBound();
    double hi = m_interval.upperBound();
    if (range) {
        lo = std::max(lo, range->lowerBound());
        hi = std::min(hi, range->upperBound());
    }
    if (hi < 0)
        return true;
    double s = 0.0;
    for (int i = 0; i < segments && s <= hi; ++i) {
        const double e = s + m_lengths[i];
        if (e >= lo) {
            const KtGePoint3d a = lo > s ? evalPoint(lo) : m_vertices[i];
            const KtGePoint3d b = e > hi ? evalPoint(hi) : m_vertices[i + 1];
            auto *piece = new KtGeLinearEnt3dImp();
            piece->set(a, b - a, true, true); // [0, 1] runs from a to b
            explodedCurves.append(piece);
            newExplodedCurves.append(1);
        }
        s = e;
    }
    return true;
}

bool KtGePolyline3dImp::hasStartPoint(KtGePoint3d &startPt) const
{
    if (m_vertices.isEmpty())
        return false;
    startPt = m_vertices.first();
    return true;
}

bool KtGePolyline3dImp::hasEndPoint(KtGePoint3d &endPt) const
{
    if (m_vertices.isEmpty())
        return false;
    endPt = m_vertices.last();
    return true;
}

KtGePoint3d KtGePolyline3dImp::evalPoint(double param) const
{
    int segment = 0;
    return evalPointSeg(param, segment);
}

// Finds the first segment whose end reaches param, so a shared vertex belongs to the earlier one.
// With lengths 2 and 3, param 4 gives segment 1 and a point 2/3 along it. Outside the range the
// origin is returned and segment keeps the caller's value.
KtGePoint3d KtGePolyline3dImp::evalPointSeg(double param, int &segment) const
{
    const int n = m_vertices.logicalLength();
    if (param < 0 || n == 0)
        return KtGePoint3d::kOrigin;
    const int segments = std::min(n - 1, m_lengths.logicalLength());
    double s = 0.0;
    for (int i = 0; i < segments; ++i) {
        const double len = m_lengths[i];
        if (s + len >= param) {
            segment = i;
            if (std::fabs(len) > kShortSegment)
                return m_vertices[i] + ((param - s) / len) * (m_vertices[i + 1] - m_vertices[i]);
            return m_vertices[i];
        }
        s += len;
    }
    // Accepts a parameter that rounding has pushed slightly past the end; a single vertex also
    // ends up here, with segment set to -1.
    if (param <= s + KtGeContext::gTol.pointTol()) {
        segment = n - 2;
        return m_vertices[n - 1];
    }
    return KtGePoint3d::kOrigin;
}

// The parameter is a distance, so the first derivative is the unit vector along the edge, and
// higher ones keep kIdentity. At an inner vertex the arriving edge supplies it: for (0, 0, 0), (2,
// 0, 0), (2, 3, 0) and param 2 it is (1, 0, 0), not (0, 1, 0).
KtGePoint3d KtGePolyline3dImp::evalPoint(double param, int numDeriv,
                                         KtArray<KtGeVector3d> &derivArray) const
{
    if (param < 0)
        return KtGePoint3d::kOrigin;
    if (numDeriv >= 0) {
        derivArray.setLogicalLength(numDeriv);
        for (int i = 0; i < numDeriv; ++i)
            derivArray[i] = KtGeVector3d::kIdentity;
    }
    const int segments = std::min(m_vertices.logicalLength() - 1, m_lengths.logicalLength());
    if (segments < 1)
        return KtGePoint3d::kOrigin;
    double s = 0.0;
    for (int i = 0; i < segments; ++i) {
        const double len = m_lengths[i];
        const double e = s + len;
        const bool isLong = std::fabs(len) > kShortSegment;
        const bool isLast = i == segments - 1;
        const KtGeVector3d edge = m_vertices[i + 1] - m_vertices[i];
        if (isLong && (e > param || (isLast && e <= param && param <= e + kShortSegment))) {
            if (numDeriv >= 1)
                derivArray[0] = edge / len;
            return m_vertices[i] + ((param - s) / len) * edge;
        }
        if (std::fabs(e - param) <= kShortSegment) {
            if (isLong && numDeriv >= 1)
                derivArray[0] = edge / len;
            return m_vertices[i + 1];
        }
        s = e;
    }
    return KtGePoint3d::kOrigin;
}

// The tolerance is unused, since straight segments need no extra points between their ends.
// Lengths 2 and 3 with a range of 1 to 4 give the parameters 1, 2 and 4. Points are appended, so
// earlier content of the arrays stays.
void KtGePolyline3dImp::appendSamplePoints(double fromParam, double toParam, double,
                                           KtArray<KtGePoint3d> &pointArray,
                                           KtArray<double> *paramArray) const
{
    const int n = m_vertices.logicalLength();
    if (n == 0)
        return;
    const int segments = std::min(n - 1, m_lengths.logicalLength());
    double s = 0.0;
    for (int i = 1; i <= segments; ++i) {
        const double e = s + m_lengths[i - 1];
        if (s <= fromParam && fromParam <= e) {
            pointArray.append(evalPoint(fromParam));
            if (paramArray)
                paramArray->append(fromParam);
        } else if (fromParam <= s && s <= toParam) {
            pointArray.append(m_vertices[i - 1]);
            if (paramArray)
                paramArray->append(s);
        }
        if (s < toParam && toParam < e) {
            pointArray.append(evalPoint(toParam));
            if (paramArray)
                paramArray->append(toParam);
        }
        s = e;
    }
    if (toParam >= s) {
        pointArray.append(m_vertices[n - 1]);
        if (paramArray)
            paramArray->append(s);
    }
}

double KtGePolyline3dImp::startParam() const
{
    return m_interval.isBoundedBelow() ? m_interval.lowerBound() : 0.0;
}

double KtGePolyline3dImp::endParam() const
{
    return m_interval.isBoundedAbove() ? m_interval.upperBound() : 0.0;
}

// An empty polyline yields the origin here, so hasStartPoint is the way to tell it from one that
// really starts there.
KtGePoint3d KtGePolyline3dImp::startPoint() const
{
    return m_vertices.isEmpty() ? KtGePoint3d::kOrigin : m_vertices.first();
}

KtGePoint3d KtGePolyline3dImp::endPoint() const
{
    return m_vertices.isEmpty() ? KtGePoint3d::kOrigin : m_vertices.last();
}

int KtGePolyline3dImp::numFitPoints() const
{
    return m_vertices.logicalLength();
}

KtGePoint3d KtGePolyline3dImp::fitPointAt(int index) const
{
    if (index < 0 || index >= m_vertices.logicalLength())
        return KtGePoint3d::kOrigin;
    return m_vertices[index];
}

// An index out of range changes nothing and raises no error.
KtGePolyline3dImp &KtGePolyline3dImp::setFitPointAt(int index, const KtGePoint3d &point)
{
    if (index >= 0 && index < m_vertices.logicalLength())
        m_vertices[index] = point;
    return *this;
}

bool KtGePolyline3dImp::isPlanar(KtGePlanarEntImp &plane, const KtGeTol &tol) const
{
    const int n = m_vertices.logicalLength();
    if (n == 0)
        return false;
    KtGeVector3d sum = KtGeVector3d::kIdentity;
    KtGeVector3d estimate = KtGeVector3d::kIdentity;
    for (int i = 1; i + 1 < n; ++i) {
        sum += (m_vertices[i] - m_vertices[i - 1]).crossProduct(m_vertices[i + 1] - m_vertices[i]);
        // Keeps the longest partial sum, because corners that turn opposite ways cancel. The
        // zigzag (0, 0, 0), (1, 1, 0), (2, 0, 0), (3, 1, 0) adds -2 and then 2 in z: the final sum
        // is 0, while the estimate still holds -2 and yields a normal.
        if (sum.lengthSqrd() > estimate.lengthSqrd())
            estimate = sum;
    }
    KtGe::ErrorCondition flag = KtGe::kOk;
    KtGeVector3d normal = estimate;
    normal.normalize(tol, flag);
    if (flag == KtGe::kOk) {
        plane.set(m_vertices[0], normal);
        for (int i = 1; i < n; ++i) {
            if (!plane.isOn(m_vertices[i], tol))
                return false;
        }
        return true;
    }
    // Fewer than three vertices or all edges parallel: any plane through the line will do.
    for (int i = 1; i < n; ++i) {
        if (!m_vertices[i].isEqualTo(m_vertices[0], tol)) {
            plane.set(m_vertices[0], (m_vertices[i] - m_vertices[0]).perpVector());
            return true;
        }
    }
    // Reached when all vertices coincide; any direction fits then, and the z axis is taken.
    plane.set(m_vertices[0], KtGeVector3d::kZAxis);
    return true;
}

// Evaluation reads its distances from this table, not from the vertices. Vertices (0, 0, 0), (3,
// 4, 0), (3, 4, 2) give lengths 5 and 2 and the interval [0, 7]; fewer than two vertices give [0,
// 0].
void KtGePolyline3dImp::updateLengths()
{
    const int n = m_vertices.logicalLength();
    m_lengths.setLogicalLength(0);
    double total = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double len = m_vertices[i].distanceTo(m_vertices[i + 1]);
        m_lengths.append(len);
        total += len;
    }
    m_interval.set(0.0, total);
}

double calculateArea(const KtArray<KtGePoint3d> &points)
{
    const int m = points.logicalLength();
    if (m < 3)
        return 0.0;
    const KtGePoint3d &p0 = points[0];
    KtGeVector3d sum = KtGeVector3d::kIdentity;
    // Fans triangles out from the first point, with the closing edge implied. Adding vectors lets
    // a triangle that turns the other way subtract, which a concave outline needs. The unit square
    // gives 1 + 1, halved to 1; taking the length drops the orientation, so the area is not
    // negative.
    for (int i = 1; i + 1 < m; ++i)
        sum += (points[i] - p0).crossProduct(points[i + 1] - p0);
    return 0.5 * sum.length();
}
