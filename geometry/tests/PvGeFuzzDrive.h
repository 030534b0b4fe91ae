// Drives the geometry library's public interface from a fuzzer's bytes: a selector byte, a byte
// choosing how numbers are read, then a stream of numbers for construction, evaluation, closest
// points and intersections of arcs, ellipses, bulge chains, composites, NURBS and the analytic
// surfaces. Shared by the libFuzzer harness and the tests that replay what it found.
#pragma once

#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCurveCurveInt3d.h"
#include "KtGeEllipArc2d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLine2d.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtGeSphere.h"
#include "KtGeTorus.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace PvGeFuzz {

/// Reads numbers from the fuzzer's bytes. In raw mode each number is the next eight bytes as a
/// double (NaN, infinities and absurd magnitudes included); otherwise it is a small integer
/// step from two bytes plus an offset taken from survey magnitudes, which keeps most inputs
/// inside the ranges where the geometry actually branches.
class NumberStream
{
public:
    // The bytes are borrowed, not copied, so they must outlive the stream.
    NumberStream(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    // Past the end this answers 0 without moving, so an input may be of any length and the drive
    // functions need no end test.
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    void setRaw(bool raw, double offset)
    {
        m_raw = raw;
        m_offset = offset;
    }

    double number()
    {
        if (m_raw) {
            double value = 0.0;
            // A tail shorter than eight bytes is not read in part. With 5 bytes left the value
            // stays 0, the position still moves on by 8, and every later read then answers zero
            // too.
            if (m_pos + sizeof value <= m_size)
                std::memcpy(&value, m_data + m_pos, sizeof value);
            m_pos += sizeof value;
            return value;
        }
        int16_t step = 0;
        if (m_pos + sizeof step <= m_size)
            std::memcpy(&step, m_data + m_pos, sizeof step);
        m_pos += sizeof step;
        // Dividing by 64 turns the 16-bit step into multiples of 1/64 from -512 to just under 512:
        // a step of 64 gives 1.0, a step of -32 gives -0.5.
        return step / 64.0;
    }

    /// A coordinate: translated by the survey offset in the structured mode.
    double coord() { return number() + (m_raw ? 0.0 : m_offset); }

    // A point uses up three numbers: 24 bytes in raw mode, 6 in the structured one.
    KtGePoint3d point() { return KtGePoint3d(coord(), coord(), coord()); }

    KtGePoint2d point2d() { return KtGePoint2d(coord(), coord()); }

    // Vectors are built from number, not coord. An offset of 1e6 added to each component would
    // swamp the steps and leave nearly every direction close to (1, 1, 1).
    KtGeVector3d vector() { return KtGeVector3d(number(), number(), number()); }

    KtGeVector2d vector2d() { return KtGeVector2d(number(), number()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    // May run beyond m_size after a short read, which is why readers compare it with the size
    // before touching the data.
    size_t m_pos = 0;
    bool m_raw = true;
    double m_offset = 0.0;
};

inline void driveCurve(const KtGeCurve3d &curve, NumberStream &in)
{
    KtGeInterval range;
    curve.getInterval(range);
    // The parameter is not clamped to the curve's range, so evaluation outside the interval is
    // exercised as well.
    const double t = in.number();
    const KtGePoint3d p = curve.evalPoint(t);
    (void)curve.paramOf(p);
    (void)curve.isOn(p);
    (void)curve.closestPointTo(in.point());
    // Only a bounded range has two ends to measure between. An unbounded one skips the block and
    // its number, so the same bytes then mean something else further on.
    if (range.isBounded()) {
        (void)curve.length(range.lowerBound(), range.upperBound());
        (void)curve.paramAtLength(range.lowerBound(), in.number());
    }
    const KtGeLine3d line(in.point(), in.vector());
    const KtGeCurveCurveInt3d meet(curve, line);
    (void)meet.numIntPoints();
}

inline void circularArcs(NumberStream &in)
{
    // The three points are independent, so they may coincide or lie on one line.
    KtGeCircArc3d three(in.point(), in.point(), in.point());
    driveCurve(three, in);
    // Nothing makes the two vectors perpendicular, of unit length or even nonzero; the constructor
    // gets them as read.
    KtGeCircArc3d arc(in.point(), in.vector(), in.vector(), in.number(), in.number(), in.number());
    driveCurve(arc, in);
    int count = 0;
    KtGePoint3d p1;
    KtGePoint3d p2;
    (void)arc.intersectWith(three, count, p1, p2);
    (void)arc.intersectWith(KtGeLine3d(in.point(), in.vector()), count, p1, p2);
    (void)arc.intersectWith(KtGePlane(in.point(), in.vector()), count, p1, p2);
    KtArray<KtGePoint3d> samples;
    KtArray<double> params;
    arc.getSamplePoints(in.number(), in.number(), in.number(), samples, params);
}

inline void ellipticalArcs(NumberStream &in)
{
    KtGeEllipArc3d ellipse(in.point(), in.vector(), in.vector(), in.number(), in.number(),
                           in.number(), in.number());
    driveCurve(ellipse, in);
    int count = 0;
    KtGePoint3d p1;
    KtGePoint3d p2;
    (void)ellipse.intersectWith(KtGeLine3d(in.point(), in.vector()), count, p1, p2);
    (void)ellipse.intersectWith(KtGePlane(in.point(), in.vector()), count, p1, p2);

    KtGeEllipArc2d flat(in.point2d(), in.vector2d(), in.vector2d(), in.number(), in.number(),
                        in.number(), in.number());
    KtGePoint2d q1;
    KtGePoint2d q2;
    (void)flat.intersectWith(KtGeLine2d(in.point2d(), in.vector2d()), count, q1, q2);
    KtGeCircArc2d circle(in.point2d(), in.number(), in.number(), in.number());
    KtGeCircArc2d other(in.point2d(), in.point2d(), in.point2d());
    (void)circle.intersectWith(other, count, q1, q2);
}

inline void bulgeChain(NumberStream &in)
{
    KtArray<KtGePoint2d> vertices;
    // Between 1 and 8 vertices: a byte of 10 gives 1 + 10 % 8 = 3. A single vertex, a chain
    // without a segment, is among the cases.
    const int n = 1 + in.byte() % 8;
    for (int i = 0; i < n; ++i)
        vertices.append(in.point2d());
    KtGePolyline2dWithBulge chain(vertices);
    // One bulge is appended for each vertex, after the constructor has taken the vertex array.
    for (int i = 0; i < n; ++i)
        chain.mBulges.append(in.number());
    chain.mClosed = (in.byte() & 1) != 0;
    // Both evaluations document eInvalidInput for parameters and points off the chain.
    try {
        const KtGePoint2d p = chain.evalPoint(in.number());
        (void)chain.paramOf(p);
    } catch (const wchar_t *) {
    }
    // A second try block, so that a throw from the evaluation above does not skip this query. Only
    // wide-string throws are swallowed; any other exception leaves the function.
    try {
        (void)chain.paramOf(in.point2d());
    } catch (const wchar_t *) {
    }
    KtArray<KtGePoint2d> points;
    KtArray<double> params;
    chain.getSamplePoints(in.number(), in.number(), in.number(), points, params);
    KtGeInterval range;
    chain.getInterval(range);
}

inline void composite(NumberStream &in)
{
    KtArray<KtGeCurve3d *> curves;
    KtArray<int> owned;
    const KtGePoint3d a = in.point();
    const KtGePoint3d b = in.point();
    const KtGePoint3d c = in.point();
    const KtGePoint3d d = in.point();
    curves.append(new KtGeLineSeg3d(a, b));
    // The arc is given b as its first point, the end of the segment, so the two pieces are meant
    // to join there.
    curves.append(new KtGeCircArc3d(b, c, d));
    // Nothing in this function deletes the two curves; these flags go to the composite along with
    // them, one for each curve.
    owned.append(1);
    owned.append(1);
    KtGeCompositeCurve3d chain(curves, owned);
    driveCurve(chain, in);
}

inline void nurbs(NumberStream &in)
{
    const int degree = 1 + in.byte() % 3;
    // Degree is 1 to 3 and the count runs from degree + 1, the fewest control points a curve of
    // that degree can have, to degree + 6. Bytes 4 and 9 give degree 2 and 6 points, hence 9 knots
    // below.
    const int count = degree + 1 + in.byte() % 6;
    KtArray<KtGePoint3d> points;
    KtArray<double> weights;
    for (int i = 0; i < count; ++i) {
        points.append(in.point());
        weights.append(in.number());
    }
    KtGeKnotVector knots;
    double knot = 0.0;
    for (int i = 0; i < count + degree + 1; ++i) {
        // Knots are running sums. A step of 0 repeats a knot, a negative step makes the sequence
        // fall, and in raw mode one NaN carries into all the knots after it.
        knot += in.number();
        knots.append(knot);
    }
    KtGeNurbCurve3d curve(degree, knots, points, weights);
    driveCurve(curve, in);

    // The second half reaches the NURBS code by conversion from an elliptical arc instead of from
    // explicit knots and weights.
    KtGeEllipArc3d ellipse(in.point(), in.vector(), in.vector(), in.number(), in.number(),
                           in.number(), in.number());
    KtGeNurbCurve3d fromArc(ellipse);
    driveCurve(fromArc, in);
}

inline void surfaces(NumberStream &in)
{
    const KtGeLine3d line(in.point(), in.vector());
    int count = 0;
    KtGePoint3d p1;
    KtGePoint3d p2;
    // The extra two points serve the torus, which a line can meet in up to four places; the sphere
    // needs two.
    KtGePoint3d p3;
    KtGePoint3d p4;

    KtGeSphere sphere(in.number(), in.point(), in.vector(), in.vector(), in.number(), in.number(),
                      in.number(), in.number());
    (void)sphere.intersectWith(line, count, p1, p2);
    // The evaluated point is fed back to isOn and paramOf, so these see points computed on the
    // surface and not just arbitrary ones.
    const KtGePoint3d onSphere = sphere.evalPoint(KtGePoint2d(in.number(), in.number()));
    (void)sphere.isOn(onSphere);
    (void)sphere.paramOf(onSphere);
    (void)sphere.closestPointTo(in.point());

    KtGeTorus torus(in.number(), in.number(), in.point(), in.vector(), in.vector(), in.number(),
                    in.number(), in.number(), in.number());
    (void)torus.intersectWith(line, count, p1, p2, p3, p4);
    const KtGePoint3d onTorus = torus.evalPoint(KtGePoint2d(in.number(), in.number()));
    (void)torus.isOn(onTorus);
    (void)torus.paramOf(onTorus);
    (void)torus.closestPointTo(in.point());
}

inline void mirror(NumberStream &in)
{
    // The axis direction comes straight from the stream and may be a zero vector.
    const KtGeMatrix2d m = KtGeMatrix2d::mirroring(KtGeLine2d(in.point2d(), in.vector2d()));
    KtGePoint2d p = in.point2d();
    p.transformBy(m);
}

/// Runs one input.
inline void drive(const uint8_t *data, size_t size)
{
    NumberStream in(data, size);
    // Selector and mode are read in separate statements, which fixes their order, and before
    // setRaw, since byte does not depend on the mode. An empty input yields 0 for both and so runs
    // circularArcs on zeros.
    const uint8_t selector = in.byte();
    const uint8_t mode = in.byte();
    static const double kOffsets[4] = {0.0, 1e5, 1e6, 1e7};
    // The top bit of mode picks raw reading, the low two bits the offset. Bytes 0x0B and 0x02 run
    // case 4 (11 % 7) with structured numbers around 1e6.
    in.setRaw((mode & 0x80) != 0, kOffsets[mode & 3]);
    switch (selector % 7) {
    case 0:
        circularArcs(in);
        break;
    case 1:
        ellipticalArcs(in);
        break;
    case 2:
        bulgeChain(in);
        break;
    case 3:
        composite(in);
        break;
    case 4:
        nurbs(in);
        break;
    case 5:
        surfaces(in);
        break;
    default:
        mirror(in);
        break;
    }
}

} // namespace PvGeFuzz
