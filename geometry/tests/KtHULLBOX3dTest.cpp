// Spatial hull boxes: 3D convex hull, flat and collinear sets, point queries.
#include "KtHULLBOX3d.h"

#include "KtGeLinearEnt3dImp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The order of the list is kept, because the tests name hull vertices by their index in this
// array.
KtArray<KtGePoint3d> points3d(std::initializer_list<KtGePoint3d> list)
{
    KtArray<KtGePoint3d> points;
    for (const KtGePoint3d &p : list)
        points.append(p);
    return points;
}

// Owns the control-point array the hull built, as a hull-group owner would.
struct OwnedHull : KtHULLBOX3d
{
    // Deleting a null pointer does nothing, so a refused build or a hull without weights needs no
    // check here. An OwnedHull must stay the sole owner of its arrays, since a second one holding
    // the same pointers would delete them again.
    ~OwnedHull()
    {
        delete m_pCtrlPoints;
        delete m_pWeights;
    }
};

// Works on its own copy, so the hull under test keeps its vertex order. It is used where a test
// checks which indices are present and not the order they come in.
std::vector<int> sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// The centre is put at index 4, in the middle of the list, so the corners are 0 to 3 at z = 0 and
// 5 to 8 at z = 2. A hull that kept the centre would show index 4.
KtArray<KtGePoint3d> cubeWithCentre()
{
    return points3d({{0, 0, 0},
                     {2, 0, 0},
                     {2, 2, 0},
                     {0, 2, 0},
                     {1, 1, 1},
                     {0, 0, 2},
                     {2, 0, 2},
                     {2, 2, 2},
                     {0, 2, 2}});
}

} // namespace

// With three points on a line the two outermost survive as vertices, whichever position they have
// in the input. For x = 0, 1, -3 the extremes are 1 and -3, so indices 1 and 2 are expected. The
// vectors are compared unsorted, so the order of the vertices is checked too.
TEST(KtHULLBOX3d, ThreePoints)
{
    struct Case
    {
        const char *name;
        KtArray<KtGePoint3d> points;
        std::vector<int> vertices;
        bool zeroNormal;
    };

    const Case cases[] = {
            {"third between", points3d({{0, 0, 0}, {4, 0, 0}, {1, 0, 0}}), {0, 1}, true},
            {"third beyond the second", points3d({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}), {0, 2}, true},
            {"third before the first", points3d({{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}}), {1, 2}, true},
            {"triangle", points3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), {0, 1, 2}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedHull hull;
        ASSERT_TRUE(hull.BuildConvextHull(c.points));
        EXPECT_TRUE(hull.m_bFlat);
        EXPECT_EQ(hull.m_vertices, c.vertices);
        ASSERT_EQ(hull.m_faces.size(), 1u);
        // The second half of a face is its normal. Collinear points span no plane, so their single
        // face carries a zero vector, and only the real triangle has a usable normal.
        EXPECT_EQ(hull.m_faces[0].second.isZeroLength(), c.zeroNormal);
    }
}

TEST(KtHULLBOX3d, DegenerateSets)
{
    OwnedHull single;
    ASSERT_TRUE(single.BuildConvextHull(points3d({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}})));
    // Three equal points collapse to one control point, so the array built can be shorter than the
    // input.
    EXPECT_EQ(single.m_pCtrlPoints->length(), 1);
    EXPECT_EQ(single.m_vertices, std::vector<int>{0});
    ASSERT_EQ(single.m_faces.size(), 1u);
    EXPECT_TRUE(single.m_faces[0].second.isZeroLength());
    KtHULLBOX3d::DIST_TO_HULLBOX3D dist;
    // With a single point left, nearest and farthest are the same: from z = 4 down to z = 1 is 3.
    single.MakeDistToHullbox(KtGePoint3d(1, 1, 4), dist, KtGeContext::gTol);
    EXPECT_FALSE(dist.inside);
    EXPECT_NEAR(dist.nearDist, 3.0, 1e-12);
    EXPECT_NEAR(dist.farDist, 3.0, 1e-12);

    OwnedHull line;
    // The extremes are x = 0 at index 2 and x = 5 at index 4. Unlike three collinear points, which
    // still get one face with a zero normal, this longer collinear set has no face at all, so code
    // that reads m_faces[0] must look at the size first.
    ASSERT_TRUE(line.BuildConvextHull(
            points3d({{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1.5, 0, 0}, {5, 0, 0}})));
    EXPECT_TRUE(line.m_bCollinear);
    EXPECT_TRUE(line.m_faces.empty());
    EXPECT_EQ(sorted(line.m_vertices), (std::vector<int>{2, 4}));
    EXPECT_TRUE(line.IsInHull3d(KtGePoint3d(3, 0, 0)));
    EXPECT_FALSE(line.IsInHull3d(KtGePoint3d(6, 0, 0)));
    // From x = 7 the near end at 5 is 2 away and the far end at 0 is 7 away.
    line.MakeDistToHullbox(KtGePoint3d(7, 0, 0), dist, KtGeContext::gTol);
    EXPECT_NEAR(dist.nearDist, 2.0, 1e-12);
    EXPECT_NEAR(dist.farDist, 7.0, 1e-12);

    OwnedHull flat;
    // All points lie in z = 1, and index 2 is the middle of the square, so it must not appear
    // among the four vertices.
    ASSERT_TRUE(flat.BuildConvextHull(
            points3d({{0, 0, 1}, {2, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 2, 1}})));
    EXPECT_TRUE(flat.m_bFlat);
    ASSERT_EQ(flat.m_faces.size(), 1u);
    EXPECT_TRUE(flat.m_faces[0].second.isEqualTo(KtGeVector3d(0, 0, 1)));
    EXPECT_EQ(flat.m_vertices.size(), 4u);
    EXPECT_EQ(std::count(flat.m_vertices.begin(), flat.m_vertices.end(), 2), 0);
    // The box is widened by 1e-9 even where the set has no height. The tolerance of 1e-15 is tight
    // enough to tell the widened bound from a plain 1.
    EXPECT_NEAR(flat.m_zMin, 1 - 1e-9, 1e-15);

    OwnedHull empty;
    EXPECT_FALSE(empty.BuildConvextHull(KtArray<KtGePoint3d>()));
    EXPECT_EQ(empty.m_pCtrlPoints, nullptr);
}

TEST(KtHULLBOX3d, SolidHullAndQueries)
{
    OwnedHull hull;
    ASSERT_TRUE(hull.BuildConvextHull(cubeWithCentre()));
    EXPECT_FALSE(hull.m_bFlat);
    // Coplanar points merge into the cube's six square faces; the centre is on none of them.
    ASSERT_EQ(hull.m_faces.size(), 6u);
    // A cube corner lies on three faces, so each index is collected only once before it is
    // compared.
    std::vector<int> onFaces;
    for (const KtHULLBOX3d::Face &face : hull.m_faces) {
        EXPECT_EQ(face.first.size(), 4u);
        EXPECT_NEAR(face.second.length(), 1.0, 1e-12);
        for (int v : face.first)
            if (std::find(onFaces.begin(), onFaces.end(), v) == onFaces.end())
                onFaces.push_back(v);
    }
    EXPECT_EQ(sorted(onFaces), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
    // Corners lie exactly on the boundary, so this also checks that the boundary counts as inside.
    for (int i = 0; i < hull.m_pCtrlPoints->length(); ++i)
        EXPECT_TRUE(hull.IsInHull3d((*hull.m_pCtrlPoints)[i])) << i;
    EXPECT_TRUE(hull.IsInHull3d(KtGePoint3d(0.5, 1.5, 1.9)));
    EXPECT_FALSE(hull.IsInHull3d(KtGePoint3d(1, 1, 2.1)));
    EXPECT_TRUE(hull.IsInInclusiveBox(KtGePoint3d(2, 2, 2)));
    EXPECT_FALSE(hull.IsInInclusiveBox(KtGePoint3d(2, 2, 2.01)));

    KtHULLBOX3d::DIST_TO_HULLBOX3D dist;
    hull.MakeDistToHullbox(KtGePoint3d(1, 1, 1.5), dist, KtGeContext::gTol);
    EXPECT_TRUE(dist.inside);
    EXPECT_EQ(dist.nearDist, 0.0);
    hull.MakeDistToHullbox(KtGePoint3d(1, 1, 5), dist, KtGeContext::gTol);
    EXPECT_FALSE(dist.inside);
    EXPECT_NEAR(dist.nearDist, 3.0, 1e-9);
    // The farthest point is a corner at z = 0: the offsets 1, 1 and 5 give 1 + 1 + 25 = 27 under
    // the root. The near distance is the drop from z = 5 to the top face at z = 2.
    EXPECT_NEAR(dist.farDist, std::sqrt(27.0), 1e-9); // to a bottom corner
}

TEST(KtHULLBOX3d, SmartBuildAssignmentAndEdges)
{
    OwnedHull source;
    ASSERT_TRUE(source.BuildSmartHull(points3d({{0, 0, -3}, {1, 2, 4}})));
    EXPECT_EQ(source.m_vertices, (std::vector<int>{0, 1}));
    EXPECT_TRUE(source.m_faces.empty());
    source.m_nSplitLimit = 5;

    // A plain KtHULLBOX3d and not an OwnedHull, because the assignment shares the control-point
    // array and a second owner would delete it twice.
    KtHULLBOX3d copy;
    // A marker value: it is still there after the assignment, which shows that m_vertices is not
    // carried over while the box, the array and the split limit are.
    copy.m_vertices = {7};
    copy = source;
    EXPECT_EQ(copy.m_zMin, source.m_zMin);
    EXPECT_EQ(copy.m_zMax, source.m_zMax);
    EXPECT_EQ(copy.m_pCtrlPoints, source.m_pCtrlPoints); // shared, not copied
    EXPECT_EQ(copy.m_nSplitLimit, 5);
    EXPECT_EQ(copy.m_vertices, std::vector<int>{7});

    KtGeLinearEnt3dImp line;
    source.MakeLine(line);
    // The line runs from (0,0,-3) in direction (1,2,7), so twice that step gives (2,4,11). The
    // point lies beyond the second control point, so the line is not bounded by the two points.
    EXPECT_TRUE(line.isOn(KtGePoint3d(2, 4, 11)));

    // Edges are undirected index pairs: (1,2) equals (2,1), but sharing one end is not enough.
    EXPECT_TRUE(KtHULLBOX3d::IsSameEdge({1, 2}, {1, 2}));
    EXPECT_TRUE(KtHULLBOX3d::IsSameEdge({1, 2}, {2, 1}));
    EXPECT_FALSE(KtHULLBOX3d::IsSameEdge({1, 2}, {3, 1}));
    EXPECT_TRUE(KtHULLBOX3d::HasSameEdge({{4, 5}, {2, 1}}, {1, 2}));
    EXPECT_FALSE(KtHULLBOX3d::HasSameEdge({{4, 5}}, {1, 2}));
}
