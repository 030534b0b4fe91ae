// Hull groups of NURBS-like curves and the halving of hull pieces.
#include "KtHullGroup.h"

#include "KtHullTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for a NURBS curve: control points already in Bezier form when bezierOk is set.
struct FakeNurbs
{
    int deg = 1;
    std::vector<KtGePoint3d> points;
    std::vector<double> weights;
    bool bezierOk = true;

    int degree() const { return deg; }

    int numControlPoints() const { return static_cast<int>(points.size()); }

    KtGePoint3d controlPointAt(int i) const { return points[static_cast<size_t>(i)]; }

    // An empty weight list stands for a non-rational curve, where each weight counts as 1.
    double weightAt(int i) const { return weights.empty() ? 1.0 : weights[static_cast<size_t>(i)]; }

    // The copy comes from new and is handed out through the reference. Null reports that there is
    // no Bezier form, which lets a test check how the group setup reacts.
    void Bezier(FakeNurbs *&out) const { out = bezierOk ? new FakeNurbs(*this) : nullptr; }
};

// Frees what the group's hulls point to and then empties the vector, so that no stale pointer is
// left when a test fills the same vector again.
void freeGroup(std::vector<KtHULLBOX> &group)
{
    for (KtHULLBOX &hull : group) {
        delete hull.m_pHullPoints;
        delete hull.m_pCtrlPoints;
        delete hull.m_pWeights;
    }
    group.clear();
}

void expectPoints(const KtArray<KtGePoint2d> &actual, std::initializer_list<KtGePoint2d> expected)
{
    // The lengths must agree before the loop indexes actual. A failed ASSERT returns from this
    // helper only, so the calling test carries on.
    ASSERT_EQ(actual.length(), static_cast<int>(expected.size()));
    int i = 0;
    for (const KtGePoint2d &p : expected) {
        EXPECT_NEAR(actual[i].x, p.x, 1e-12) << i;
        EXPECT_NEAR(actual[i].y, p.y, 1e-12) << i;
        ++i;
    }
}

} // namespace

// Four points of degree 1 give three pieces of two points each. A segment needs no halving, so the
// split limit is 0, and the tolerance passed in is kept as it is.
TEST(KtHullGroup, DegreeOnePiecesAreNeverSplit)
{
    FakeNurbs curve;
    curve.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
    curve.bezierOk = false; // degree 1 uses the curve's own points
    std::vector<KtHULLBOX> group;
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 3u);
    for (const KtHULLBOX &hull : group) {
        EXPECT_EQ(hull.m_nSplitLimit, 0);
        EXPECT_EQ(hull.m_tol, 1e-10);
        EXPECT_EQ(hull.m_pCtrlPoints->length(), 2);
    }
    // The hulls are planar: the third piece joins the third and fourth curve points with z left
    // out.
    expectPoints(*group[2].m_pCtrlPoints, {{1, 1}, {2, 1}});
    freeGroup(group);
}

TEST(KtHullGroup, CubicPiecesAndDoubledJoint)
{
    FakeNurbs curve;
    curve.deg = 3;
    // Two Bezier pieces; the joint (3,0) is doubled, so the second piece starts at its copy.
    curve.points = {{0, 0, 0}, {1, 2, 0},  {2, 2, 0},  {3, 0, 0},
                    {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};
    std::vector<KtHULLBOX> group;
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 2u);
    // A bent piece gets a positive limit and a tolerance of its own instead of the 1e-10 passed
    // in. Its second difference, (0,0) - 2(1,2) + (2,2) = (0,-2), has length 2, in step with the
    // 2e-8 expected below.
    EXPECT_EQ(group[0].m_nSplitLimit, 17);
    EXPECT_NEAR(group[0].m_tol, 2e-8, 1e-20);
    expectPoints(*group[1].m_pCtrlPoints, {{3, 0}, {4, -2}, {5, -2}, {6, 0}});
    freeGroup(group);

    // A shared joint closes one piece and opens the next.
    curve.points = {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}};
    // Seven points are 2 * 3 + 1, so the pieces share index 3, where the eight points above gave
    // each piece four of its own. Both layouts must lead to the same second piece.
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 2u);
    expectPoints(*group[1].m_pCtrlPoints, {{3, 0}, {4, -2}, {5, -2}, {6, 0}});
    freeGroup(group);

    // A straight cubic with doubled ends, and a piece that has collapsed to a point.
    curve.points = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 1u);
    // A straight piece is marked with limit 0, so it is not halved although its degree is 3.
    EXPECT_EQ(group[0].m_nSplitLimit, 0);
    EXPECT_NEAR(group[0].m_tol, 4e-8, 1e-20);
    freeGroup(group);
    curve.points = {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}};
    curve.deg = 2;
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 1u);
    // A piece without extent gets a negative limit, which keeps it apart from a straight piece
    // with limit 0.
    EXPECT_LT(group[0].m_nSplitLimit, 0);
    freeGroup(group);

    // The degree is now 2, so the setup depends on the Bezier form and yields no piece without it.
    // At degree 1 the same refusal does no harm.
    curve.bezierOk = false;
    SetupHullGroupTemplate(curve, group, kSmartHull, 1e-10);
    EXPECT_TRUE(group.empty());
}

// The weights 1, √½, 1 turn these three points into an exact quarter of the unit circle, so the
// halves can be checked against the circle itself.
TEST(KtHullGroup, RationalPiecesCarryTheirWeights)
{
    FakeNurbs curve;
    curve.deg = 2;
    curve.points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    curve.weights = {1.0, std::sqrt(0.5), 1.0};
    std::vector<KtHULLBOX> group;
    SetupHullGroupTemplateWithWeight(curve, group, kSmartHull, 1e-10);
    ASSERT_EQ(group.size(), 1u);
    ASSERT_NE(group[0].m_pWeights, nullptr);
    EXPECT_DOUBLE_EQ((*group[0].m_pWeights)[1], std::sqrt(0.5));

    // Halving the quarter circle in homogeneous form lands the joint on the circle.
    KtHULLBOX left;
    KtHULLBOX right;
    // The pair reports for each half whether it was built. The last argument asks for halving with
    // weights.
    const auto built = UnitPltHull(group[0], left, right, kSmartHull, true);
    EXPECT_TRUE(built.first);
    EXPECT_TRUE(built.second);
    ASSERT_NE(left.m_pWeights, nullptr);
    ASSERT_NE(right.m_pWeights, nullptr);
    const KtGePoint2d joint = left.m_pCtrlPoints->last();
    // The joint is (P0 + 2w P1 + P2) / (2 + 2w) with w = √½: for x this is (1 + 1.4142) / 3.4142 =
    // 0.7071. Averaging without weights would give 0.75 and miss the circle.
    EXPECT_NEAR(joint.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(joint.y, std::sqrt(0.5), 1e-12);
    EXPECT_TRUE(joint.isEqualTo(right.m_pCtrlPoints->first()));
    // The joint's own weight is (1 + 2w + 1) / 4 = (1 + w) / 2, about 0.854.
    EXPECT_NEAR(left.m_pWeights->last(), (1.0 + std::sqrt(0.5)) / 2.0, 1e-12);
    // The vector holds copies of the two hulls with the same pointers, so the arrays are freed
    // through it and left and right must not be used afterwards.
    std::vector<KtHULLBOX> halves{left, right};
    freeGroup(halves);
    freeGroup(group);
}

// Neighbouring points are averaged until one is left: (0.5,1) and (1.5,1) first, then (1,1). The
// left half takes the first point of each level and the right half the last, so both contain the
// joint.
TEST(KtHullGroup, HalvingByDeCasteljau)
{
    KtArray<KtGePoint2d> left;
    KtArray<KtGePoint2d> right;
    UnitPltTemplate(points2d({{0, 0}, {1, 2}, {2, 0}}), left, right);
    expectPoints(left, {{0, 0}, {0.5, 1}, {1, 1}});
    expectPoints(right, {{1, 1}, {1.5, 1}, {2, 0}});

    KtHULLBOX parent;
    ASSERT_TRUE(parent.BuildSmartHull(points2d({{0, 0}, {1, 2}, {2, 0}})));
    std::vector<KtHULLBOX> halves(2);
    const auto built = UnitPltHull(parent, halves[0], halves[1], kConvexHull, false);
    EXPECT_TRUE(built.first && built.second);
    // The kind passed in decides what the halves get: kConvexHull fills m_pHullPoints, although
    // the parent was a smart build without them.
    ASSERT_NE(halves[0].m_pHullPoints, nullptr);
    expectPoints(*halves[1].m_pCtrlPoints, {{1, 1}, {1.5, 1}, {2, 0}});
    EXPECT_EQ(halves[0].m_nSplitDepth, 0); // left to the caller
    freeGroup(halves);

    // A parent without control points is answered with two false flags, and no half is built.
    KtHULLBOX empty;
    KtHULLBOX a;
    KtHULLBOX b;
    const auto none = UnitPltHull(empty, a, b, kSmartHull, false);
    EXPECT_FALSE(none.first || none.second);
    // A copy with the same pointers lets freeGroup release the parent's arrays, so parent itself
    // is finished here.
    std::vector<KtHULLBOX> parents{parent};
    freeGroup(parents);
}

TEST(KtHullGroup, SpatialPiecesAndHalving)
{
    FakeNurbs curve;
    curve.deg = 2;
    curve.points = {{0, 0, 0}, {1, 2, 2}, {2, 0, 0}};
    curve.weights = {1.0, 2.0, 1.0};
    std::vector<KtHULLBOX3d> group;
    SetupHullGroupTemplateWithWeight3D(curve, group, kConvexHull, 1e-10);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].m_vertices.size(), 3u);
    ASSERT_NE(group[0].m_pWeights, nullptr);
    EXPECT_EQ((*group[0].m_pWeights)[1], 2.0);

    std::vector<KtHULLBOX3d> halves(2);
    const auto built = UnitPltHull(group[0], halves[0], halves[1], kSmartHull, true);
    EXPECT_TRUE(built.first && built.second);
    // Homogeneous halving: the joint is (w0 P0 + 2 w1 P1 + w2 P2) / (w0 + 2 w1 + w2).
    const KtGePoint3d joint = halves[0].m_pCtrlPoints->last();
    // With weights 1, 2, 1 the sum is (P0 + 4 P1 + P2) / 6, so x is 6/6 and both y and z are 8/6.
    EXPECT_TRUE(joint.isEqualTo(KtGePoint3d(1, 4.0 / 3.0, 4.0 / 3.0)));
    // The right half has the points joint, (2 P1 + P2) / 3 and P2, with z values 4/3, 4/3 and 0.
    // The box adds its 1e-9 on top.
    EXPECT_NEAR(halves[1].m_zMax, 4.0 / 3.0 + 1e-9, 1e-12);
    // Spatial hulls are freed by hand, because freeGroup takes planar ones.
    for (std::vector<KtHULLBOX3d> *list : {&group, &halves})
        for (KtHULLBOX3d &hull : *list) {
            delete hull.m_pCtrlPoints;
            delete hull.m_pWeights;
        }
}
