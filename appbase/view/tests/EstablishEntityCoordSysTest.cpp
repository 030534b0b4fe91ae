// Coordinate systems aligned with entities, and the screen near points of arcs, circles and
// lines they use, in a viewport whose display system the test gives.
#include "EstablishEntityCoordSys.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbCircle.h"
#include "KtDbFace.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbShape.h"
#include "KtDbSolid.h"
#include "KtDbText.h"
#include "KtGeCircArc2d.h"
#include "KtGeContext.h"
#include "KtGeLineSeg2d.h"
#include "PvEntityTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoCommandGlobal.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoNearPoints.h"
#include "TavoSelectedEntInfo.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kEcsPi = 3.14159265358979323846;

/// A viewport whose world-to-display matrix the test sets (the ACS is the world).
class EcsTestViewport : public TavoViewport
{
public:
    const KtGeMatrix3d &wcs2dcsMtx() const override { return toDcs; }

    const KtGeMatrix3d &dcs2wcsMtx() const override { return fromDcs; }

    const KtGeMatrix3d &wcs2acsMtx() const override { return KtGeMatrix3d::kIdentity; }

    const KtGeMatrix3d &acs2wcsMtx() const override { return KtGeMatrix3d::kIdentity; }

    /// Display axes x, y (z = x x y, towards the viewer), as world vectors.
    void look(const KtGeVector3d &x, const KtGeVector3d &y)
    {
        fromDcs.setCoordSystem(KtGePoint3d::kOrigin, x, y, x.crossProduct(y));
        toDcs = fromDcs.inverse();
    }

    KtGeMatrix3d toDcs;
    KtGeMatrix3d fromDcs;
};

class EcsTestGraphics : public TavoGraphics
{
public:
    TavoViewport *activeTavoViewport() const override { return viewport; }

    TavoViewport *viewport = nullptr;
};

class EstablishEntityCoordSysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        graphics.viewport = &viewport;
        document.activeGraphics = &graphics;
    }

    // A point pick at point.
    TavoSelectedEntInfo *pickAt(const KtGePoint3d &point)
    {
        pick.selType = 0;
        pick.points.setLogicalLength(0);
        pick.points.push_back(point);
        return &pick;
    }

    EcsTestViewport viewport;
    EcsTestGraphics graphics;
    PvTestActiveDocument document;
    TavoSelectedEntInfo pick;
};

::testing::AssertionResult ecsIs(const KtGeCoordinateSystem &cs, const KtGePoint3d &origin,
                                 const KtGeVector3d &x, const KtGeVector3d &y)
{
    KtGePoint3d o;
    KtGeVector3d xa, ya;
    cs.get(o, xa, ya);
    if (o.distanceTo(origin) < 1e-9 && (xa - x).length() < 1e-9 && (ya - y).length() < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "origin (" << o.x << ", " << o.y << ", " << o.z << ") x (" << xa.x << ", " << xa.y
           << ", " << xa.z << ") y (" << ya.x << ", " << ya.y << ", " << ya.z << ")";
}

const KtGeCoordinateSystem kMarked(KtGePoint3d(7.0, 7.0, 7.0), KtGeVector3d(0.0, 0.0, 1.0),
                                   KtGeVector3d(1.0, 0.0, 0.0));

} // namespace

TEST_F(EstablishEntityCoordSysTest, OnlyTheExactListedClassesHaveARule)
{
    KtGeCoordinateSystem cs = kMarked;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, nullptr, nullptr, true), Tavo::eNullEntityPointer);
    // A multiple insert derives from the block reference but is not one.
    KtDbMInsertBlock minsert;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &minsert, nullptr, true), Tavo::eNotImplementedYet);
    EXPECT_TRUE(cs == kMarked);

    KtDbBlockReference reference;
    ASSERT_EQ(reference.setPosition(KtGePoint3d(1.0, 2.0, 3.0)), Tavo::eOk);
    ASSERT_EQ(reference.setRotation(1.0), Tavo::eOk);
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &reference, nullptr, false), Tavo::eOk);
    // The rotation is not used.
    EXPECT_TRUE(ecsIs(cs, KtGePoint3d(1.0, 2.0, 3.0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis));
}

TEST_F(EstablishEntityCoordSysTest, TextRunsAlongItsRotation)
{
    KtDbText text;
    ASSERT_EQ(text.setPosition(KtGePoint3d(4.0, 5.0, 0.0)), Tavo::eOk);
    ASSERT_EQ(text.setRotation(kEcsPi / 2.0), Tavo::eOk);
    KtGeCoordinateSystem cs;
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &text, nullptr, false), Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, KtGePoint3d(4.0, 5.0, 0.0), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis));
}

TEST_F(EstablishEntityCoordSysTest, AShapeRunsAlongItsRotationInItsOwnPlane)
{
    struct Case
    {
        const char *name;
        KtGeVector3d normal;
        KtGeVector3d x;
        KtGeVector3d y;
    };

    // The arbitrary-axis system of (1, 0, 0) has X along world Y and Y along world Z.
    const Case cases[] = {
            {"flat", KtGeVector3d::kZAxis, KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis},
            {"upright", KtGeVector3d::kXAxis, KtGeVector3d::kZAxis, -KtGeVector3d::kYAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbShape shape;
        ASSERT_EQ(shape.setNormal(c.normal), Tavo::eOk);
        ASSERT_EQ(shape.setPosition(KtGePoint3d(4.0, 5.0, 6.0)), Tavo::eOk);
        ASSERT_EQ(shape.setRotation(kEcsPi / 2.0), Tavo::eOk);
        KtGeCoordinateSystem cs;
        ASSERT_EQ(estabEntityCoordinateSystem(cs, &shape, nullptr, false), Tavo::eOk);
        EXPECT_TRUE(ecsIs(cs, KtGePoint3d(4.0, 5.0, 6.0), c.x, c.y));
    }
}

TEST_F(EstablishEntityCoordSysTest, AFaceTakesTheFirstTripleThatSpansAPlane)
{
    const KtGePoint3d v0(1.0, 1.0, 0.0), a(4.0, 1.0, 0.0), b(4.0, 3.0, 0.0), c(1.0, 3.0, 0.0);

    struct Case
    {
        const char *name;
        KtGePoint3d v1, v2, v3;
        Tavo::ErrorStatus status;
        KtGeVector3d x;
    };

    const Case cases[] = {
            {"quadrilateral", a, b, c, Tavo::eOk, KtGeVector3d::kXAxis},
            {"triangle, V3 = V0", a, b, v0, Tavo::eOk, KtGeVector3d::kXAxis},
            {"V1 = V0", v0, b, c, Tavo::eOk, (b - v0).normal()},
            {"V1 = V3 = V0", v0, b, v0, Tavo::eNotApplicable, KtGeVector3d()},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        KtDbFace face(v0, t.v1, t.v2, t.v3);
        KtGeCoordinateSystem cs = kMarked;
        ASSERT_EQ(estabEntityCoordinateSystem(cs, &face, nullptr, true), t.status);
        if (t.status != Tavo::eOk) {
            EXPECT_TRUE(cs == kMarked);
            continue;
        }
        KtGePoint3d origin;
        KtGeVector3d x, y;
        cs.get(origin, x, y);
        EXPECT_EQ(origin, v0);
        EXPECT_NEAR((x - t.x).length(), 0.0, 1e-12);
        // Never zero: the face normal crossed with X.
        EXPECT_NEAR(y.length(), 1.0, 1e-12);
        EXPECT_NEAR(x.dotProduct(y), 0.0, 1e-12);
    }
}

TEST_F(EstablishEntityCoordSysTest, ASolidLooksForACornerApartFromTheFirst)
{
    const KtGePoint3d p(2.0, 2.0, 0.0);
    KtDbSolid solid(p, p, p, KtGePoint3d(2.0, 5.0, 0.0));
    KtGeCoordinateSystem cs;
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &solid, nullptr, false), Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, p, KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis));

    KtDbSolid point(p, p, p, p);
    cs = kMarked;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &point, nullptr, false), Tavo::eNotApplicable);
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &point, nullptr, true), Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, p, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis));
}

TEST_F(EstablishEntityCoordSysTest, ALineStartsAtTheEndPickedNearerOnScreen)
{
    const KtGePoint3d s(0.0, 0.0, 0.0), e(10.0, 0.0, 0.0);
    KtDbLine line(s, e);

    struct Case
    {
        const char *name;
        bool picked;
        KtGePoint3d pick;
        KtGePoint3d origin;
        KtGeVector3d x;
    };

    // The view looks straight down; the depth of a pick does not count.
    const Case cases[] = {
            {"no pick: start towards end", false, KtGePoint3d(), s, KtGeVector3d::kXAxis},
            {"near the start", true, KtGePoint3d(2.0, 1.0, 0.0), s, KtGeVector3d::kXAxis},
            {"near the end", true, KtGePoint3d(8.0, -1.0, 50.0), e, -KtGeVector3d::kXAxis},
            {"halfway", true, KtGePoint3d(5.0, 3.0, 0.0), s, KtGeVector3d::kXAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCoordinateSystem cs = kMarked;
        ASSERT_EQ(
                estabEntityCoordinateSystem(cs, &line, c.picked ? pickAt(c.pick) : nullptr, false),
                Tavo::eOk);
        EXPECT_TRUE(ecsIs(cs, c.origin, c.x, KtGeVector3d::kZAxis.crossProduct(c.x)));
    }

    // A line standing straight up from the plane of its normal projects to nothing.
    KtDbLine upright(s, KtGePoint3d(0.0, 0.0, 4.0));
    KtGeCoordinateSystem cs = kMarked;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &upright, pickAt(KtGePoint3d(0.0, 0.1, 0.0)), false),
              Tavo::eNotApplicable);
    EXPECT_TRUE(cs.isWCS());
    // With the fallback, its normal is the Z axis at the end picked (a tie: the start).
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &upright, pickAt(KtGePoint3d(0.0, 0.1, 0.0)), true),
              Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, s, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis));

    // A pick needs the active viewport.
    graphics.viewport = nullptr;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &line, pickAt(e), false), Tavo::eNullPtr);
}

TEST_F(EstablishEntityCoordSysTest, ArcsAndCirclesPointTowardsThePickOnScreen)
{
    // The upper half of the unit circle about (5, 5).
    const KtGePoint3d centre(5.0, 5.0, 0.0);
    KtDbArc arc(centre, 1.0, 0.0, kEcsPi);

    struct Case
    {
        const char *name;
        bool picked;
        KtGePoint3d pick;
        KtGeVector3d x;
    };

    const Case arcs[] = {
            {"no pick: the start", false, KtGePoint3d(), KtGeVector3d::kXAxis},
            {"near the start", true, KtGePoint3d(5.9, 5.3, 0.0), KtGeVector3d::kXAxis},
            {"near the end", true, KtGePoint3d(4.2, 5.1, 0.0), -KtGeVector3d::kXAxis},
            // The near point (5, 6) is as far from both ends: the end wins.
            {"tie", true, KtGePoint3d(5.0, 7.0, 0.0), -KtGeVector3d::kXAxis},
    };
    for (const Case &c : arcs) {
        SCOPED_TRACE(c.name);
        KtGeCoordinateSystem cs;
        ASSERT_EQ(estabEntityCoordinateSystem(cs, &arc, c.picked ? pickAt(c.pick) : nullptr, false),
                  Tavo::eOk);
        EXPECT_TRUE(ecsIs(cs, centre, c.x, KtGeVector3d::kZAxis.crossProduct(c.x)));
    }

    KtDbCircle circle(centre, KtGeVector3d::kZAxis, 2.0);
    KtGeCoordinateSystem cs;
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &circle, pickAt(KtGePoint3d(5.0, 9.0, 0.0)), false),
              Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, centre, KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis));
    ASSERT_EQ(estabEntityCoordinateSystem(cs, &circle, nullptr, false), Tavo::eOk);
    EXPECT_TRUE(ecsIs(cs, centre, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis));

    graphics.viewport = nullptr;
    cs = kMarked;
    EXPECT_EQ(estabEntityCoordinateSystem(cs, &circle, nullptr, false), Tavo::eNullPtr);
    KtGePoint3d origin;
    KtGeVector3d x, y;
    cs.get(origin, x, y);
    EXPECT_EQ(origin, centre);
}

TEST_F(EstablishEntityCoordSysTest, FaceOnNearPointsFollowThePickDirection)
{
    KtGePoint3d near(9.0, 9.0, 9.0);
    // A pick on the centre gives the point towards display +X.
    EXPECT_TRUE(pointNearByCircle(KtGePoint3d(5.0, 5.0, 0.0), near, KtGePoint3d(5.0, 5.0, 0.0), 2.0,
                                  0.0, 0.0, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(7.0, 5.0, 0.0)), 0.0, 1e-12);
    // Radius zero: the centre, on the arc.
    EXPECT_TRUE(pointNearByArc(KtGePoint3d(8.0, 1.0, 0.0), near, KtGePoint3d(5.0, 5.0, 0.0), 0.0,
                               0.0, 1.0, KtGeVector3d::kZAxis, 3.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(5.0, 5.0, 3.0)), 0.0, 1e-12);
    // Beyond the start of the upper half: off the arc, the start point.
    EXPECT_FALSE(pointNearByArc(KtGePoint3d(3.0, -0.5, 0.0), near, KtGePoint3d::kOrigin, 1.0, 0.0,
                                kEcsPi, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(1.0, 0.0, 0.0)), 0.0, 1e-12);
    // Seen from below the plane is face-on too.
    viewport.look(-KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    EXPECT_TRUE(pointNearByCircle(KtGePoint3d(0.0, 3.0, 0.0), near, KtGePoint3d::kOrigin, 1.0, 0.0,
                                  0.0, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(0.0, 1.0, 0.0)), 0.0, 1e-12);

    graphics.viewport = nullptr;
    near.set(9.0, 9.0, 9.0);
    EXPECT_FALSE(pointNearByCircle(KtGePoint3d::kOrigin, near, KtGePoint3d::kOrigin, 1.0, 0.0, 0.0,
                                   KtGeVector3d::kZAxis, 0.0));
    EXPECT_EQ(near, KtGePoint3d(9.0, 9.0, 9.0));
}

TEST_F(EstablishEntityCoordSysTest, EdgeOnArcsTryBothCrossingsOfTheLineOfSight)
{
    // Looking along world +Y: display x is world X, display y world Z.
    viewport.look(KtGeVector3d::kXAxis, KtGeVector3d::kZAxis);
    const double h = std::sqrt(0.75);
    KtGePoint3d near;
    // The front crossing (0.5, -h) is off the upper half; the back one is on it.
    EXPECT_TRUE(pointNearByArc(KtGePoint3d(0.5, 0.0, 2.0), near, KtGePoint3d::kOrigin, 1.0, 0.0,
                               kEcsPi, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(0.5, h, 0.0)), 0.0, 1e-9);
    // The whole circle takes the front one.
    EXPECT_TRUE(pointNearByCircle(KtGePoint3d(0.5, 0.0, 2.0), near, KtGePoint3d::kOrigin, 1.0, 0.0,
                                  0.0, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(0.5, -h, 0.0)), 0.0, 1e-9);
    // Beyond the segment: its end, with no depth.
    EXPECT_TRUE(pointNearByCircle(KtGePoint3d(3.0, 0.0, 1.0), near, KtGePoint3d::kOrigin, 1.0, 0.0,
                                  0.0, KtGeVector3d::kZAxis, 0.0));
    EXPECT_NEAR(near.distanceTo(KtGePoint3d(1.0, 0.0, 0.0)), 0.0, 1e-9);
}

TEST_F(EstablishEntityCoordSysTest, ATiltedCircleGivesThePointUnderAPickOnItsOutline)
{
    // Tilted 60 degrees about world X: the circle in the world XY plane shows as an ellipse.
    const double a = kEcsPi / 3.0;
    viewport.look(KtGeVector3d::kXAxis, KtGeVector3d(0.0, std::cos(a), std::sin(a)));
    for (double t : {0.3, 1.2, 2.5, 4.0, 5.5}) {
        SCOPED_TRACE(t);
        const KtGePoint3d onCircle(2.0 * std::cos(t), 2.0 * std::sin(t), 0.0);
        // The pick is on the screen image of that point, at another depth.
        KtGePoint3d screen = onCircle;
        screen.transformBy(viewport.toDcs);
        screen.z += 3.0;
        KtGePoint3d pick = screen;
        pick.transformBy(viewport.fromDcs);
        KtGePoint3d near;
        ASSERT_TRUE(pointNearByCircle(pick, near, KtGePoint3d::kOrigin, 2.0, 0.0, 0.0,
                                      KtGeVector3d::kZAxis, 0.0));
        EXPECT_NEAR(near.distanceTo(onCircle), 0.0, 1e-6);
    }
}

TEST_F(EstablishEntityCoordSysTest, TheNearPointOfAScreenLineTakesItsDepthAlongTheLine)
{
    KtGePoint3d pt(4.0, 7.0, 0.0);
    ASSERT_EQ(getNearPtDcs(KtGePoint3d(0.0, 1.0, 0.0), KtGePoint3d(10.0, 1.0, 20.0), pt),
              Tavo::eOk);
    EXPECT_NEAR(pt.distanceTo(KtGePoint3d(4.0, 1.0, 8.0)), 0.0, 1e-12);
    graphics.viewport = nullptr;
    EXPECT_EQ(getNearPtDcs(KtGePoint3d::kOrigin, KtGePoint3d(1.0, 0.0, 0.0), pt),
              Tavo::eInvalidInput);
}

// The command's current curve, seen along a direction: a line seen from above gives the foot of
// the pick on it; without a curve the result stays.
TEST_F(EstablishEntityCoordSysTest, TheCurrentCurveGivesItsPointNearestAlongTheView)
{
    TavoObjectService *service = TavoCommandGlobal::getInstance()->objectService();
    KtDbLine line(KtGePoint3d(0, 0, 5), KtGePoint3d(10, 0, 5));
    ASSERT_EQ(service->setObject(&line, false), Tavo::eOk);
    KtGePoint3d result(-1, -1, -1);
    currentEntityNearestPoint(KtGePoint3d(4, 3, 0), KtGeVector3d(0, 0, -1), result);
    EXPECT_TRUE(result.isEqualTo(KtGePoint3d(4, 0, 5)))
            << result.x << ", " << result.y << ", " << result.z;

    KtDbText text;
    ASSERT_EQ(service->setObject(&text, false), Tavo::eOk);
    result = KtGePoint3d(-1, -1, -1);
    currentEntityNearestPoint(KtGePoint3d(4, 3, 0), KtGeVector3d(0, 0, -1), result);
    EXPECT_TRUE(result.isEqualTo(KtGePoint3d(-1, -1, -1)));
    (void)service->close();
}

TEST_F(EstablishEntityCoordSysTest, ArcAndLineCrossingsAreKeptForTheActiveDocument)
{
    const KtGeCircArc2d circle(KtGePoint2d(0, 0), 5.0);
    TavoDocData *data = &document.data;
    EXPECT_EQ(calIntersectPt(circle, KtGeLineSeg2d(KtGePoint2d(-10, 3), KtGePoint2d(10, 3))), 2);
    const KtGePoint2d first = data->_intersectPt[0], second = data->_intersectPt[1];
    EXPECT_NEAR(std::abs(first.x), 4.0, 1e-9);
    EXPECT_NEAR(first.y, 3.0, 1e-9);
    EXPECT_NEAR(second.x, -first.x, 1e-9);
    EXPECT_NEAR(second.y, 3.0, 1e-9);

    // One crossing leaves the second slot as it was; none leaves both.
    EXPECT_EQ(calIntersectPt(circle, KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(0, 10))), 1);
    EXPECT_TRUE(data->_intersectPt[0].isEqualTo(KtGePoint2d(0, 5)));
    EXPECT_TRUE(data->_intersectPt[1].isEqualTo(second));
    EXPECT_EQ(calIntersectPt(circle, KtGeLineSeg2d(KtGePoint2d(-10, 8), KtGePoint2d(10, 8))), 0);
    EXPECT_TRUE(data->_intersectPt[0].isEqualTo(KtGePoint2d(0, 5)));
}

TEST(TavoNearPoints, CrossingsWithoutAnActiveDocumentAreNotCounted)
{
    EXPECT_EQ(calIntersectPt(KtGeCircArc2d(KtGePoint2d(0, 0), 5.0),
                             KtGeLineSeg2d(KtGePoint2d(-10, 3), KtGePoint2d(10, 3))),
              0);
}
