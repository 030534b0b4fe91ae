// Hull-subdivision intersection: hull-pair tests, subdivision, estimates and the end check.
#include "KtHullIntersect.h"

#include "KtGeCurveIntData.h"
#include "KtGeFakeCurveImp.h"
#include "KtHullGroup.h"
#include "KtHullTestUtil.h"

#include <gtest/gtest.h>

namespace {

// A smart hull the test owns; limit 0 makes it a straight, never halved piece.
struct Hull : KtHULLBOX
{
    // The build attaches the arrays. The limit is then set directly, in place of the value a group
    // setup would work out from the shape.
    explicit Hull(std::initializer_list<KtGePoint2d> list, int limit = 0)
    {
        BuildSmartHull(points2d(list));
        m_nSplitLimit = limit;
    }

    // A copied Hull would share the arrays and its destructor would free them a second time.
    Hull(const Hull &) = delete;

    // The vector receives a plain KtHULLBOX copy with the same pointers, so ClearHullGroup frees
    // this hull's arrays, including weights attached later by a test.
    ~Hull()
    {
        std::vector<KtHULLBOX> own{*this};
        ClearHullGroup(own);
    }
};

// Adapts a Bezier control polygon to the hull-group setup.
struct BezierPolygon
{
    int deg;
    std::vector<KtGePoint3d> points;

    int degree() const { return deg; }

    int numControlPoints() const { return static_cast<int>(points.size()); }

    KtGePoint3d controlPointAt(int i) const { return points[static_cast<size_t>(i)]; }

    double weightAt(int) const { return 1.0; }

    // The polygon is already in Bezier form, so a heap copy of itself is the answer.
    void Bezier(BezierPolygon *&out) const { out = new BezierPolygon(*this); }
};

// A curve known by its Bezier polygon for hulls; its own geometry (used by the end check) is
// the straight chord from the first to the last control point.
class HullCurve : public KtGeFakeCurveImp
{
public:
    // The base class is initialised before m_polygon, so the points are read here before the
    // polygon is moved from. The polygon must have at least one point.
    explicit HullCurve(BezierPolygon polygon)
        : KtGeFakeCurveImp(polygon.points.front(), polygon.points.back() - polygon.points.front()),
          m_polygon(std::move(polygon))
    {}

    // Halves without weights and counts as a success only when both halves were built.
    bool UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2, HULLTYPE kind) const override
    {
        const auto built = UnitPltHull(hull, half1, half2, kind, false);
        return built.first && built.second;
    }

    void SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE kind, double tol) const override
    {
        SetupHullGroupTemplate(m_polygon, hulls, kind, tol);
    }

    // Projects the point on the chord and clamps the parameter to 0..1, so a point beyond an end
    // is compared with that end. On the chord from (0,0) to (2,0) the point (1,0) gives t = 2/4 =
    // 0.5. The first and last control points must differ, because the squared chord length is the
    // divisor.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol) const override
    {
        const KtGePoint3d a = evalPoint(0.0);
        const KtGeVector3d chord = evalPoint(1.0) - a;
        const double t =
                std::min(1.0, std::max(0.0, (point - a).dotProduct(chord) / chord.lengthSqrd()));
        return point.isEqualTo(a + chord * t, tol);
    }

    bool hasStartPoint(KtGePoint3d &point) const override
    {
        point = evalPoint(0.0);
        return true;
    }

    bool hasEndPoint(KtGePoint3d &point) const override
    {
        point = evalPoint(1.0);
        return true;
    }

private:
    BezierPolygon m_polygon;
};

HullCurve segment(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return HullCurve(BezierPolygon{1, {a, b}});
}

} // namespace

// The expected codes are 0 for a pair that cannot meet, 1 for one that may, and 2 for hulls so
// thin and alike that they are reported as near. In the ray case the boxes overlap, but the short
// segment lies on y = x - 1.5, wholly below the diagonal, so only the angles from the pivot rule
// it out.
TEST(KtHullIntersect, HullPairTest)
{
    struct Case
    {
        const char *name;
        std::initializer_list<KtGePoint2d> first;
        std::initializer_list<KtGePoint2d> second;
        int limit;
        int expected;
    };

    const Case cases[] = {
            {"boxes apart", {{0, 0}, {1, 1}}, {{3, 0}, {4, 1}}, 5, 0},
            {"crossing diagonals", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 5, 1},
            {"a ray from the pivot separates", {{0, 0}, {2, 2}}, {{1.5, 0}, {2, 0.5}}, 5, 0},
            {"thin and alike",
             {{0, 0}, {1, 1e-5}, {2, 0}},
             {{0.5, 1e-6}, {1.5, 1.1e-5}, {2.5, 1e-6}},
             5,
             2},
            {"thin but straight pieces",
             {{0, 0}, {1, 1e-5}, {2, 0}},
             {{0.5, 1e-6}, {1.5, 1.1e-5}, {2.5, 1e-6}},
             0,
             1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Hull h1(c.first, c.limit);
        Hull h2(c.second, c.limit);
        EXPECT_EQ(IsHullIntersect(h1, h2, 1e-9), c.expected);
        // The answer must not depend on which hull comes first.
        EXPECT_EQ(IsHullIntersect(h2, h1, 1e-9), c.expected);
    }
}

// The estimate joins the first and last control points of each hull and crosses the two chords. A
// result of 0 comes with a point, and 14 means there is none.
TEST(KtHullIntersect, ChordEstimate)
{
    Hull crossing1({{0, 0}, {2, 2}});
    Hull crossing2({{0, 2}, {2, 0}});
    KtGePoint3d point(0, 0, 0);
    EXPECT_EQ(GetHullInterction(crossing1, crossing2, point), 0);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 1, 0)));

    // Parallel chords: the midpoint of the first chord when the hulls open alike, else none.
    Hull low({{0, 0}, {1, 0.5}, {2, 0}});
    // This is the first hull moved up by 1, so both open at the same angles. The steeper one rises
    // by 2 over its chord instead of 0.5, and no estimate is made although its chord is parallel
    // too.
    Hull alike({{0, 1}, {1, 1.5}, {2, 1}});
    Hull steeper({{0, 1}, {1, 3}, {2, 1}});
    EXPECT_EQ(GetHullInterction(low, alike, point), 0);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(GetHullInterction(low, steeper, point), 14);

    // A hull that was never built has no control points and gives no estimate.
    KtHULLBOX empty;
    EXPECT_EQ(GetHullInterction(empty, low, point), 14);
}

TEST(KtHullIntersect, SubdivisionLimitsAndLeaves)
{
    const HullCurve c1 = segment({0, 0, 0}, {2, 2, 0});
    const HullCurve c2 = segment({0, 2, 0}, {2, 0, 0});
    Hull h1({{0, 0}, {2, 2}});
    Hull h2({{0, 2}, {2, 0}});
    std::vector<KtHullPair> leaves;
    std::vector<KtHullPair> nears;
    // Both hulls have limit 0, so the pair is stored as a leaf at once, without any halving.
    SpltUntil(c1, c2, h1, h2, leaves, nears, 1e-10, 10);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_TRUE(nears.empty());
    // The leaf holds copies, not the caller's arrays.
    EXPECT_NE(leaves[0].first.m_pCtrlPoints, h1.m_pCtrlPoints);
    EXPECT_EQ(*leaves[0].first.m_pCtrlPoints, *h1.m_pCtrlPoints);

    // Ten more pairs bring the list to 11, past the 10 passed as last argument. The next call must
    // then stop without adding another leaf.
    for (int i = 0; i < 10; ++i)
        AddIntersectHullPair(h1, h2, leaves);
    ASSERT_EQ(leaves.size(), 11u);
    SpltUntil(c1, c2, h1, h2, leaves, nears, 1e-10, 10);
    EXPECT_EQ(leaves.size(), 11u);
    // The leaves hold arrays of their own, which have to be freed here. Those of h1 and h2 go with
    // their destructors.
    ClearHullPairGroup(leaves);
    EXPECT_TRUE(leaves.empty());

    // Pieces that may still be halved are, and carry depth and limit down.
    const HullCurve arch(BezierPolygon{2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}});
    Hull piece({{0, 0}, {1, 2}, {2, 0}}, 3);
    // The line has limit 0 and is not halved, so only the arch is asked for halves and the curve
    // passed for the line plays no part in the cutting.
    Hull line({{-1, 0.5}, {3, 0.5}});
    SpltUntil(arch, c2, piece, line, leaves, nears, 1e-10, 10);
    // The line y = 0.5 crosses the arch twice, and one leaf is left around each crossing. Each
    // arch piece was halved until its depth reached the limit of 3.
    ASSERT_EQ(leaves.size(), 2u);
    for (const KtHullPair &leaf : leaves) {
        EXPECT_EQ(leaf.first.m_nSplitDepth, 3);
        EXPECT_EQ(leaf.first.m_nSplitLimit, 3);
    }
    ClearHullPairGroup(leaves);
}

TEST(KtHullIntersect, EndPointsOnTheOtherCurve)
{
    // A T-junction: the second curve starts on the first.
    const HullCurve bar = segment({0, 0, 0}, {2, 0, 0});
    const HullCurve stem = segment({1, 0, 0}, {1, 2, 0});
    const KtGeTol tol;

    // The list already holds an estimate 5e-10 away from the true junction (1,0). The check
    // recognises the end point in it, corrects the entry and returns false, because no new point
    // was found.
    KtArray<KtGePoint2d> found = points2d({{1, 5e-10}});
    KtGeCurveIntData data;
    EXPECT_FALSE(CheckStartEnd(bar, stem, found, data, tol));
    ASSERT_EQ(found.length(), 1);
    EXPECT_EQ(found[0].y, 0.0); // replaced by the exact end point
    EXPECT_EQ(data.m_points.length(), 0);

    // With no earlier estimate the same end point is new: the result is true and the point goes
    // into data, with its configuration still undetermined.
    found.removeAll();
    EXPECT_TRUE(CheckStartEnd(bar, stem, found, data, tol));
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(data.m_configs1[0], KtGe::kXConfigUndetermined);
}

TEST(KtHullIntersect, CopiesListsAndMeasures)
{
    Hull source({{0, 0}, {1, 1}, {2, 0}}, 4);
    KtArray<double> weights;
    weights.append(1.0);
    source.AcceptWeights(weights);
    KtHULLBOX copy;
    // The copy gets its own control points along with the box and the split limit, but the weights
    // stay behind.
    CopyHull(copy, source);
    EXPECT_NE(copy.m_pCtrlPoints, source.m_pCtrlPoints);
    EXPECT_EQ(copy.m_pWeights, nullptr);
    EXPECT_EQ(copy.m_nSplitLimit, 4);
    EXPECT_EQ(copy.m_xMax, source.m_xMax);
    EXPECT_TRUE(IsTooNear(copy, source, 0.0));
    // Weights of a group are freed with it (the sanitizer run would report a leak).
    std::vector<KtHULLBOX> group{copy};
    group[0].AcceptWeights(weights);
    ClearHullGroup(group);
    EXPECT_TRUE(group.empty());

    Hull shifted({{0, 0.1}, {1, 1.1}, {2, 0.1}});
    // Each point is moved by only 0.1, yet the answer changes between 0.19 and 0.21. The tolerance
    // is therefore not held against the offset of a single point.
    EXPECT_FALSE(IsTooNear(source, shifted, 0.19));
    EXPECT_TRUE(IsTooNear(source, shifted, 0.21));

    double least = 0;
    double greatest = 0;
    // The angles are plain radians counted counter-clockwise from 0, so (0,-1) gives 1.5 pi and
    // not a negative angle. The last point equals the pivot and has no direction, and it leaves
    // the range as it is.
    GetMaxMinAngle(points2d({{1, 0}, {0, -1}, {0, 0}}), KtGePoint2d(0, 0), least, greatest);
    EXPECT_EQ(least, 0.0);
    EXPECT_DOUBLE_EQ(greatest, 1.5 * M_PI);
}

// Runs the whole path from hull groups over subdivision to the points in data, with two hits
// expected for the arch and none for the parallel segments.
TEST(KtHullIntersect, CurvesByHullSubdivision)
{
    KtGeCurveIntData data;
    EXPECT_TRUE(KtHullIntersectCurves(segment({0, 0, 0}, {2, 2, 0}), segment({0, 2, 0}, {2, 0, 0}),
                                      true, data));
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(1, 1, 0)));

    // A parabola arch y = 4t(1-t), x = 2t against the line y = 0.5.
    const HullCurve arch(BezierPolygon{2, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}});
    KtGeCurveIntData archData;
    EXPECT_TRUE(KtHullIntersectCurves(arch, segment({-1, 0.5, 0}, {3, 0.5, 0}), false, archData));
    // Setting 4t(1-t) to 0.5 gives t = (1 ± √½) / 2, so x = 1 ± √½. The end check, which sees the
    // arch as its chord on y = 0, adds nothing, because no end of either curve lies on the other.
    // The hits are expected in order of rising x.
    ASSERT_EQ(archData.m_points.length(), 2);
    const double offset = std::sqrt(0.5);
    EXPECT_NEAR(archData.m_points[0].x, 1 - offset, 1e-6);
    EXPECT_NEAR(archData.m_points[1].x, 1 + offset, 1e-6);
    EXPECT_NEAR(archData.m_points[0].y, 0.5, 1e-6);

    KtGeCurveIntData none;
    // The segments are parallel and 1 apart, so the result is false and data stays empty.
    EXPECT_FALSE(KtHullIntersectCurves(segment({0, 0, 0}, {1, 0, 0}), segment({0, 1, 0}, {1, 1, 0}),
                                       true, none));
    EXPECT_EQ(none.m_points.length(), 0);
}
