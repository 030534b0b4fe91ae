// Geometry values as DXF groups: the group sequences, round trips through a recording filer and
// through the real output and input filers, and the refusals of short or contradicting groups.
#include "KtGeDxfIO.h"

#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtGeAugPolyline3d.h"
#include "KtGeCircArc2d.h"
#include "KtGeCircArc3d.h"
#include "KtGeCone.h"
#include "KtGeEllipArc3d.h"
#include "KtGeInterval.h"
#include "KtGeMatrix2d.h"
#include "KtGeNurbCurve2d.h"
#include "KtGeNurbCurve3d.h"
#include "KtGePlane.h"
#include "KtGeRay2d.h"
#include "KtRxModuleGlobal.h"
#include "PvFlatMemBuf.h"
#include "PvGeFilingTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<short>;

// The start angle 0.5 and end angle 2.0 are both non-zero, so an end angle can't be mistaken for
// the closing 0 that follows it at version 31.
const KtGeCircArc3d kArc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis, 2.5, 0.5,
                         2.0);

// The resbuf starts zeroed, so with a point code and real 0.0 the item reads as the origin.
// Nothing ties the code to the value's kind, which lets a test append an item that a reader should
// refuse.
void addGroup(PvGeGroupFiler &f, short code, double real)
{
    resbuf rb{};
    rb.restype = code;
    rb.resval.rreal = real;
    f.groups.push_back(rb);
}

// Code 90 carries each count of an array block. The tests call this three times per block, in the
// order logical length, physical length, grow length.
void addCount(PvGeGroupFiler &f, int value)
{
    resbuf rb{};
    rb.restype = 90;
    rb.resval.rlong = value;
    f.groups.push_back(rb);
}

} // namespace

// Each case writes into a fresh filer and compares only the group codes, order and number
// included. The NURBS case has 32 groups: 4 leading ones, then 3 counts with 9 knots, 3 counts
// with 5 weights and 3 counts with 5 points. A half-bounded interval still writes both flags and
// both bounds.
TEST(KtGeDxfIO, GroupSequences)
{
    struct Case
    {
        const char *name;
        std::function<void(PvGeGroupFiler &)> write;
        Codes codes;
    };

    const Case cases[] = {
            {"empty array",
             [](PvGeGroupFiler &f) { (void)KtGeDxfIO::outFields(&f, KtArray<double>()); },
             {90, 90, 90}},
            {"interval",
             [](PvGeGroupFiler &f) { (void)KtGeDxfIO::outFields(&f, KtGeInterval(true, 1.0)); },
             {40, 70, 70, 40, 40}},
            {"plane",
             [](PvGeGroupFiler &f) { (void)KtGeDxfIO::outFields(&f, KtGePlane()); },
             {70, 10, 10, 10}},
            {"3D NURBS",
             [](PvGeGroupFiler &f) { (void)KtGeDxfIO::outFields(&f, pvGeSampleNurb()); },
             {70, 70, 90, 40, 90, 90, 90, 40, 40, 40, 40, 40, 40, 40, 40, 40,
              90, 90, 90, 40, 40, 40, 40, 40, 90, 90, 90, 10, 10, 10, 10, 10}},
            {"3D arc at version 31",
             [](PvGeGroupFiler &f) { (void)KtGeDxfIO::outFields(&f, kArc); },
             {10, 10, 10, 40, 40, 40, 40}},
            {"3D arc at version 29",
             [](PvGeGroupFiler &f) {
                 // The version must change before the write, because the filer reports it through
                 // dwgVersion. At this version the arc ends with its end angle, giving six groups
                 // instead of seven.
                 f.m_version = KtDb::kDwgAC1024;
                 (void)KtGeDxfIO::outFields(&f, kArc);
             },
             {10, 10, 10, 40, 40, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGeGroupFiler filer;
        c.write(filer);
        EXPECT_EQ(filer.codes(), c.codes);
    }
    // The empty block's counts, and the arc's closing value.
    PvGeGroupFiler empty;
    (void)KtGeDxfIO::outFields(&empty, KtArray<KtGePoint3d>());
    // The third count is the grow length, written as 8 even when the array holds nothing.
    EXPECT_EQ(empty.groups[2].resval.rlong, 8);
    PvGeGroupFiler arc;
    (void)KtGeDxfIO::outFields(&arc, kArc);
    // This is the seventh group. The end angle, 2.0, sits just before it.
    EXPECT_EQ(arc.groups.back().resval.rreal, 0.0);
}

// All values go into one filer and are read back in the same order, so a reader that takes one
// group too many or too few shifts each value after it. No rewind is needed in between, because
// writing leaves the filer's read position at the start.
TEST(KtGeDxfIO, ValuesRoundTrip)
{
    PvGeGroupFiler filer;
    KtGeMatrix2d matrix;
    matrix.entry[0][2] = 5.0;
    // This entry lies in the bottom row, which is 0 0 1 in an affine matrix, so the check below
    // fails if a reader rebuilds that row instead of reading it.
    matrix.entry[2][1] = -1.5;
    const KtGeRay2d ray(KtGePoint2d(1, 1), KtGeVector2d(0, 3));
    const KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 1), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                 3.0, 1.0, 0.25, 3.0);
    // Each vector is (1, i, 0), so vector 2 must come back as (1, 2, 0). That tells it apart from
    // its neighbours and from the points, which are (i, 1, 0).
    KtArray<KtGePoint3d> pts;
    KtArray<KtGeVector3d> vecs;
    for (int i = 0; i < 3; ++i) {
        pts.append(KtGePoint3d(i, 1, 0));
        vecs.append(KtGeVector3d(1, i, 0));
    }
    const KtGeAugPolyline3d aug(pts, vecs);
    for (const KtGeInterval &i : {KtGeInterval(), KtGeInterval(false, 2.0)})
        EXPECT_EQ(KtGeDxfIO::outFields(&filer, i), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, matrix), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, ray), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, kArc), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, ellipse), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, pvGeSampleNurb()), Tavo::eOk);
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, aug), Tavo::eOk);

    // This interval starts bounded at both ends, so the check after the read passes only if the
    // reader clears both bounds.
    KtGeInterval unbounded(1.0, 2.0), above;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, unbounded), Tavo::eOk);
    EXPECT_FALSE(unbounded.isBoundedBelow() || unbounded.isBoundedAbove());
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, above), Tavo::eOk);
    EXPECT_TRUE(above.isBoundedAbove() && !above.isBoundedBelow());
    EXPECT_EQ(above.upperBound(), 2.0);
    KtGeMatrix2d matrixOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, matrixOut), Tavo::eOk);
    EXPECT_EQ(matrixOut.entry[2][1], -1.5);
    KtGeRay2d rayOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, rayOut), Tavo::eOk);
    // Evaluating both rays at the same parameter checks start point and direction together.
    EXPECT_TRUE(rayOut.evalPoint(1.0).isEqualTo(ray.evalPoint(1.0)));
    KtGeCircArc3d arcOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, arcOut), Tavo::eOk);
    pvGeExpectSameArc(arcOut, kArc);
    KtGeEllipArc3d ellipseOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, ellipseOut), Tavo::eOk);
    EXPECT_DOUBLE_EQ(ellipseOut.minorRadius(), 1.0);
    KtGeNurbCurve3d nurbOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, nurbOut), Tavo::eOk);
    pvGeExpectSameNurb(nurbOut, pvGeSampleNurb());
    KtGeAugPolyline3d augOut;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, augOut), Tavo::eOk);
    // The assertion stops the test before getVector(2) could index past a shorter result.
    ASSERT_EQ(augOut.numFitPoints(), 3);
    EXPECT_TRUE(augOut.getVector(2).isEqualTo(KtGeVector3d(1, 2, 0)));
    // Nothing may be left over, which shows that the last reader also stopped at the end of its
    // own groups.
    EXPECT_EQ(filer.unread(), 0u);
}

// The six groups of the older form have no closing value, so the reader has to look at the group
// after the end angle. End of data there is refused, while a 290 lets the arc through.
TEST(KtGeDxfIO, ArcOfAnOlderVersionReadsBackOnlyBeforeA290)
{
    PvGeGroupFiler filer(KtDb::kDwgAC1024);
    (void)KtGeDxfIO::outFields(&filer, kArc);
    KtGeCircArc3d out;
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, out), Tavo::eMakeMeProxy); // nothing follows

    resbuf flag{};
    flag.restype = 290;
    flag.resval.rint = 1;
    filer.groups.push_back(flag);
    // The refused read used up all six arc groups, so without this the next read would start at
    // the 290.
    filer.rewind();
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, out), Tavo::eOk);
    pvGeExpectSameArc(out, kArc);
    EXPECT_EQ(filer.unread(), 1u); // the 290 stays for the caller

    // A closing value other than about 0, or a zero radius, refuses and keeps the arc.
    for (const double closing : {1e-9, -0.5}) {
        PvGeGroupFiler bad(KtDb::kDwgAC1024);
        (void)KtGeDxfIO::outFields(&bad, kArc);
        addGroup(bad, 40, closing);
        // Radius 9.0 occurs nowhere in the groups. If it survives the read, the reader did not
        // store a partial arc before refusing.
        KtGeCircArc3d kept(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 9.0);
        EXPECT_EQ(KtGeDxfIO::inFields(&bad, kept), Tavo::eMakeMeProxy);
        EXPECT_EQ(kept.radius(), 9.0);
    }
    // This filer uses the default version, so the closing 0 is present and the radius is the value
    // left to refuse.
    PvGeGroupFiler zero;
    (void)KtGeDxfIO::outFields(&zero, KtGeCircArc3d(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis,
                                                    KtGeVector3d::kXAxis, 0.0, 0.0, 1.0));
    KtGeCircArc3d kept(KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, 9.0);
    EXPECT_EQ(KtGeDxfIO::inFields(&zero, kept), Tavo::eMakeMeProxy);
    EXPECT_EQ(kept.radius(), 9.0);
}

// Each case writes three counts but one item only. The count of 2^31-1 would need about 51 GB for
// points of three doubles, so the reader must refuse it without relying on the claimed length.
TEST(KtGeDxfIO, CountsAndCodesThatTheGroupsCannotBack)
{
    struct Case
    {
        const char *name;
        int logical;
        int physical;
        short itemCode;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {"sound", 1, 1, 10, Tavo::eOk},
            {"physical below logical", 2, 1, 10, Tavo::eMakeMeProxy},
            {"negative", -1, -1, 10, Tavo::eMakeMeProxy},
            {"2^31-1 points", INT_MAX, INT_MAX, 10, Tavo::eMakeMeProxy},
            {"item of another code", 1, 1, 40, Tavo::eMakeMeProxy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGeGroupFiler filer;
        addCount(filer, c.logical);
        addCount(filer, c.physical);
        addCount(filer, 8);
        addGroup(filer, c.itemCode, 0.0);
        KtArray<KtGePoint3d> points;
        // The array already holds one point, so its length is 1 whether the read succeeds or is
        // refused. The x value tells the two apart: 0 when the point was replaced, 7 when the
        // array was left alone.
        points.append(KtGePoint3d(7, 7, 7));
        EXPECT_EQ(KtGeDxfIO::inFields(&filer, points), c.expected);
        EXPECT_EQ(points.length(), 1);
        EXPECT_EQ(points[0].x, c.expected == Tavo::eOk ? 0.0 : 7.0);
    }
}

// Each array block agrees with itself here, and the refusal has to come from comparing blocks. A
// cubic with 5 points needs 5 + 3 + 1 = 9 knots, and a rational one needs 5 weights. The last case
// keeps those numbers right and changes only the grow length of the weights.
TEST(KtGeDxfIO, NurbsCurvesRefuseCountsThatDisagree)
{
    struct Case
    {
        const char *name;
        int dropKnots;
        int dropWeights;
        int weightGrow;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {"sound", 0, 0, 8, Tavo::eOk},
            {"one knot short", 1, 0, 8, Tavo::eMakeMeProxy},
            {"weights for some points", 0, 2, 8, Tavo::eMakeMeProxy},
            {"weights grow length", 0, 0, 4, Tavo::eMakeMeProxy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGeGroupFiler written;
        (void)KtGeDxfIO::outFields(&written, pvGeSampleNurb());
        // Rebuild the groups with the counts changed: knots start at index 4, weights follow.
        PvGeGroupFiler filer;
        const std::vector<resbuf> &g = written.groups;
        // The first four groups, 70, 70, 90 and 40, come before the knot block and are kept as
        // written.
        filer.groups.assign(g.begin(), g.begin() + 4);
        const int knots = 9 - c.dropKnots;
        // Logical and physical length get the same number, so the block's own check passes and a
        // missing knot shows only against the point count.
        for (int n : {knots, knots, 8})
            addCount(filer, n);
        // Indices 4 to 6 held the old counts, so the knots start at 7. With one dropped, the first
        // eight are copied and the last is left out.
        filer.groups.insert(filer.groups.end(), g.begin() + 7, g.begin() + 7 + knots);
        const int weights = 5 - c.dropWeights;
        for (int n : {weights, weights, c.weightGrow})
            addCount(filer, n);
        // The weights start at 19, after 7 + 9 knots and their three counts. Dropping two keeps
        // the first three.
        filer.groups.insert(filer.groups.end(), g.begin() + 19, g.begin() + 19 + weights);
        // From index 24 on comes the point block, its counts included, which stays unchanged in
        // each case.
        filer.groups.insert(filer.groups.end(), g.begin() + 24, g.end());
        KtGeNurbCurve3d curve;
        EXPECT_EQ(KtGeDxfIO::inFields(&filer, curve), c.expected);
    }

    // A periodic 2D curve says so and reads back refused.
    const double knotValues[] = {0, 1, 2, 3, 4, 5, 6, 7};
    KtArray<KtGePoint2d> points;
    for (int i = 0; i < 4; ++i)
        points.append(KtGePoint2d(i, i % 2));
    PvGeGroupFiler periodic;
    (void)KtGeDxfIO::outFields(
            &periodic, KtGeNurbCurve2d(3, KtGeKnotVector(8, knotValues, 1e-9), points, true));
    // The second 70 group is the periodic flag.
    EXPECT_EQ(periodic.groups[1].resval.rint, 1);
    KtGeNurbCurve2d out;
    EXPECT_EQ(KtGeDxfIO::inFields(&periodic, out), Tavo::eMakeMeProxy);
}

// The status alone would not show a partial write, so the group list is checked as well.
TEST(KtGeDxfIO, TypesWithoutADxfFormTouchNothing)
{
    PvGeGroupFiler filer;
    KtGeCone cone;
    EXPECT_EQ(KtGeDxfIO::outFields(&filer, cone), Tavo::eNotImplementedYet);
    EXPECT_EQ(KtGeDxfIO::inFields(&filer, cone), Tavo::eNotImplementedYet);
    EXPECT_TRUE(filer.groups.empty());
}

// The values are written as DXF text, wrapped in a small document and read back through the input
// filer. They must be read in the order they were written, because the reader moves through a
// single stream.
TEST(KtGeDxfIO, ThroughTheRealFilers)
{
    // The runtime system may already have been started by an earlier test in the same process, so
    // it is initialised only when absent.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    auto *buffer = new PvFlatMemBuf;
    KtDbDxfFileOutStream out(buffer, 16);
    {
        KtDbDxfOutFiler writer(&out, nullptr, -1, KtDb::kDwgAC1027,
                               KtDb::kMaintenanceReleaseCurrent);
        EXPECT_EQ(KtGeDxfIO::outFields(&writer, kArc), Tavo::eOk);
        EXPECT_EQ(KtGeDxfIO::outFields(&writer, pvGeSampleNurb()), Tavo::eOk);
        EXPECT_EQ(KtGeDxfIO::outFields(&writer, KtGeInterval(-1.0, 4.0)), Tavo::eOk);
        EXPECT_EQ(KtGeDxfIO::outFields(&writer, KtGeCircArc2d(KtGePoint2d(1, 2), 3.0, 0.5, 1.5,
                                                              KtGeVector2d::kYAxis, true)),
                  Tavo::eOk);
        // The bytes are taken from the buffer below, so whatever the stream still holds must reach
        // it first.
        out.flushBuffer();
    }
    const std::string body(reinterpret_cast<const char *>(buffer->buffer()),
                           static_cast<std::size_t>(buffer->length()));
    // The header names AC1027, the version the writer was given, so both sides agree on the arc
    // form with the closing value.
    const std::string text =
            "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n9\n$HANDSEED\n5\nFFFF\n"
            "0\nENDSEC\n"
            + body + "0\nEOF\n";
    KtDbDatabase db(false, true);
    KtDbDxfInputStreamImp stream;
    stream.openBytes(text.data(), text.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler reader(&stream, nullptr, &db);
    resbuf rb{};
    // This skips the header so that the next group is the arc's first one. The code is tested
    // before the string because rstring shares a union with the other values and is a string only
    // for string groups.
    while (reader.readResBuf(&rb) == Tavo::eOk
           && !(rb.restype == 0 && std::wcscmp(rb.resval.rstring, L"ENDSEC") == 0)) {
    }
    KtGeCircArc3d arc;
    EXPECT_EQ(KtGeDxfIO::inFields(&reader, arc), Tavo::eOk);
    pvGeExpectSameArc(arc, kArc);
    KtGeNurbCurve3d nurb;
    EXPECT_EQ(KtGeDxfIO::inFields(&reader, nurb), Tavo::eOk);
    pvGeExpectSameNurb(nurb, pvGeSampleNurb());
    KtGeInterval interval;
    EXPECT_EQ(KtGeDxfIO::inFields(&reader, interval), Tavo::eOk);
    EXPECT_EQ(interval.lowerBound(), -1.0);
    EXPECT_EQ(interval.upperBound(), 4.0);
    // The 2D arc is written clockwise with its own reference vector, so losing the direction flag
    // shows up here.
    KtGeCircArc2d arc2d;
    EXPECT_EQ(KtGeDxfIO::inFields(&reader, arc2d), Tavo::eOk);
    EXPECT_TRUE(arc2d.center().isEqualTo(KtGePoint2d(1, 2)));
    EXPECT_TRUE(arc2d.isClockWise());
    EXPECT_DOUBLE_EQ(arc2d.endAng(), 1.5);
}
