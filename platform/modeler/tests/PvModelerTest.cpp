// The stand-in builders: what bodies they make of curves and point chains.

#include "PvModeler.h"

#include "KtGeCircArc3d.h"
#include "KtGeEllipArc3d.h"
#include "KtGeVector3d.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr double kModelerTestPi = 3.141592653589793;

struct BodyDeleter
{
    void operator()(PvModelerBody *body) const { pvModelerDeleteBody(body); }
};

using BodyPtr = std::unique_ptr<PvModelerBody, BodyDeleter>;

} // namespace

TEST(PvModeler, CurvesGiveEdgesAndClosedOnesRegions)
{
    struct Case
    {
        const char *name;
        double radius;
        double sweep;
        int kind;
        int bodies;
        bool region;
    };

    const Case cases[] = {
            {"full circle, edge and region", 5, 2 * kModelerTestPi, 2, 2, true},
            {"full circle, edge", 5, 2 * kModelerTestPi, 0, 1, false},
            {"half arc, edge", 5, kModelerTestPi, 0, 1, false},
            {"half arc cannot bound a region", 5, kModelerTestPi, 2, 0, false},
            {"no radius", 0, 2 * kModelerTestPi, 2, 0, false},
            {"unknown kind", 5, kModelerTestPi, 7, 0, false},
    };
    const KtCmEntityColor color(0xC2000000u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCircArc3d arc(KtGePoint3d(1, 2, 3), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                                c.radius, 0.0, c.sweep);
        PvModelerBody *edge = nullptr;
        PvModelerBody *region = nullptr;
        ASSERT_EQ(pvModelerCreateCircleArcEdgeOrRegion(arc, color, c.kind, edge, region), c.bodies);
        const BodyPtr keepEdge(edge), keepRegion(region);
        EXPECT_EQ(edge != nullptr, c.bodies > 0);
        EXPECT_EQ(region != nullptr, c.region);
        if (!edge)
            continue;
        EXPECT_FALSE(edge->isRegion());
        const std::vector<KtGePoint3d> &points = edge->points();
        ASSERT_GE(points.size(), 2u);
        EXPECT_TRUE(points.front().isEqualTo(KtGePoint3d(1 + c.radius, 2, 3)));
        for (const KtGePoint3d &p : points)
            EXPECT_NEAR(p.distanceTo(KtGePoint3d(1, 2, 3)), c.radius, 1e-9);
        if (region) {
            EXPECT_TRUE(region->isRegion());
            EXPECT_EQ(region->points(), points);
            EXPECT_EQ(points.front(), points.back()); // exactly closed
        }
    }
}

TEST(PvModeler, EllipseEdgeFollowsBothAxes)
{
    const KtGeEllipArc3d arc(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, 4, 1,
                             0, kModelerTestPi / 2);
    PvModelerBody *edge = nullptr;
    PvModelerBody *region = nullptr;
    ASSERT_EQ(pvModelerCreateEllipseEdgeOrRegion(arc, KtCmEntityColor(), 0, edge, region), 1);
    const BodyPtr keep(edge);
    EXPECT_EQ(region, nullptr);
    EXPECT_TRUE(edge->points().front().isEqualTo(KtGePoint3d(4, 0, 0)));
    EXPECT_TRUE(edge->points().back().isEqualTo(KtGePoint3d(0, 1, 0)));
}

TEST(PvModeler, ChainsGiveOneEdgeOrOneClosedRegion)
{
    const KtGePoint3d square[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0),
                                   KtGePoint3d(0, 1, 0)};
    const KtCmEntityColor color(0xC2102030u);
    std::vector<PvModelerBody *> edges, regions;

    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(4, square, color, 0, edges, regions, false), 1);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0]->points().size(), 4u);
    EXPECT_EQ(edges[0]->color(), color);

    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(4, square, color, 1, edges, regions, true), 1);
    ASSERT_EQ(regions.size(), 1u);
    ASSERT_EQ(regions[0]->points().size(), 5u);
    EXPECT_EQ(regions[0]->points().back(), square[0]);

    // Too few points, no points and unknown kinds make nothing.
    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(1, square, color, 0, edges, regions, false), 0);
    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(2, square, color, 1, edges, regions, false), 0);
    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(4, nullptr, color, 0, edges, regions, false), 0);
    EXPECT_EQ(pvModelerCreatePolylineEdgeOrRegion(4, square, color, 5, edges, regions, false), 0);
    EXPECT_EQ(edges.size() + regions.size(), 2u);
    for (PvModelerBody *body : edges)
        pvModelerDeleteBody(body);
    for (PvModelerBody *body : regions)
        pvModelerDeleteBody(body);
}
