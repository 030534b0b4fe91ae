/*
 * Checks that a tree built from directed segments sorts further segments into pieces in front,
 * behind, and along an edge in the same or the opposite direction. A fixture builds the tree from
 * a unit square, while other tests build small trees directly to reach merged edges and very short
 * pieces. Segments owns the input lines, and the lines made by cutting come from a static pool
 * shared by all trees. The partition helper resets that pool before each query, so pieces have to
 * be examined before the next one. The pool's reuse of blocks and the handling of empty input are
 * tested separately.
 */
#include "PvGeBspTree.h"

#include "KtGeLineSeg3dImp.h"

#include <gtest/gtest.h>

#include <memory>

using namespace GEBSP;

namespace {

/// Owns the input segments of a test (the tree never owns what it is given).
struct Segments
{
    // Each segment is a heap object of its own, so the pointers handed out by add stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<KtGeLineSeg3dImp>> owned;

    KtGeLinearEnt3dImp *add(double x1, double y1, double x2, double y2)
    {
        owned.emplace_back(new KtGeLineSeg3dImp(KtGePoint3d(x1, y1, 0), KtGePoint3d(x2, y2, 0)));
        return owned.back().get();
    }
};

// The four lists only refer to lines and own none of them.
struct Partition
{
    CurveVect front, back, same, opposite;
};

// Resetting the pool first lets lines cut for an earlier query be handed out again, so the result
// of one call must be read before the next call is made.
Partition partition(PvGeBspTree &tree, KtGeLinearEnt3dImp *segment)
{
    Partition p;
    PvGeBspTree::m_memoryManager.reset();
    tree.GetPartition(1, segment, p.front, p.back, p.same, 1e-9, 1e-9, p.opposite);
    return p;
}

// Start and end are compared separately, so a piece that was turned round fails as well.
void expectSegment(const KtGeLinearEnt3dImp *s, double x1, double y1, double x2, double y2)
{
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->startPoint().x, x1, 1e-9);
    EXPECT_NEAR(s->startPoint().y, y1, 1e-9);
    EXPECT_NEAR(s->endPoint().x, x2, 1e-9);
    EXPECT_NEAR(s->endPoint().y, y2, 1e-9);
}

class PvGeBspTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A counter-clockwise unit square: with orientation 1 its inside is the front side.
        CurveVect loop = {in.add(0, 0, 1, 0), in.add(1, 0, 1, 1), in.add(1, 1, 0, 1),
                          in.add(0, 1, 0, 0)};
        PathVect paths = {new CurveVect(loop)};
        tree.reset(PvGeBspTree::ConstructBspTree(paths, 1, 1e-9, 1e-9));
        // Only the path vectors are released. The segments themselves stay with the fixture, and
        // the tree can go on referring to them.
        ReleasePathVect(paths);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use tree
        // without checking it.
        ASSERT_TRUE(tree);
    }

    // Declared before the tree, so it is destroyed after it and the segments outlive the tree.
    Segments in;
    std::unique_ptr<PvGeBspTree> tree;
};

} // namespace

// The square is convex and runs counter-clockwise, so each remaining edge lies in front of the
// current one. The root therefore has no back child, and its partition is the first edge given.
TEST_F(PvGeBspTreeTest, SquareBuildsOnOneSide)
{
    EXPECT_EQ(tree->side(), kRoot);
    EXPECT_EQ(tree->backChild(), nullptr);
    ASSERT_NE(tree->frontChild(), nullptr);
    EXPECT_EQ(tree->frontChild()->side(), kFront);
    EXPECT_EQ(tree->frontChild()->parent(), tree.get());
    expectSegment(tree->partition(), 0, 0, 1, 0);
    ASSERT_EQ(tree->coincident().size(), 1u);
}

TEST_F(PvGeBspTreeTest, CrossingSegmentIsCutAtBothEdges)
{
    // The cuts fall at x = 0 and x = 1. The middle piece is inside and goes to the front, while
    // the pieces from -1 to 0 and from 1 to 2 are outside and go to the back.
    Partition p = partition(*tree, in.add(-1, 0.5, 2, 0.5));
    ASSERT_EQ(p.front.size(), 1u);
    expectSegment(p.front[0], 0, 0.5, 1, 0.5);
    ASSERT_EQ(p.back.size(), 2u);
    EXPECT_TRUE(p.same.empty());
    EXPECT_TRUE(p.opposite.empty());
}

// The direction decides between the two lists: a segment running the same way as the edge is
// reported in same, and one running against it in opposite.
TEST_F(PvGeBspTreeTest, SegmentsAlongAnEdge)
{
    Partition along = partition(*tree, in.add(0.2, 0, 0.8, 0));
    ASSERT_EQ(along.same.size(), 1u);
    expectSegment(along.same[0], 0.2, 0, 0.8, 0);
    EXPECT_TRUE(along.opposite.empty());
    EXPECT_TRUE(along.front.empty() && along.back.empty());

    Partition against = partition(*tree, in.add(0.8, 0, 0.2, 0));
    ASSERT_EQ(against.opposite.size(), 1u);
    EXPECT_TRUE(against.same.empty());

    // Running past the edge: the stretch beyond it is not covered and leaves the tree.
    Partition past = partition(*tree, in.add(0.5, 0, 2, 0));
    ASSERT_EQ(past.same.size(), 1u);
    expectSegment(past.same[0], 0.5, 0, 1, 0);
    // The piece from x = 1 to 2 must appear exactly once, and the test accepts it on either side.
    EXPECT_EQ(past.front.size() + past.back.size(), 1u);
}

TEST_F(PvGeBspTreeTest, TouchingAtStartGoesToEndSide)
{
    // The start lies on the bottom edge and gives no side, so the end at y = -1 decides. The
    // segment goes to the back whole.
    Partition p = partition(*tree, in.add(0.5, 0, 0.5, -1));
    ASSERT_EQ(p.back.size(), 1u);
    expectSegment(p.back[0], 0.5, 0, 0.5, -1);
    EXPECT_TRUE(p.front.empty());
}

TEST(PvGeBspTree, AdjacentCollinearEdgesGiveWholePiece)
{
    Segments in;
    CurveVect loop = {in.add(0, 0, 1, 0), in.add(1, 0, 2, 0), in.add(2, 0, 2, 1),
                      in.add(2, 1, 0, 1), in.add(0, 1, 0, 0)};
    std::unique_ptr<PvGeBspTree> tree(
            PvGeBspTree::ConstructSimpleBspTree(loop, nullptr, kRoot, 1, 1e-9, 1e-9, nullptr));
    ASSERT_TRUE(tree);
    // The two bottom edges are joined into one partition line from 0 to 2. A segment that crosses
    // their joint at x = 1 therefore comes back as one piece and not two.
    expectSegment(tree->partition(), 0, 0, 2, 0);
    Partition p = partition(*tree, in.add(0.5, 0, 1.5, 0));
    ASSERT_EQ(p.same.size(), 1u);
    expectSegment(p.same[0], 0.5, 0, 1.5, 0);
}

TEST(PvGeBspTree, ShortCutOffPieceIsLost)
{
    Segments in;
    CurveVect one = {in.add(0, 0, 1, 0)};
    std::unique_ptr<PvGeBspTree> tree(
            PvGeBspTree::ConstructSimpleBspTree(one, nullptr, kRoot, 1, 1e-9, 1e-8, nullptr));
    ASSERT_TRUE(tree);
    // The segment starts 5e-9 below the line. That is more than the 1e-9 tolerance, so it is cut,
    // but the lower piece is shorter than the 1e-8 length limit and is dropped: only a front piece
    // starting at y = 0 remains.
    KtGeLinearEnt3dImp *crossing = in.add(0.5, -5e-9, 0.5, 1);
    KtGeLinearEnt3dImp *f = nullptr, *b = nullptr;
    KtGePoint3d cut;
    // WhichSide_LineLine is called directly here and not through GetPartition, so the pool for the
    // cut pieces has to be chosen first.
    PvGeBspTree::m_pCurrentMemoryManager = &PvGeBspTree::m_memoryManager;
    EXPECT_EQ(WhichSide_LineLine(*tree->partition(), *crossing, KtGeVector3d(0, 1, 0), f, b, cut,
                                 1e-9, 1e-8),
              kFront);
    expectSegment(f, 0.5, 0, 0.5, 1);
    EXPECT_EQ(b, nullptr);

    Partition p;
    // The reset recycles the line behind f, which is why f is checked before this second run
    // through the tree.
    PvGeBspTree::m_memoryManager.reset();
    tree->GetPartition(1, crossing, p.front, p.back, p.same, 1e-9, 1e-8, p.opposite);
    EXPECT_EQ(p.front.size(), 1u);
    EXPECT_TRUE(p.back.empty());
}

TEST(PvGeBspTree, PoolReusesBlocksAfterReset)
{
    // With two lines to a block, five lines need three blocks and leave one slot free. After a
    // reset the same lines are handed out in the same order, and the sixth fits into the free
    // slot, so the count stays at 3.
    PvGeBspMemoryManager pool(2);
    EXPECT_EQ(pool.blockCount(), 0); // until the first line
    pool.reset();
    KtGeLinearEnt3dImp *first[5];
    for (auto &line : first)
        line = pool.allocLine();
    EXPECT_EQ(pool.blockCount(), 3);
    pool.reset();
    for (KtGeLinearEnt3dImp *line : first)
        EXPECT_EQ(pool.allocLine(), line);
    EXPECT_EQ(pool.blockCount(), 3);
    EXPECT_NE(pool.allocLine(), nullptr);
    EXPECT_EQ(pool.blockCount(), 3);

    CurveVect v = {first[0]};
    pool.ReleaseCurveVect(v);
    EXPECT_TRUE(v.empty());
}

TEST(PvGeBspTree, EmptyInputGivesNoTree)
{
    PathVect none;
    EXPECT_EQ(PvGeBspTree::ConstructBspTree(none, 1, 1e-9, 1e-9), nullptr);
    // A path without segments is treated like no path at all: the result is null, and the caller
    // still has to release the path vector.
    PathVect emptyPath = {new CurveVect};
    EXPECT_EQ(PvGeBspTree::ConstructBspTree(emptyPath, 1, 1e-9, 1e-9), nullptr);
    ReleasePathVect(emptyPath);
    EXPECT_TRUE(emptyPath.empty());
}
