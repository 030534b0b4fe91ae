// Closest points of the lightweight polyline, found over its exploded lines and arcs.

#include "KtDbPolyline.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvEntityTestSupport.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

class KtDbPolylineClosestTest : public PvPolylineFillTest<PvEntityDatabaseTest>
{};

void closestTestExpectNear(const KtGePoint3d &got, const KtGePoint3d &want)
{
    EXPECT_LT(got.distanceTo(want), 1e-9)
            << "(" << got.x << ", " << got.y << ", " << got.z << ") vs (" << want.x << ", "
            << want.y << ", " << want.z << ")";
}

} // namespace

TEST_F(KtDbPolylineClosestTest, ClosestPointsLieOnTheLinesAndArcs)
{
    // (0,0)-(10,0) straight, then a half circle of radius 5 about (10,5) bulging to the right,
    // then (10,10)-(0,10) straight.
    KtDbPolyline pline;
    fill(pline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 0});

    const struct
    {
        const char *name;
        KtGePoint3d given;
        bool extend;
        KtGePoint3d want;
    } cases[] = {
            {"below the first line", {4, -3, 0}, false, {4, 0, 0}},
            {"outside the arc", {20, 5, 0}, false, {15, 5, 0}},
            {"inside the arc", {12, 5, 0}, false, {15, 5, 0}},
            {"above the last line", {3, 12, 0}, false, {3, 10, 0}},
            {"before the start, not extended", {-4, 1, 0}, false, {0, 0, 0}},
            {"before the start, extended", {-4, 1, 0}, true, {-4, 0, 0}},
            {"beyond the end, extended", {-6, 11, 0}, true, {-6, 10, 0}},
            {"height of the given point", {5, -1, 7}, false, {5, 0, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d closest(99, 99, 99);
        ASSERT_EQ(pline.getClosestPointTo(c.given, closest, c.extend), Tavo::eOk);
        closestTestExpectNear(closest, c.want);
    }

    // Seen along a direction: the point found is on the polyline itself.
    pline.setElevation(2.0);
    KtGePoint3d closest;
    ASSERT_EQ(pline.getClosestPointTo(KtGePoint3d(6, -4, -9), KtGeVector3d::kZAxis, closest),
              Tavo::eOk);
    closestTestExpectNear(closest, KtGePoint3d(6, 0, 2));
}

TEST_F(KtDbPolylineClosestTest, ClosedPolylineAndEmptyPolyline)
{
    KtDbPolyline square;
    fill(square, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {}, true);
    KtGePoint3d closest;
    // Nearest to the closing segment from (0,4) back to (0,0).
    ASSERT_EQ(square.getClosestPointTo(KtGePoint3d(-1, 1.5, 0), closest, false), Tavo::eOk);
    closestTestExpectNear(closest, KtGePoint3d(0, 1.5, 0));

    // Without vertices the explode fails and so does the query, leaving the point alone.
    KtDbPolyline empty;
    const KtGePoint3d untouched(7, 7, 7);
    closest = untouched;
    EXPECT_NE(empty.getClosestPointTo(KtGePoint3d(1, 1, 0), closest, false), Tavo::eOk);
    closestTestExpectNear(closest, untouched);
}
