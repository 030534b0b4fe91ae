// The lightweight polyline's curve extension: offsets, extending an end to a point and filling
// a polyline from a composite curve.

#include "KtDbCircle.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineCurvePE.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeCircArc3d.h"
#include "KtGeCompositeCurve3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kOffsetTestPi = 3.14159265358979323846;

/// Internal services that answer OFFSETGAPTYPE with what the test sets.
class PlineOffsetGapServices : public PvDbTestInternalServices
{
public:
    // Answers for one variable only. Any other name gets -5001 and leaves value untouched; 5100
    // goes with a filled value.
    int ktedGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        // Wrapping the name in a wstring compares the characters; comparing the two pointers would
        // not.
        if (std::wstring(name) != L"OFFSETGAPTYPE")
            return -5001;
        value->resval.rint = gapType;
        return 5100;
    }

    // 0 asks for extended, sharp corners.
    short gapType = 0;
};

// Stands in as the application's host during a test, so that code asking for system variables
// reaches the gap type held here. File lookups through it find nothing.
class PlineOffsetGapHost : public KtDbHostApplicationServices
{
public:
    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    // Hands out the address of a member, so the pointer is valid only as long as the host itself.
    TavoInternalServices *tavoInternalServices() override { return &internal; }

    PlineOffsetGapServices internal;
};

/// The extension attached to the polyline's class for one test.
class KtDbPolylineOffsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime is shared by the whole process and outlives a single test, so it is started
        // only if it is not there yet.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        // The classes have to be registered before the addX below, which needs the descriptors of
        // both the polyline and the extension.
        ktdbRxInitPredefinedClasses();
        KtDbCurvePE::rxInit();
        KtDbPolylineCurvePE::rxInit();
        // addX returns the extension that was attached before, or null. It is kept so that
        // TearDown can put it back.
        m_attached = KtDbPolyline::desc()->addX(KtDbPolylineCurvePE::desc(), &m_extension);
        // Read before the test host is installed; afterwards the former services could no longer
        // be found here.
        m_former = s_pServices;
        (void)ktdbSetHostApplicationServices(&m_host);
    }

    // Both the host and the extension are members of the fixture and are destroyed with it, so the
    // global pointer and the class must let go of them first. One test has already detached the
    // extension by itself, which is why the result of delX is ignored.
    void TearDown() override
    {
        (void)ktdbSetHostApplicationServices(m_former);
        // The extension attached at start-up goes back for the tests that follow.
        (void)KtDbPolyline::desc()->delX(KtDbPolylineCurvePE::desc());
        if (m_attached)
            (void)KtDbPolyline::desc()->addX(KtDbPolylineCurvePE::desc(), m_attached);
    }

    // Builds a polyline from its vertices and then sets the bulges by index. Bulge i belongs to
    // the segment leaving vertex i, and on a closed polyline the last one shapes the closing
    // segment. A shorter bulge list leaves the remaining segments straight. More bulges than
    // points would fail the assertion.
    static void fill(KtDbPolyline &pline, std::initializer_list<KtGePoint2d> points,
                     std::initializer_list<double> bulges = {}, bool closed = false)
    {
        unsigned int i = 0;
        for (const KtGePoint2d &p : points)
            ASSERT_EQ(pline.addVertexAt(i++, p), Tavo::eOk);
        i = 0;
        for (double b : bulges)
            ASSERT_EQ(pline.setBulgeAt(i++, b), Tavo::eOk);
        pline.setClosed(closed);
    }

    // Attached to the class by address, so it must stay in place until TearDown has detached it.
    KtDbPolylineCurvePE m_extension;
    KtRxObject *m_attached = nullptr;
    PlineOffsetGapHost m_host;
    KtDbHostApplicationServices *m_former = nullptr;
};

// An expected vertex in the polyline's own plane, with the bulge of the segment that leaves it.
struct OffsetVertex
{
    double x;
    double y;
    double bulge;
};

/// The single offset polyline of curves, taken over from the array.
std::unique_ptr<KtDbPolyline> offsetOnly(KtArray<void *> &curves)
{
    EXPECT_EQ(curves.length(), 1);
    if (curves.length() != 1)
        return nullptr;
    // The array holds untyped pointers, so the entry is first read as a KtRxObject; the class cast
    // then checks the real type and gives null for anything but a polyline.
    auto *object = static_cast<KtRxObject *>(curves[0]);
    KtDbPolyline *pline = KtDbPolyline::cast(object);
    EXPECT_NE(pline, nullptr);
    // From here the caller owns the curve, while the array still holds its address. Calling this
    // twice on the same entry would delete the object twice.
    return std::unique_ptr<KtDbPolyline>(pline);
}

// Compares vertex by vertex in order, so the start vertex and the direction count as well as the
// shape.
void expectOffsetVertices(const KtDbPolyline &pline, const std::vector<OffsetVertex> &wanted,
                          bool closed)
{
    EXPECT_EQ(pline.isClosed(), closed);
    // Fatal, because the loop indexes wanted by the polyline's own count and would run past its
    // end if the two differed.
    ASSERT_EQ(pline.numVerts(), wanted.size());
    for (unsigned int i = 0; i < pline.numVerts(); ++i) {
        SCOPED_TRACE(i);
        KtGePoint2d p;
        double bulge = 0.0;
        ASSERT_EQ(pline.getPointAt(i, p), Tavo::eOk);
        ASSERT_EQ(pline.getBulgeAt(i, bulge), Tavo::eOk);
        EXPECT_NEAR(p.x, wanted[i].x, 1e-9);
        EXPECT_NEAR(p.y, wanted[i].y, 1e-9);
        EXPECT_NEAR(bulge, wanted[i].bulge, 1e-9);
    }
}

} // namespace

TEST_F(KtDbPolylineOffsetTest, SquareOffsetsInsideAndOutside)
{
    KtDbPolyline square;
    fill(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
    // Only the first segment gets a width. The offset must carry it over as 0.5 in both
    // directions, not scaled with the new size.
    ASSERT_EQ(square.setWidthsAt(0, 0.5, 0.5), Tavo::eOk);

    struct Case
    {
        const char *name;
        double distance;
        std::vector<OffsetVertex> vertices;
    };

    const Case cases[] = {
            {"left of a counter-clockwise square is inside",
             1.0,
             {{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}}},
            {"negative goes outside", -1.0, {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<void *> curves;
        ASSERT_EQ(square.getOffsetCurves(c.distance, curves), Tavo::eOk);
        const std::unique_ptr<KtDbPolyline> offset = offsetOnly(curves);
        ASSERT_NE(offset, nullptr);
        expectOffsetVertices(*offset, c.vertices, true);
        double start = 0.0;
        double end = 0.0;
        ASSERT_EQ(offset->getWidthsAt(0, start, end), Tavo::eOk);
        EXPECT_DOUBLE_EQ(start, 0.5);
    }

    // Seen against the opposite normal the sides change places.
    KtArray<void *> curves;
    // Distance 1 against -Z must give what distance -1 gave above. The vertices remain in the
    // square's own coordinates.
    ASSERT_EQ(square.getOffsetCurvesGivenPlaneNormal(-KtGeVector3d::kZAxis, 1.0, curves),
              Tavo::eOk);
    const std::unique_ptr<KtDbPolyline> flipped = offsetOnly(curves);
    ASSERT_NE(flipped, nullptr);
    expectOffsetVertices(*flipped, {{-1, -1, 0}, {11, -1, 0}, {11, 11, 0}, {-1, 11, 0}}, true);
}

TEST_F(KtDbPolylineOffsetTest, GapTypeShapesTheOpenedCorners)
{
    KtDbPolyline square;
    fill(square, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}, true);
    // A quarter circle about each corner, travelled counter-clockwise like the square.
    const double fillet = std::tan(kOffsetTestPi / 8.0);

    struct Case
    {
        const char *name;
        short gapType;
        std::vector<OffsetVertex> vertices;
        double area;
    };

    // Outside, the square of side 4 gains four strips of 4 by 1, so 16 + 16 = 32 before the
    // corners. Sharp corners add four unit squares, 36; fillets add four quarter circles of radius
    // 1, pi; chamfers add four triangles of 0.5, 34. With types 1 and 2 each corner becomes two
    // vertices, (4,0) turning into (4,-1) and (5,0).
    const Case cases[] = {
            {"extended", 0, {{-1, -1, 0}, {5, -1, 0}, {5, 5, 0}, {-1, 5, 0}}, 36.0},
            {"filleted",
             1,
             {{0, -1, 0},
              {4, -1, fillet},
              {5, 0, 0},
              {5, 4, fillet},
              {4, 5, 0},
              {0, 5, fillet},
              {-1, 4, 0},
              {-1, 0, fillet}},
             32.0 + kOffsetTestPi},
            {"chamfered",
             2,
             {{0, -1, 0},
              {4, -1, 0},
              {5, 0, 0},
              {5, 4, 0},
              {4, 5, 0},
              {0, 5, 0},
              {-1, 4, 0},
              {-1, 0, 0}},
             34.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before the offset is asked for, because the gap type is read through the
        // host and is not an argument of the call.
        m_host.internal.gapType = c.gapType;
        KtArray<void *> outside;
        ASSERT_EQ(square.getOffsetCurves(-1.0, outside), Tavo::eOk);
        const std::unique_ptr<KtDbPolyline> grown = offsetOnly(outside);
        ASSERT_NE(grown, nullptr);
        expectOffsetVertices(*grown, c.vertices, true);
        double area = 0.0;
        ASSERT_EQ(grown->getArea(area), Tavo::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);

        // Inside, the offsets overlap at every corner and are trimmed whatever the gap type.
        KtArray<void *> inside;
        ASSERT_EQ(square.getOffsetCurves(1.0, inside), Tavo::eOk);
        const std::unique_ptr<KtDbPolyline> shrunk = offsetOnly(inside);
        ASSERT_NE(shrunk, nullptr);
        expectOffsetVertices(*shrunk, {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}}, true);
    }
}

TEST_F(KtDbPolylineOffsetTest, RoundedSlotKeepsItsArcsAtBothSides)
{
    // Two straight sides joined by two half circles of radius 1, counter-clockwise.
    KtDbPolyline slot;
    // Bulges 1 and 3 are the half circles: from (10,0) to (10,2), and the closing segment from
    // (0,2) back to (0,0).
    fill(slot, {{0, 0}, {10, 0}, {10, 2}, {0, 2}}, {0, 1, 0, 1}, true);

    struct Case
    {
        const char *name;
        double distance;
        std::vector<OffsetVertex> vertices;
    };

    // The arcs keep their centres and half turns, so the bulge stays 1 while the radius changes
    // from 1 to 0.5 or 2. Lines and arcs are tangent here, so their offsets meet without a gap to
    // fill.
    const Case cases[] = {
            {"inside", 0.5, {{0, 0.5, 0}, {10, 0.5, 1}, {10, 1.5, 0}, {0, 1.5, 1}}},
            {"outside", -1.0, {{0, -1, 0}, {10, -1, 1}, {10, 3, 0}, {0, 3, 1}}},
    };
    // The offset stays in the polyline's own coordinates whatever its plane.
    for (const KtGeVector3d &normal :
         {KtGeVector3d::kZAxis, -KtGeVector3d::kZAxis, KtGeVector3d(1, 1, 1).normal()}) {
        // Distance is measured against the polyline's own normal, so flipping that normal does not
        // swap inside and outside as passing an opposite plane normal does.
        ASSERT_EQ(slot.setNormal(normal), Tavo::eOk);
        slot.setElevation(3.0);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            KtArray<void *> curves;
            ASSERT_EQ(slot.getOffsetCurves(c.distance, curves), Tavo::eOk);
            const std::unique_ptr<KtDbPolyline> offset = offsetOnly(curves);
            ASSERT_NE(offset, nullptr);
            expectOffsetVertices(*offset, c.vertices, true);
            EXPECT_TRUE(offset->normal().isEqualTo(normal));
            EXPECT_DOUBLE_EQ(offset->elevation(), 3.0);
        }
    }
}

TEST_F(KtDbPolylineOffsetTest, OpenCornerWithAnArcStaysOpenAndMeetsAtTheCorner)
{
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    KtArray<void *> curves;
    ASSERT_EQ(pline.getOffsetCurves(1.0, curves), Tavo::eOk);
    const std::unique_ptr<KtDbPolyline> offset = offsetOnly(curves);
    ASSERT_NE(offset, nullptr);
    // The corner at (10,0) turns left, towards the offset, and is trimmed to (9,1). The one at
    // (10,10) turns right and is extended to (9,11). The free ends just shift sideways.
    expectOffsetVertices(*offset, {{0, 1, 0}, {9, 1, 0}, {9, 11, 0}, {20, 11, 0}}, false);

    // A line into a quarter arc about (5, 5) that leaves the corner at 45 degrees: the offsets
    // meet where the offset line crosses the offset circle.
    KtDbPolyline withArc;
    fill(withArc, {{0, 0}, {10, 0}, {10, 10}}, {0, std::tan(kOffsetTestPi / 8.0)});
    // Empties the list without deleting the first offset, which its unique_ptr owns; offsetOnly
    // wants exactly one entry.
    curves.setLogicalLength(0);
    ASSERT_EQ(withArc.getOffsetCurves(-1.0, curves), Tavo::eOk);
    const std::unique_ptr<KtDbPolyline> arcOffset = offsetOnly(curves);
    ASSERT_NE(arcOffset, nullptr);
    EXPECT_FALSE(arcOffset->isClosed());
    ASSERT_EQ(arcOffset->numVerts(), 3u);
    KtGePoint3d end;
    ASSERT_EQ(arcOffset->getEndPoint(end), Tavo::eOk);
    EXPECT_NEAR(end.distanceTo(KtGePoint3d(5, 5, 0)), 5.0 * std::sqrt(2.0) + 1.0, 1e-9);
    KtGePoint2d corner;
    ASSERT_EQ(arcOffset->getPointAt(1, corner), Tavo::eOk);
    EXPECT_NEAR(corner.y, -1.0, 1e-9);
    // The arc's radius 5 * sqrt(2) grows by 1, and its square is 51 + 10 * sqrt(2). The line y =
    // -1 lies 6 below the centre, so 36 comes off and x is 5 + sqrt(15 + 10 * sqrt(2)), about
    // 10.4.
    EXPECT_NEAR(corner.x, 5.0 + std::sqrt(15.0 + 10.0 * std::sqrt(2.0)), 1e-9);
    double bulge = 0.0;
    ASSERT_EQ(arcOffset->getBulgeAt(1, bulge), Tavo::eOk);
    // Only the sign is checked: the arc now starts at the crossing, so it sweeps slightly more
    // than a quarter circle.
    EXPECT_GT(bulge, 0.0);
}

TEST_F(KtDbPolylineOffsetTest, OffsetsThatLeaveNothingOrDoNotApplyFail)
{
    KtDbPolyline square;
    fill(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
    KtArray<void *> curves;
    // Half the side is 5, so moving each side in by 6 leaves no area.
    EXPECT_EQ(square.getOffsetCurves(6.0, curves), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(curves.length(), 0);
    // The given normal lies in the polyline's plane, so it defines no left or right side for the
    // offset.
    EXPECT_EQ(square.getOffsetCurvesGivenPlaneNormal(KtGeVector3d::kXAxis, 1.0, curves),
              Tavo::eInvalidInput);
    KtDbPolyline single;
    fill(single, {{0, 0}});
    // A single vertex has no segment to offset.
    EXPECT_EQ(single.getOffsetCurves(1.0, curves), Tavo::eInvalidInput);
    KtDbCircle circle(KtGePoint3d(), KtGeVector3d::kZAxis, 1.0);
    // Called on the extension directly, since it is attached to the polyline's class and a circle
    // would not reach it by itself.
    EXPECT_EQ(m_extension.getOffsetCurves(&circle, 1.0, curves), Tavo::eInvalidInput);
    EXPECT_EQ(m_extension.extend(&square, 2.0), Tavo::eNotImplementedYet);
    EXPECT_EQ(curves.length(), 0);

    (void)KtDbPolyline::desc()->delX(KtDbPolylineCurvePE::desc());
    // The same call with a distance that worked before now fails, which shows that the polyline
    // leaves offsets to the attached extension.
    EXPECT_EQ(square.getOffsetCurves(-1.0, curves), Tavo::eNotApplicable);
}

TEST_F(KtDbPolylineOffsetTest, ExtendingAnEndToAPoint)
{
    struct Case
    {
        const char *name;
        bool start;
        KtGePoint3d point;
        Tavo::ErrorStatus status;
        unsigned int vertex;
        double x;
    };

    // The two ends differ: the end may be pulled back into the segment, while the start may only
    // move outwards. On a refusal the vertex must stay where it was, hence the expected 0 and 10.
    const Case cases[] = {
            {"start backwards", true, {-5, 0, 0}, Tavo::eOk, 0, -5},
            {"start into the segment", true, {5, 0, 0}, Tavo::eInvalidInput, 0, 0},
            {"end shortened", false, {5, 0, 0}, Tavo::eOk, 1, 5},
            {"end beyond", false, {12, 0, 0}, Tavo::eOk, 1, 12},
            {"off the line", false, {12, 1, 0}, Tavo::eInvalidInput, 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPolyline pline;
        fill(pline, {{0, 0}, {10, 0}});
        EXPECT_EQ(m_extension.extend(&pline, c.start, c.point), c.status);
        KtGePoint2d p;
        ASSERT_EQ(pline.getPointAt(c.vertex, p), Tavo::eOk);
        EXPECT_NEAR(p.x, c.x, 1e-12);
    }

    // Bulge 1 from (0, 0) to (2, 0) turns counter-clockwise through (1, -1).
    const double r = 1.0 / std::sqrt(2.0);
    KtDbPolyline arc;
    fill(arc, {{0, 0}, {2, 0}}, {1.0});
    // This point lies on the arc, at its middle. Unlike a line, an arc cannot be shortened at its
    // end.
    EXPECT_EQ(m_extension.extend(&arc, false, KtGePoint3d(1, -1, 0)), Tavo::eInvalidInput);
    // Only 1e-9 away from the circle, and still refused: the point must lie on the curve within a
    // tighter tolerance.
    EXPECT_EQ(m_extension.extend(&arc, false, KtGePoint3d(1 + r + 1e-9, r, 0)),
              Tavo::eInvalidInput);
    ASSERT_EQ(m_extension.extend(&arc, false, KtGePoint3d(1 + r, r, 0)), Tavo::eOk);
    KtGePoint2d end;
    double bulge = 0.0;
    ASSERT_EQ(arc.getPointAt(1, end), Tavo::eOk);
    ASSERT_EQ(arc.getBulgeAt(0, bulge), Tavo::eOk);
    EXPECT_NEAR(end.x, 1 + r, 1e-12);
    EXPECT_NEAR(end.y, r, 1e-12);
    // The arc about (1,0) swept 180 degrees and goes on to the point at 45 degrees, 225 in all or
    // 1.25 * pi. A quarter of that is 56.25 degrees, giving a bulge of about 1.5.
    EXPECT_NEAR(bulge, std::tan(1.25 * kOffsetTestPi / 4.0), 1e-9);

    KtDbCircle circle(KtGePoint3d(), KtGeVector3d::kZAxis, 1.0);
    EXPECT_EQ(m_extension.extend(&circle, true, KtGePoint3d()), Tavo::eInvalidInput);
}

TEST_F(KtDbPolylineOffsetTest, FillingFromALineAndAnArcBackClosesTheTarget)
{
    KtDbPolyline source;
    KtArray<KtGeCurve3d *> pieces;
    pieces.append(new KtGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    pieces.append(new KtGeCircArc3d(KtGePoint3d(1, 0, 0), KtGePoint3d(0.5, 0.5, 0),
                                    KtGePoint3d(0, 0, 0)));
    // One flag for each piece; 1 hands the piece to the composite, which is why the test never
    // deletes the two curves.
    KtArray<int> owned;
    owned.append(1);
    owned.append(1);
    const KtGeCompositeCurve3d composite(pieces, owned);

    KtDbPolyline target;
    // Without a source the fill reports false. The source below has no vertices, yet it has to be
    // passed.
    EXPECT_FALSE(KtDbPolylineCurvePE::fillPLineWithCompositeCurve(nullptr, &target, composite));
    ASSERT_TRUE(KtDbPolylineCurvePE::fillPLineWithCompositeCurve(&source, &target, composite));
    // The arc ends where the line began, so the target is closed and the shared point is not
    // stored a third time. The arc from (1,0) over (0.5,0.5) is a counter-clockwise half circle,
    // hence the bulge 1 at the second vertex.
    expectOffsetVertices(target, {{0, 0, 0}, {1, 0, 1}}, true);
}
