// Geometry values through the DWG filers: round trips, the exact fields of the version-dependent
// and easily confused values, and the refusals of counts and curves the data cannot back.
#include "KtGeDwgIO.h"

#include "KtGeAugPolyline3d.h"
#include "KtGeBoundBlock3d.h"
#include "KtGeBoundedPlane.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeCone.h"
#include "KtGeCubicSplineCurve3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix3d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGeNurbSurface.h"
#include "KtGePlane.h"
#include "KtGePolyline2d.h"
#include "KtGePosition3d.h"
#include "KtGeScale3d.h"
#include "KtGeSphere.h"
#include "KtGeTol.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvGeFilingTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>

namespace {

/// Writes the value, reads it back into out and checks that the read took every field.
template <class T>
Tavo::ErrorStatus roundTrip(const T &in, T &out, KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
{
    // The same filer serves both directions, so write and read see one version and therefore one
    // field layout.
    PvGeMemoryFiler filer(version);
    EXPECT_EQ(KtGeDwgIO::outFields(&filer, in), Tavo::eOk);
    filer.rewind();
    const Tavo::ErrorStatus es = KtGeDwgIO::inFields(&filer, out);
    // The position is compared after a successful read alone, because a refusal may stop partway
    // through the fields. Fields left over would mean that the reader and the writer disagree on
    // the layout.
    if (es == Tavo::eOk) {
        EXPECT_EQ(filer.tell(), filer.buffer().length());
    }
    return es;
}

/// A filer holding what write puts there, ready to be read.
PvGeMemoryFiler *stream(PvGeMemoryFiler &filer, const std::function<void(KtDbDwgFiler &)> &write)
{
    // The callback runs at once and is not kept, so lambdas that capture locals by reference are
    // fine. The result points to the caller's own filer, which lets the call sit directly inside
    // an inFields argument list.
    write(filer);
    filer.rewind();
    return &filer;
}

// Files a 3D arc by hand in the order the reader expects: centre, normal, reference vector,
// radius, the angles 0 and 1, then the reserved double. That last field is written
// unconditionally, so the filer needs a version that carries it.
void writeArc(KtDbDwgFiler &f, double radius, double reserved)
{
    (void)f.writePoint3d(KtGePoint3d(1, 2, 3));
    (void)f.writeVector3d(KtGeVector3d::kZAxis);
    (void)f.writeVector3d(KtGeVector3d::kXAxis);
    (void)f.writeDouble(radius);
    (void)f.writeDouble(0.0);
    (void)f.writeDouble(1.0);
    (void)f.writeDouble(reserved);
}

// A hand-made 3D NURBS stream whose counts can be set one by one to contradict each other. The
// defaults agree: 5 points and degree 3 need 5 + 3 + 1 = 9 knots, and there is one weight per
// point.
struct NurbStream
{
    int degree = 3;
    int knots = 9;
    int weights = 5;
    int points = 5;
    int knotGrow = 8;
    int weightGrow = 8;
    int pointGrow = 8;
    bool periodic = false;

    // The amount of data written follows the counts, so a changed count gives a stream that is
    // complete in itself but inconsistent. A refusal then comes from comparing the fields, not
    // from data running out.
    void write(KtDbDwgFiler &f) const
    {
        (void)f.writeBool(false);
        (void)f.writeBool(periodic);
        (void)f.writeInt32(degree);
        (void)f.writeDouble(1e-9);
        // An array is filed as logical length, physical length and grow length, followed by its
        // elements. Giving both lengths the same number means no spare capacity is claimed.
        for (int n : {knots, knots, knotGrow})
            (void)f.writeInt32(n);
        // Nine knots come out as 0, 0, 0, 0, 0.5, 1, 1, 1, 1, which clamps a cubic at both ends.
        // With 8 knots the last 1 is missing.
        for (int i = 0; i < knots; ++i)
            (void)f.writeDouble(i < 4 ? 0.0 : i == 4 ? 0.5 : 1.0);
        for (int n : {weights, weights, weightGrow})
            (void)f.writeInt32(n);
        for (int i = 0; i < weights; ++i)
            (void)f.writeDouble(1.0);
        // The point count does not depend on the degree or the knot count, which is what lets a
        // case break the relation between the three.
        for (int n : {points, points, pointGrow})
            (void)f.writeInt32(n);
        for (int i = 0; i < points; ++i)
            (void)f.writePoint3d(KtGePoint3d(i, i * i, 0));
    }
};

} // namespace

TEST(KtGeDwgIO, ValuesRoundTrip)
{
    {
        // The trace also labels failures raised inside roundTrip, whose own location would not
        // tell which group of values was being filed.
        SCOPED_TRACE("matrix");
        KtGeMatrix3d in;
        // The sixteen entries run from 0.5 to 15.5 without repeats, so swapped rows and columns
        // show up: entry [1][2] is 6.5 while [2][1] is 9.5. The bottom row is filled too, so it
        // cannot be assumed to be 0, 0, 0, 1.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                in.entry[r][c] = r * 4 + c + 0.5;
        KtGeMatrix3d out;
        EXPECT_EQ(roundTrip(in, out), Tavo::eOk);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(out.entry[r][c], in.entry[r][c]);
    }
    {
        SCOPED_TRACE("scale and tolerance");
        KtGeScale3d scale(2, 3, 4), scaleOut;
        EXPECT_EQ(roundTrip(scale, scaleOut), Tavo::eOk);
        EXPECT_EQ(scaleOut.sz, 4.0);
        KtGeTol tol, tolOut;
        tol.setPointTol(1e-6);
        tol.setVectorTol(1e-8);
        EXPECT_EQ(roundTrip(tol, tolOut), Tavo::eOk);
        EXPECT_EQ(tolOut.pointTol(), 1e-6);
        EXPECT_EQ(tolOut.vectorTol(), 1e-8);
    }
    {
        SCOPED_TRACE("arrays and knots");
        KtArray<double> empty, emptyOut(4);
        // The target holds an element beforehand; a length of 0 afterwards shows that reading an
        // empty array clears old content instead of leaving it.
        emptyOut.append(7.0);
        EXPECT_EQ(roundTrip(empty, emptyOut), Tavo::eOk);
        EXPECT_EQ(emptyOut.length(), 0);
        EXPECT_EQ(emptyOut.growLength(), 8);
        KtArray<int> ints, intsOut;
        // A negative value, zero and 2^30 = 1073741824, the last being far too large to survive a
        // 16-bit field.
        for (int i : {-5, 0, 1 << 30})
            ints.append(i);
        EXPECT_EQ(roundTrip(ints, intsOut), Tavo::eOk);
        ASSERT_EQ(intsOut.length(), 3);
        EXPECT_EQ(intsOut[2], 1 << 30);
        // The end knots repeat, and the repeats have to come back as separate entries. The
        // tolerance is checked on its own below, as a value filed beside the knots.
        const double values[] = {0, 0, 1, 2, 2};
        KtGeKnotVector knots(5, values, 1e-7), knotsOut;
        EXPECT_EQ(roundTrip(knots, knotsOut), Tavo::eOk);
        EXPECT_TRUE(knotsOut.isEqualTo(knots));
        EXPECT_EQ(knotsOut.tolerance(), 1e-7);
    }
    {
        SCOPED_TRACE("position, planes and blocks");
        KtGePosition3d pos(KtGePoint3d(4, 5, 6)), posOut;
        EXPECT_EQ(roundTrip(pos, posOut), Tavo::eOk);
        EXPECT_TRUE(posOut.point3d().isEqualTo(KtGePoint3d(4, 5, 6)));
        KtGePlane plane(KtGePoint3d(1, 1, 1), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
        // With the normal reversed, both the flag and the resulting normal are compared: a flag
        // that is lost, or a reversal applied twice, would fail one of the two checks.
        plane.reverseNormal();
        KtGePlane planeOut;
        EXPECT_EQ(roundTrip(plane, planeOut), Tavo::eOk);
        EXPECT_TRUE(planeOut.isNormalReversed());
        EXPECT_TRUE(planeOut.normal().isEqualTo(plane.normal()));
        // The sides have the lengths 1, 2 and 3 along different axes, so a mix-up in their order
        // would change the third vector, which is the one examined.
        KtGeBoundBlock3d block(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeVector3d(0, 2, 0),
                               KtGeVector3d(0, 0, 3));
        KtGeBoundBlock3d blockOut;
        EXPECT_EQ(roundTrip(block, blockOut), Tavo::eOk);
        KtGePoint3d base;
        KtGeVector3d d1, d2, d3;
        blockOut.get(base, d1, d2, d3);
        EXPECT_TRUE(d3.isEqualTo(KtGeVector3d(0, 0, 3)));
        EXPECT_EQ(blockOut.isBox(), block.isBox());
    }
    {
        SCOPED_TRACE("arcs and splines");
        KtGeCircArc2d arc2(KtGePoint2d(1, 1), 2.0, 0.5, 2.5, KtGeVector2d::kYAxis, true);
        KtGeCircArc2d arc2Out;
        EXPECT_EQ(roundTrip(arc2, arc2Out), Tavo::eOk);
        EXPECT_EQ(arc2Out.isClockWise(), arc2.isClockWise());
        EXPECT_DOUBLE_EQ(arc2Out.radius(), 2.0);
        // The radii 3 and 1 differ, so exchanging them on the way would turn the major radius into
        // 1.
        KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 1), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                               3.0, 1.0, 0.25, 3.0);
        KtGeEllipArc3d ellipseOut;
        EXPECT_EQ(roundTrip(ellipse, ellipseOut), Tavo::eOk);
        EXPECT_DOUBLE_EQ(ellipseOut.majorRadius(), 3.0);
        EXPECT_DOUBLE_EQ(ellipseOut.endAng(), 3.0);
        KtArray<KtGePoint3d> fit;
        for (int i = 0; i < 4; ++i)
            fit.append(KtGePoint3d(i, i % 2, 0));
        KtGeCubicSplineCurve3d spline(fit), splineOut;
        EXPECT_EQ(roundTrip(spline, splineOut), Tavo::eOk);
        ASSERT_EQ(splineOut.numFitPoints(), 4);
        EXPECT_TRUE(splineOut.fitPointAt(3).isEqualTo(fit[3]));
        // The derivative is compared with the source spline, not with a literal, because the test
        // supplies fit points alone and the curve sets its own derivatives.
        EXPECT_TRUE(splineOut.firstDerivAt(0).isEqualTo(spline.firstDerivAt(0)));
        KtGeNurbCurve3d nurb = pvGeSampleNurb(), nurbOut;
        EXPECT_EQ(roundTrip(nurb, nurbOut), Tavo::eOk);
        pvGeExpectSameNurb(nurb, nurbOut);
    }
    {
        SCOPED_TRACE("polylines");
        KtArray<KtGePoint2d> pts;
        pts.append(KtGePoint2d(0, 0));
        pts.append(KtGePoint2d(3, 4));
        KtGePolyline2d line(pts), lineOut;
        EXPECT_EQ(roundTrip(line, lineOut), Tavo::eOk);
        ASSERT_EQ(lineOut.numFitPoints(), 2);
        EXPECT_TRUE(lineOut.fitPointAt(1).isEqualTo(KtGePoint2d(3, 4)));
        KtArray<KtGePoint3d> p3;
        KtArray<KtGeVector3d> v3;
        // Points advance along x and vectors along y. If the two arrays were exchanged, index 2
        // would give (2, 0, 0) instead of (0, 2, 0).
        for (int i = 0; i < 3; ++i) {
            p3.append(KtGePoint3d(i, 0, 0));
            v3.append(KtGeVector3d(0, i, 0));
        }
        KtGeAugPolyline3d aug(p3, v3), augOut;
        EXPECT_EQ(roundTrip(aug, augOut), Tavo::eOk);
        ASSERT_EQ(augOut.numFitPoints(), 3);
        EXPECT_TRUE(augOut.getVector(2).isEqualTo(KtGeVector3d(0, 2, 0)));
    }
}

TEST(KtGeDwgIO, IntervalsKeepTheirBoundedSides)
{
    struct Case
    {
        const char *name;
        KtGeInterval interval;
    };

    // The bool in the two-argument form picks the bounded side: true bounds the interval below,
    // false bounds it above.
    const Case cases[] = {
            {"both", KtGeInterval(-1.0, 2.0)},
            {"below only", KtGeInterval(true, -1.0)},
            {"above only", KtGeInterval(false, 2.0)},
            {"unbounded", KtGeInterval()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts bounded on both sides, so for a half-open or unbounded interval the
        // read has to remove a bound, not merely leave one unset.
        KtGeInterval out(3.0, 4.0);
        EXPECT_EQ(roundTrip(c.interval, out), Tavo::eOk);
        EXPECT_EQ(out.isBoundedBelow(), c.interval.isBoundedBelow());
        EXPECT_EQ(out.isBoundedAbove(), c.interval.isBoundedAbove());
        // A bound is compared just where its side is bounded, since the number on an open side
        // carries no meaning.
        if (c.interval.isBoundedBelow()) {
            EXPECT_EQ(out.lowerBound(), c.interval.lowerBound());
        }
        if (c.interval.isBoundedAbove()) {
            EXPECT_EQ(out.upperBound(), c.interval.upperBound());
        }
    }
}

// A line is filed as a point and the vector from parameter 0 to parameter 1, keeping its length.
// From (1, 0, 0) with step (2, 0, 0), parameter 1 lies at (3, 0, 0); a unit direction would put it
// at (2, 0, 0).
TEST(KtGeDwgIO, LinesFileTheStepToParameterOne)
{
    PvGeMemoryFiler filer;
    EXPECT_EQ(KtGeDwgIO::outFields(&filer, KtGeLine3d(KtGePoint3d(1, 0, 0), KtGeVector3d(2, 0, 0))),
              Tavo::eOk);
    EXPECT_EQ(KtGeDwgIO::outFields(&filer, KtGeLineSeg2d(KtGePoint2d(1, 1), KtGePoint2d(4, 5))),
              Tavo::eOk);
    filer.rewind();
    KtGePoint3d p;
    KtGeVector3d v;
    EXPECT_EQ(filer.readPoint3d(&p), Tavo::eOk);
    EXPECT_EQ(filer.readVector3d(&v), Tavo::eOk);
    EXPECT_TRUE(v.isEqualTo(KtGeVector3d(2, 0, 0))); // not the unit direction
    // The raw fields were read first; this second pass goes through inFields. The segment follows
    // the line in the same stream, so it comes back right only if the line took exactly its own
    // fields.
    filer.rewind();
    KtGeLine3d line;
    EXPECT_EQ(KtGeDwgIO::inFields(&filer, line), Tavo::eOk);
    EXPECT_TRUE(line.evalPoint(1.0).isEqualTo(KtGePoint3d(3, 0, 0)));
    KtGeLineSeg2d seg;
    EXPECT_EQ(KtGeDwgIO::inFields(&filer, seg), Tavo::eOk);
    // The segment from (1, 1) to (4, 5) has the step (3, 4), and its end is recovered as start
    // plus step.
    EXPECT_TRUE(seg.endPoint().isEqualTo(KtGePoint2d(4, 5)));
}

TEST(KtGeDwgIO, CircArc3dCarriesAReservedDoubleFromVersion30)
{
    const KtGeCircArc3d arc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 2.5,
                            0.5, 2.0);
    // One version from each side of the limit: AC1024 files the arc without the extra double,
    // AC1027 with it.
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvGeMemoryFiler filer(version);
        EXPECT_EQ(KtGeDwgIO::outFields(&filer, arc), Tavo::eOk);
        filer.rewind();
        KtGePoint3d p;
        KtGeVector3d v;
        double d = -1.0;
        EXPECT_EQ(filer.readPoint3d(&p), Tavo::eOk);
        EXPECT_EQ(filer.readVector3d(&v), Tavo::eOk);
        EXPECT_EQ(filer.readVector3d(&v), Tavo::eOk);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(filer.readDouble(&d), Tavo::eOk);
        // The radius and angles, 2.5, 0.5 and 2.0, are all nonzero, so a 0.0 in d cannot be left
        // over from the three reads before.
        if (version == KtDb::kDwgAC1027) {
            EXPECT_EQ(filer.readDouble(&d), Tavo::eOk);
            EXPECT_EQ(d, 0.0);
        }
        EXPECT_EQ(filer.tell(), filer.buffer().length()); // nothing more

        KtGeCircArc3d out;
        // Checking the fields covers the writer; this pass shows that the reader takes the same
        // number of them for the version at hand.
        EXPECT_EQ(roundTrip(arc, out, version), Tavo::eOk);
        pvGeExpectSameArc(out, arc);
    }
}

TEST(KtGeDwgIO, ArcsRefuseZeroRadiiAndAReservedValueOtherThanZero)
{
    struct Case
    {
        const char *name;
        double radius;
        double reserved;
        Tavo::ErrorStatus expected;
    };

    // The reserved double is judged with a tolerance: 1e-11 passes and 1e-9 does not. The NaN row
    // matters because NaN compares false with everything, so a check of the form "radius <= 0"
    // would let it through.
    const Case cases[] = {
            {"sound", 2.0, 0.0, Tavo::eOk},
            {"reserved within 1e-10", 2.0, 1e-11, Tavo::eOk},
            {"reserved 1e-9", 2.0, 1e-9, Tavo::eMakeMeProxy},
            {"radius 0", 0.0, 0.0, Tavo::eMakeMeProxy},
            {"radius below 0", -1.0, 0.0, Tavo::eMakeMeProxy},
            {"radius NaN", std::nan(""), 0.0, Tavo::eMakeMeProxy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The default version of this filer has to be one that carries the reserved double;
        // otherwise the field would go unread and the 1e-9 row would succeed.
        PvGeMemoryFiler filer;
        // Radius 7.0 differs from every radius in the table, so it reveals whether the target was
        // written to.
        KtGeCircArc3d arc(KtGePoint3d(9, 9, 9), KtGeVector3d::kZAxis, 7.0);
        EXPECT_EQ(
                KtGeDwgIO::inFields(
                        stream(filer, [&](KtDbDwgFiler &f) { writeArc(f, c.radius, c.reserved); }),
                        arc),
                c.expected);
        EXPECT_EQ(arc.radius(), c.expected == Tavo::eOk ? 2.0 : 7.0); // unchanged on refusal
    }
    // An elliptical arc checks both radii the same way.
    PvGeMemoryFiler filer;
    // The stream below ends after the radii 2.0 and 0.0, with no angles, as the zero second radius
    // is meant to settle the outcome. The target's radius is noted first to show that the valid
    // 2.0 was not stored on the way.
    KtGeEllipArc3d ellipse;
    const double before = ellipse.majorRadius();
    EXPECT_EQ(KtGeDwgIO::inFields(stream(filer,
                                         [](KtDbDwgFiler &f) {
                                             (void)f.writePoint3d(KtGePoint3d::kOrigin);
                                             (void)f.writeVector3d(KtGeVector3d::kXAxis);
                                             (void)f.writeVector3d(KtGeVector3d::kYAxis);
                                             (void)f.writeDouble(2.0);
                                             (void)f.writeDouble(0.0);
                                         }),
                                  ellipse),
              Tavo::eMakeMeProxy);
    EXPECT_EQ(ellipse.majorRadius(), before);
}

TEST(KtGeDwgIO, CountedBlocksRefuseCountsTheDataCannotHold)
{
    struct Case
    {
        const char *name;
        int logical;
        int physical;
        Tavo::ErrorStatus expected;
    };

    // The stream holds a single point whatever the counts say. A physical length of 3 is accepted
    // with a logical length of 1, since spare capacity needs no data behind it, yet INT_MAX is
    // refused even as mere capacity.
    const Case cases[] = {
            {"physical below logical", 2, 1, Tavo::eMakeMeProxy},
            {"negative", -1, -1, Tavo::eMakeMeProxy},
            {"negative logical", -5, 0, Tavo::eMakeMeProxy},
            {"2^31-1 points", INT_MAX, INT_MAX, Tavo::eMakeMeProxy},
            {"physical beyond the data", 1, INT_MAX, Tavo::eMakeMeProxy},
            {"larger physical of another writer", 1, 3, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto write = [&](KtDbDwgFiler &f) {
            (void)f.writeInt32(c.logical);
            (void)f.writeInt32(c.physical);
            (void)f.writeInt32(8);
            (void)f.writePoint3d(KtGePoint3d(1, 2, 3));
        };
        KtArray<KtGePoint3d> points;
        points.append(KtGePoint3d(7, 7, 7));
        PvGeMemoryFiler memory;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(KtGeDwgIO::inFields(stream(memory, write), points), c.expected);
        // The time limit catches a reader that allocates or loops before it checks the count: at
        // three doubles a point, 2^31-1 points would take about 51 GB.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        if (c.expected == Tavo::eOk) {
            ASSERT_EQ(points.length(), 1);
            // The filed capacity is adopted, not cut down to the single element present.
            EXPECT_EQ(points.physicalLength(), 3);
            EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 2, 3)));
            continue;
        }
        ASSERT_EQ(points.length(), 1); // untouched
        EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(7, 7, 7)));

        // The same through a bit stream.
        PvFlatMemBuf buf;
        // Here the remaining data is measured by another filer, so the refusal is tested against a
        // second way of counting. The writer is closed before the reader opens the buffer they
        // share.
        PvDwgStreamFiler writer;
        writer.openW(&buf);
        write(writer);
        writer.close();
        PvDwgStreamFiler reader;
        reader.openR(&buf);
        EXPECT_EQ(KtGeDwgIO::inFields(&reader, points), c.expected);
        // The array still holds its one starting point from the refusal above, so the length shows
        // that this second refusal left it alone too.
        EXPECT_EQ(points.length(), 1);
    }
}

TEST(KtGeDwgIO, NurbsCurvesRefuseCountsThatDisagree)
{
    struct Case
    {
        const char *name;
        NurbStream stream;
        Tavo::ErrorStatus expected;
    };

    // Builds a row from a fresh consistent stream plus one change, so that a refusal can be traced
    // to that change.
    const auto with = [](const std::function<void(NurbStream &)> &change) {
        NurbStream s;
        change(s);
        return s;
    };
    // Weights may be absent altogether, but if present there must be one per point, so 0 passes
    // and 2 of 5 does not. The grow lengths of weights and points are compared as well: 4 or 16 in
    // place of 8 is refused although the elements themselves are complete.
    const Case cases[] = {
            {"sound", NurbStream(), Tavo::eOk},
            {"no weights", with([](NurbStream &s) { s.weights = 0; }), Tavo::eOk},
            {"periodic", with([](NurbStream &s) { s.periodic = true; }), Tavo::eMakeMeProxy},
            {"one knot short", with([](NurbStream &s) { s.knots = 8; }), Tavo::eMakeMeProxy},
            {"weights for some points", with([](NurbStream &s) { s.weights = 2; }),
             Tavo::eMakeMeProxy},
            {"negative degree", with([](NurbStream &s) {
                 // The knot count is lowered along with the degree so that the sum still fits: 5
                 // points - 1 + 1 = 5 knots. The negative degree itself is then the reason to
                 // refuse.
                 s.degree = -1;
                 s.knots = 5;
             }),
             Tavo::eMakeMeProxy},
            {"weights grow length", with([](NurbStream &s) { s.weightGrow = 4; }),
             Tavo::eMakeMeProxy},
            {"points grow length", with([](NurbStream &s) { s.pointGrow = 16; }),
             Tavo::eMakeMeProxy},
            {"2^31-1 knots", with([](NurbStream &s) { s.knots = INT_MAX; }), Tavo::eMakeMeProxy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stream.knots == INT_MAX) {
            // Writing that many knots is not the point: only the counts are there.
            PvGeMemoryFiler filer;
            KtGeNurbCurve3d curve;
            EXPECT_EQ(KtGeDwgIO::inFields(stream(filer,
                                                 [](KtDbDwgFiler &f) {
                                                     (void)f.writeBool(false);
                                                     (void)f.writeBool(false);
                                                     (void)f.writeInt32(3);
                                                     (void)f.writeDouble(0.0);
                                                     // The stream ends after these three numbers, so the
                                                     // reader has to reject the count before it reserves
                                                     // space or asks for a knot.
                                                     for (int n : {INT_MAX, INT_MAX, 8})
                                                         (void)f.writeInt32(n);
                                                 }),
                                          curve),
                      c.expected);
            continue;
        }
        PvGeMemoryFiler filer;
        // Starting from a complete curve makes a partial update visible: after a refusal the
        // degree, knots and points must still be those of the sample.
        KtGeNurbCurve3d curve = pvGeSampleNurb();
        const Tavo::ErrorStatus es = KtGeDwgIO::inFields(
                stream(filer, [&](KtDbDwgFiler &f) { c.stream.write(f); }), curve);
        EXPECT_EQ(es, c.expected);
        if (es == Tavo::eOk) {
            EXPECT_EQ(curve.numControlPoints(), 5);
        } else {
            pvGeExpectSameNurb(curve, pvGeSampleNurb()); // unchanged
        }
    }
}

TEST(KtGeDwgIO, PeriodicNurbsFlags)
{
    // Eight evenly spaced knots suit degree 3 and four points, as 4 + 3 + 1 = 8, so the counts
    // give no cause for refusal.
    const double knotValues[] = {0, 1, 2, 3, 4, 5, 6, 7};
    KtArray<KtGePoint2d> points;
    for (int i = 0; i < 4; ++i)
        points.append(KtGePoint2d(std::cos(i * 1.5), std::sin(i * 1.5)));
    KtGeNurbCurve2d periodic2d(3, KtGeKnotVector(8, knotValues, 1e-9), points, true);
    double period = 0.0;
    // Makes sure that the curve really is periodic; without this, the refusal below could stem
    // from something else.
    ASSERT_TRUE(periodic2d.isPeriodic(period));
    KtGeNurbCurve2d out2d;
    // Writing succeeds, as roundTrip expects eOk from outFields, and it is the read that turns the
    // periodic flag down.
    EXPECT_EQ(roundTrip(periodic2d, out2d), Tavo::eMakeMeProxy);

    // The 3D form writes the flag clear and comes back as a plain curve of the same data.
    KtGeNurbCurve3d nurb = pvGeSampleNurb(), out3d;
    PvFlatMemBuf buf;
    PvDwgStreamFiler writer;
    writer.openW(&buf);
    EXPECT_EQ(KtGeDwgIO::outFields(&writer, nurb), Tavo::eOk);
    writer.close();
    PvDwgStreamFiler reader;
    reader.openR(&buf);
    EXPECT_EQ(KtGeDwgIO::inFields(&reader, out3d), Tavo::eOk);
    pvGeExpectSameNurb(out3d, nurb);
    // The variable period is just an output argument here; the result that counts is the returned
    // false.
    EXPECT_FALSE(out3d.isPeriodic(period));
}

// The calls are spread over both directions, two types written and two read. The filer is empty,
// so the reads must report the missing form before they ask for data, and the final length of 0
// shows that the writes left no partial fields behind.
TEST(KtGeDwgIO, TypesWithoutADwgFormTouchNothing)
{
    PvGeMemoryFiler filer;
    KtGeCone cone;
    KtGeSphere sphere;
    KtGeCompositeCurve3d composite;
    KtGeNurbSurface surface;
    EXPECT_EQ(KtGeDwgIO::outFields(&filer, cone), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtGeDwgIO::inFields(&filer, sphere), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtGeDwgIO::outFields(&filer, composite), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtGeDwgIO::inFields(&filer, surface), Tavo::eNotImplementedYet);
    EXPECT_EQ(filer.buffer().length(), 0);
}
