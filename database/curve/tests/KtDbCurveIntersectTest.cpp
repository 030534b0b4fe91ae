// The simple curve entities meet other entities and find closest points through the shared
// curve functions, and convert to and from geometry curves through their kind tables.

#include "KtDbArc.h"
#include "KtDbAuxiFun.h"
#include "KtDbCircle.h"
#include "KtDbCurveAuxi.h"
#include "KtDbEllipse.h"
#include "KtDbLine.h"
#include "KtDbLineImp.h"
#include "KtDbPoint.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRay.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtDbXline.h"
#include "KtGeCircArc3d.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kCurveIntersectPi = 3.141592653589793;

void curveIntersectStartRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// Whether some point of points lies at expected.
bool curveIntersectHas(const KtArray<KtGePoint3d> &points, const KtGePoint3d &expected)
{
    // The points are searched instead of compared by index, so callers do not depend on the order
    // in which intersections are found. An empty array gives false.
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].distanceTo(expected) < 1e-7)
            return true;
    }
    return false;
}

class KtDbCurveIntersectTest : public ::testing::Test
{
protected:
    void SetUp() override { curveIntersectStartRuntime(); }
};

TEST_F(KtDbCurveIntersectTest, LinesMeetWhereTheirExtensionAllows)
{
    // The first line ends at x = 1 and the second stands at x = 2, crossing y = 0 within its own
    // length. Only lengthening the first line past its end makes them meet, at (2, 0, 0);
    // lengthening the second, the argument, changes nothing.
    const KtDbLine first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbLine second(KtGePoint3d(2, -1, 0), KtGePoint3d(2, 1, 0));

    struct Case
    {
        KtDb::Intersect intType;
        bool meets;
    };

    const Case cases[] = {{KtDb::kExtendNeither, false},
                          {KtDb::kExtendThisOne, true},
                          {KtDb::kExtendArgument, false},
                          {KtDb::kExtendBothOperands, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.intType));
        // A new array for each case, so that the count belongs to this call alone.
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(first.intersectWith(&second, c.intType, points), Tavo::eOk);
        ASSERT_EQ(points.length(), c.meets ? 1 : 0);
        if (c.meets) {
            EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(2, 0, 0)));
        }
    }

    // The implementation passes the extension kinds on: beyond the end reaches (2, 0), beyond
    // the start does not.
    const auto *imp = static_cast<const KtDbLineImp *>(KtDbSystemInternals::getImpObject(&first));

    const struct
    {
        int extend;
        bool meets;
    } kinds[] = {{AUXI_DB_FUN::kExtendAtStart, false},
                 {AUXI_DB_FUN::kExtendAtEnd, true},
                 {AUXI_DB_FUN::kExtendNowhere, false}};

    for (const auto &k : kinds) {
        SCOPED_TRACE(k.extend);
        KtArray<KtGePoint3d> points;
        // The intersect type is kExtendThisOne in all three cases, yet kExtendNowhere has to find
        // nothing: at this level the extension kind of each operand decides how far it reaches,
        // not the intersect type.
        EXPECT_EQ(imp->intersectWith(&first, &second, KtDb::kExtendThisOne, k.extend,
                                     AUXI_DB_FUN::kExtendNowhere, points, 0, 0),
                  Tavo::eOk);
        EXPECT_EQ(points.length(), k.meets ? 1 : 0);
        if (k.meets) {
            EXPECT_TRUE(curveIntersectHas(points, KtGePoint3d(2, 0, 0)));
        }
    }
}

TEST_F(KtDbCurveIntersectTest, QuarterArcMeetsALineThroughItsCircleOnlyWhenExtended)
{
    // The arc covers the quarter with x and y from 0 to 1, and the line runs at y = -0.5. The full
    // circle meets that line at x = ±√(1 - 0.25) ≈ ±0.866, both outside the quarter, so the answer
    // depends on whether the arc is extended.
    const KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCurveIntersectPi / 2);
    const KtDbLine line(KtGePoint3d(-2, -0.5, 0), KtGePoint3d(2, -0.5, 0));
    const double x = std::sqrt(0.75);

    KtArray<KtGePoint3d> points;
    EXPECT_EQ(arc.intersectWith(&line, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    // Here the argument is the line, which already spans the whole circle; lengthening it does not
    // bring the arc any closer.
    EXPECT_EQ(arc.intersectWith(&line, KtDb::kExtendArgument, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);

    EXPECT_EQ(arc.intersectWith(&line, KtDb::kExtendThisOne, points), Tavo::eOk);
    // The two calls above left the array empty, so both points come from this call.
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(curveIntersectHas(points, KtGePoint3d(x, -0.5, 0)));
    EXPECT_TRUE(curveIntersectHas(points, KtGePoint3d(-x, -0.5, 0)));

    // The line asking, with the arc as argument.
    points.setLogicalLength(0);
    // With the roles swapped the arc is the argument, so kExtendArgument is now what completes it
    // to a circle. The array was emptied first to keep the two earlier points out of the count.
    EXPECT_EQ(line.intersectWith(&arc, KtDb::kExtendArgument, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);
}

TEST_F(KtDbCurveIntersectTest, ProjectionPlaneFormMeetsCurvesAtDifferentHeights)
{
    // The circle lies at z = 0 and the line passes one unit above it through the axis, so in space
    // they have no common point.
    const KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    const KtDbLine raised(KtGePoint3d(-2, 0, 1), KtGePoint3d(2, 0, 1));
    KtArray<KtGePoint3d> points;
    EXPECT_EQ(raised.intersectWith(&circle, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    // The overload with a plane compares the curves as they appear projected onto it. On the XY
    // plane the line runs through the circle's centre and crosses it at x = 1 and x = -1.
    EXPECT_EQ(raised.intersectWith(&circle, KtDb::kExtendNeither, KtGePlane::kXYPlane, points),
              Tavo::eOk);
    ASSERT_EQ(points.length(), 2);
    for (int i = 0; i < points.length(); ++i)
        EXPECT_NEAR(std::fabs(points[i].x), 1.0, 1e-9);
}

TEST_F(KtDbCurveIntersectTest, EveryCurveKindMeetsALine)
{
    const KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    // Upper half of the ellipse with a = 2, b = 1.
    const KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0),
                              0.5, 0.0, kCurveIntersectPi);
    const KtDbSpline spline; // the straight cubic from (0, 0, 0) to (1, 0, 0)
    // The ray starts at y = -3 and points upward, so it reaches the line y = 0 at the origin
    // without being extended.
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(0, -3, 0));
    (void)ray.setUnitDir(KtGeVector3d(0, 1, 0));
    // The base is at y = 7 and the direction points away from y = 0. The crossing at (0.5, 0, 0)
    // is found because a construction line runs both ways from its base.
    KtDbXline xline;
    (void)xline.setBasePoint(KtGePoint3d(0.5, 7, 0));
    (void)xline.setUnitDir(KtGeVector3d(0, 1, 0));
    const KtDbLine across(KtGePoint3d(-3, 0, 0), KtGePoint3d(3, 0, 0));
    const KtDbPoint point(KtGePoint3d(0.25, 0, 0));
    const KtDbLine belowEllipse(KtGePoint3d(-3, -0.5, 0), KtGePoint3d(3, -0.5, 0));
    // On x²/4 + y² = 1 with y = -0.5, x = ±2·√0.75 ≈ ±1.732. Both points lie on the lower half,
    // which the half ellipse reaches only when extended.
    const double ex = 2.0 * std::sqrt(0.75);

    // The pointers refer to the locals above, so those have to outlive the table. An empty
    // expected list means that the curves must not meet.
    struct Case
    {
        const char *name;
        const KtDbEntity *curve;
        const KtDbEntity *other;
        KtDb::Intersect intType;
        std::vector<KtGePoint3d> expected;
    };

    const Case cases[] = {
            {"circle", &circle, &across, KtDb::kExtendNeither, {{1, 0, 0}, {-1, 0, 0}}},
            {"half ellipse", &ellipse, &belowEllipse, KtDb::kExtendNeither, {}},
            {"full ellipse",
             &ellipse,
             &belowEllipse,
             KtDb::kExtendThisOne,
             {{ex, -0.5, 0}, {-ex, -0.5, 0}}},
            {"spline", &spline, &xline, KtDb::kExtendNeither, {{0.5, 0, 0}}},
            {"ray", &ray, &across, KtDb::kExtendNeither, {{0, 0, 0}}},
            {"xline", &xline, &across, KtDb::kExtendNeither, {{0.5, 0, 0}}},
            {"line and point", &across, &point, KtDb::kExtendNeither, {{0.25, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtArray<KtGePoint3d> points;
        EXPECT_EQ(c.curve->intersectWith(c.other, c.intType, points), Tavo::eOk);
        // The equal count together with a match for each expected point rules out extra
        // intersections as well as missing ones, while the order stays free. It is asserted before
        // the points are compared.
        ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()));
        for (const KtGePoint3d &p : c.expected)
            EXPECT_TRUE(curveIntersectHas(points, p));
    }
}

TEST_F(KtDbCurveIntersectTest, ClosestPointsWithAndWithoutExtension)
{
    const KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    const KtDbArc arc(KtGePoint3d(0, 0, 0), 1.0, 0.0, kCurveIntersectPi / 2);
    const KtDbEllipse ellipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0),
                              0.5, 0.0, kCurveIntersectPi);

    struct Case
    {
        const char *name;
        const KtDbCurve *curve;
        KtGePoint3d given;
        bool extend;
        KtGePoint3d expected;
    };

    // Without extension the answer stays on the curve: (5, 1, 0) falls at x = 5 on the line's
    // carrier and is held back to the end (1, 0, 0). For the arc, (0, -2, 0) is √5 ≈ 2.24 from (1,
    // 0, 0) and 3 from (0, 1, 0), so the start wins. Extended, both reach the foot on the full
    // line or circle.
    const Case cases[] = {
            {"line", &line, {5, 1, 0}, false, {1, 0, 0}},
            {"line extended", &line, {5, 1, 0}, true, {5, 0, 0}},
            {"arc", &arc, {0, -2, 0}, false, {1, 0, 0}},
            {"arc extended", &arc, {0, -2, 0}, true, {0, -1, 0}},
            {"ellipse", &ellipse, {0, -2, 0}, false, {2, 0, 0}},
            {"ellipse extended", &ellipse, {0, -2, 0}, true, {0, -1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d closest;
        ASSERT_EQ(c.curve->getClosestPointTo(c.given, closest, c.extend), Tavo::eOk);
        // The ellipse's end points are equally far: either one.
        if (c.curve == &ellipse && !c.extend)
            EXPECT_NEAR(std::fabs(closest.x), 2.0, 1e-9);
        else
            EXPECT_TRUE(closest.isEqualTo(c.expected)) << closest.x << ' ' << closest.y;
    }
}

TEST_F(KtDbCurveIntersectTest, CircleClosestPointSeenAlongASlantedDirection)
{
    // Seen along (1, 0, 1) the unit circle is an ellipse squeezed in x: the nearest point as
    // seen is not the nearest point in the circle's own plane.
    const KtDbCircle circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 1.0);
    const KtGePoint3d given(0.6, 0.6, 0);
    const KtGeVector3d direction(1, 0, 1);
    KtGePoint3d closest;
    ASSERT_EQ(circle.getClosestPointTo(given, direction, closest, false), Tavo::eOk);
    // The direction only changes how distance is measured. The result still has to lie on the
    // circle itself: in its plane and at radius 1.
    EXPECT_NEAR(closest.z, 0.0, 1e-9);
    EXPECT_NEAR(KtGeVector3d(closest.x, closest.y, 0).length(), 1.0, 1e-7);

    const KtGeVector3d unit = direction.normal();
    // Distance as seen along the direction: the part of the offset that runs along the view is
    // taken away and the rest is measured. This needs a unit vector, or the part removed would
    // have the wrong length. For (√½, √½, 0) the offset is about 0.151 long and is seen as about
    // 0.131.
    const auto seenDistance = [&](const KtGePoint3d &p) {
        KtGeVector3d d = p - given;
        d -= unit * d.dotProduct(unit);
        return d.length();
    };
    // A brute-force reference: the circle is sampled every 0.1° and the smallest seen distance
    // kept. The starting value only has to exceed any sampled distance.
    double best = 1e300;
    for (int i = 0; i < 3600; ++i) {
        const double t = 2.0 * kCurveIntersectPi * i / 3600;
        best = std::min(best, seenDistance(KtGePoint3d(std::cos(t), std::sin(t), 0)));
    }
    // The true minimum cannot exceed the best sample, so a correct result passes with just a
    // rounding allowance, even where it falls between two samples.
    EXPECT_LE(seenDistance(closest), best + 1e-6);
    // The nearest point in the plane, (√½, √½), is seen farther away.
    EXPECT_GT(seenDistance(KtGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0)), best + 1e-3);
}

TEST_F(KtDbCurveIntersectTest, OwnClosestPointsAgreeWithTheSharedFunction)
{
    // Line, ray, construction line, ellipse and spline find their closest points themselves;
    // the shared function must give the same points, along a direction too.
    const KtDbLine line(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 1, 2));
    KtDbRay ray;
    (void)ray.setBasePoint(KtGePoint3d(1, 1, 0));
    (void)ray.setUnitDir(KtGeVector3d(1, 1, 1));
    KtDbXline xline;
    (void)xline.setBasePoint(KtGePoint3d(0, 2, 1));
    (void)xline.setUnitDir(KtGeVector3d(1, 0, 0));
    const KtDbEllipse ellipse(KtGePoint3d(1, 0, 0), KtGeVector3d::kZAxis, KtGeVector3d(2, 0, 0),
                              0.5, 0.3, 2.5);
    KtArray<KtGePoint3d> fitPoints;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0), KtGePoint3d(3, 1, 0), KtGePoint3d(4, 3, 0)})
        fitPoints.append(p);
    const KtDbSpline spline(fitPoints);
    // All five are called through the base class, so the virtual call reaches each curve's own
    // method. With three points, three directions and both extension settings that makes 90
    // comparisons.
    const KtDbCurve *curves[] = {&line, &ray, &xline, &ellipse, &spline};
    const KtGePoint3d givens[] = {{5, -1, 1}, {-3, 0.5, 0}, {2, 4, -2}};
    // The zero vector is a valid input here: both functions have to answer eOk for it.
    const KtGeVector3d directions[] = {{0, 0, 0}, {0, 0, 1}, {1, 2, 5}};
    for (const KtDbCurve *curve : curves) {
        for (const KtGePoint3d &given : givens) {
            for (const KtGeVector3d &direction : directions) {
                for (bool extend : {false, true}) {
                    // The x of the given points (5, -3, 2) and the z of the directions (0, 1, 5)
                    // are distinct, so these few numbers identify the failing combination. A new
                    // point or direction should keep that.
                    SCOPED_TRACE(::testing::Message()
                                 << AUXI_DB_FUN::getAuxType(curve->isA()) << " at " << given.x
                                 << " along " << direction.z << " extend " << extend);
                    KtGePoint3d own;
                    KtGePoint3d shared;
                    ASSERT_EQ(curve->getClosestPointTo(given, direction, own, extend), Tavo::eOk);
                    ASSERT_EQ(ktdbCurveAuxiClosestPoint(curve, given, direction, shared, extend),
                              Tavo::eOk);
                    // Comparing positions works only where the nearest point is unique. With two
                    // equally near points both functions could be right and still differ, so added
                    // inputs should avoid such ties.
                    EXPECT_LT(own.distanceTo(shared), 1e-6)
                            << own.x << ' ' << own.y << ' ' << own.z << " / " << shared.x << ' '
                            << shared.y << ' ' << shared.z;
                }
            }
        }
    }
}

TEST_F(KtDbCurveIntersectTest, KindTablesConvertEntitiesBothWays)
{
    // The kind number has to be the same whether the class is taken from the static descriptor or
    // from an object.
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(KtDbCircle::desc()), 4);
    const KtDbCircle circle(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, 2.0);
    EXPECT_EQ(AUXI_DB_FUN::getAuxType(circle.isA()), 4);

    KtArray<KtGeCurve3d *> curves3d;
    KtArray<KtGeCurve2d *> curves2d;
    bool is3d = false;
    const KtDbPoint point(KtGePoint3d(4, 5, 6));
    ASSERT_EQ(AUXI_DB_FUN::KtDbToKtGe(&point, curves3d, curves2d, true, is3d, nullptr, nullptr),
              Tavo::eOk);
    ASSERT_EQ(curves3d.length(), 1);
    {
        // The curve handed out belongs to the caller. It is owned before the first assertion, so a
        // failing one does not leak it. A point becomes a curve that starts and ends at the same
        // place.
        const std::unique_ptr<KtGeCurve3d> segment(curves3d[0]);
        KtGePoint3d start;
        KtGePoint3d end;
        // The && evaluates left to right, so end is filled only after the start point was found;
        // the assertion stops the test before either is used unset.
        ASSERT_TRUE(segment->hasStartPoint(start) && segment->hasEndPoint(end));
        EXPECT_TRUE(start.isEqualTo(KtGePoint3d(4, 5, 6)));
        EXPECT_TRUE(end.isEqualTo(KtGePoint3d(4, 5, 6)));
    }

    // A zero circle has no curve.
    const KtDbCircle zero(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 0.0);
    // Starts as null so that the check below shows that a refused conversion hands out no curve.
    KtGeCurve3d *none = nullptr;
    EXPECT_FALSE(AUXI_DB_FUN::SimpleKtDbToKtGeImpl(&zero, none));
    EXPECT_EQ(none, nullptr);

    // A geometry arc whose reference is the Y axis comes back as an arc over the same points,
    // its start angle brought into [0, 2π).
    const KtGeCircArc3d geArc(KtGePoint3d(1, 1, 0), KtGeVector3d::kZAxis, KtGeVector3d::kYAxis, 2.0,
                              kCurveIntersectPi, 1.5 * kCurveIntersectPi);
    KtDbEntity *made = nullptr;
    ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(geArc, made, true), Tavo::eOk);
    const std::unique_ptr<KtDbEntity> madeOwner(made);
    const KtDbArc *arc = KtDbArc::cast(made);
    ASSERT_NE(arc, nullptr);
    // The cast would also accept a derived class; comparing isA demands exactly an arc.
    ASSERT_EQ(arc->isA(), KtDbArc::desc());
    EXPECT_GE(arc->startAngle(), 0.0);
    EXPECT_LT(arc->startAngle(), 2.0 * kCurveIntersectPi);
    KtGePoint3d start;
    KtGePoint3d end;
    // End points are compared because the angles of the two arcs count from different axes and
    // cannot be matched directly.
    ASSERT_EQ(arc->getStartPoint(start), Tavo::eOk);
    ASSERT_EQ(arc->getEndPoint(end), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(1, -1, 0))) << start.x << ' ' << start.y;
    EXPECT_TRUE(end.isEqualTo(KtGePoint3d(3, 1, 0))) << end.x << ' ' << end.y;

    // Full circle, ellipse and NURBS curve become their own kinds.
    const KtGeCircArc3d geCircle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis, 3.0);
    const KtGeEllipArc3d geEllipse(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                   2.0, 1.0);
    const KtDbSpline source;
    KtArray<KtGeCurve3d *> nurb;
    ASSERT_EQ(AUXI_DB_FUN::KtDbToKtGe(&source, nurb, curves2d, true, is3d, nullptr, nullptr),
              Tavo::eOk);
    ASSERT_EQ(nurb.length(), 1);
    const std::unique_ptr<KtGeCurve3d> geSpline(nurb[0]);

    // Each row pairs a geometry curve with the class it must become and a point known to lie on
    // it: the circle's top at radius 3, the end of the ellipse's minor axis, and the middle of the
    // straight spline.
    const struct
    {
        const KtGeCurve3d *curve;
        const KtRxClass *cls;
        KtGePoint3d onIt;
    } backs[] = {{&geCircle, KtDbCircle::desc(), {0, 3, 0}},
                 {&geEllipse, KtDbEllipse::desc(), {0, 1, 0}},
                 {geSpline.get(), KtDbSpline::desc(), {0.5, 0, 0}}};

    for (const auto &b : backs) {
        SCOPED_TRACE(b.cls->name());
        KtDbEntity *entity = nullptr;
        ASSERT_EQ(AUXI_DB_FUN::KtGeImplToKtDb(*b.curve, entity, true), Tavo::eOk);
        const std::unique_ptr<KtDbEntity> owner(entity);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->isA(), b.cls);
        KtGePoint3d near;
        // The closest point to a point on the curve is that point itself, so a near-zero distance
        // shows that the shape survived the conversion and not only the class.
        ASSERT_EQ(KtDbCurve::cast(entity)->getClosestPointTo(b.onIt, near, false), Tavo::eOk);
        EXPECT_LT(near.distanceTo(b.onIt), 1e-7);
    }
}

} // namespace
