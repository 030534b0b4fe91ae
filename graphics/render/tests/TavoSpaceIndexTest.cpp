/*
 * Exercises the spatial index of model space (3D boxes) and paper space (2D boxes): infinite
 * levels that split at an axis, bounded sector nodes below them, searches and picks, and inserts
 * that are held back and placed later. Entities are database stubs; an indexed stub reaches a link
 * that names the node listing it, and the helpers compare both directions. A query travels through
 * the tree's shared context, so its box, flags and selector must be set there before search or
 * pick runs on the root. Expected answers come from hand-worked boxes, from a linear scan of the
 * same boxes, or from a second tree fed the same script.
 */
#include "ITavoProcInterrupter.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbStub.h"
#include "KtGeContext.h"
#include "KtRxModuleGlobal.h"
#include "PvTestSupport.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace TavoSpace;

namespace {

// Only the addresses of these ints matter: they stand in for objects behind the stubs and are
// compared as pointers. Nothing may call through them, since no KtDbObject lives there.
int g_tsiObjects[4];

KtDbObject *tsiObject(int i)
{
    return reinterpret_cast<KtDbObject *>(&g_tsiObjects[i]);
}

// While an entity is indexed, its stub's pointer slot holds the link instead of the object, and
// the kSpaceStub flag tells the two apart. Null therefore means "not indexed". The id itself must
// not be null, as the flag is read through its stub.
KtDbSpaceStub *tsiLink(KtDbObjectId id)
{
    KtDbStub *stub = id;
    return stub->isSet(KtDbStub::kSpaceStub) ? static_cast<KtDbSpaceStub *>(stub->pointer())
                                             : nullptr;
}

// Unchecked downcast: the caller has to know from the node's place in the tree that it is an
// infinite level. Below the root that holds for one more level in paper space (x, y) and two more
// in model space (x, y, z).
template <class T> InfiniteSpaceNode<T> *tsiInfinite(IndexNode<T> *node)
{
    return static_cast<InfiniteSpaceNode<T> *>(node);
}

template <class T> LimitedSpaceNode<T> *tsiLimited(IndexNode<T> *node)
{
    return static_cast<LimitedSpaceNode<T> *>(node);
}

PvGsExtents2d tsiBox(double x0, double y0, double x1, double y1)
{
    return {x0, y0, x1, y1};
}

PvGsExtents3d tsiBox(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return {x0, y0, z0, x1, y1, z1};
}

// Drops order and duplicates, so a test that cares about an entity being found twice must also
// compare the array's length with the set's size.
std::set<KtDbStub *> tsiSet(const KtArray<KtDbObjectId> &ids)
{
    std::set<KtDbStub *> out;
    for (int i = 0; i < ids.length(); ++i)
        out.insert(ids[i]);
    return out;
}

// Every entry of the subtree, checking that each entity's link names the node that lists it.
template <class T> int tsiCheckLinks(const IndexNode<T> *node, int sectors)
{
    // A missing child counts as an empty subtree, which lets the walk ask for all sector slots of
    // a node, even of an infinite level that has just a left and a right child.
    if (!node)
        return 0;
    int count = 0;
    for (const SpaceStub<T> &entry : node->stubs) {
        // The walk reads the link through the entry's stub, so it must not be used on a tree that
        // lists a null id.
        KtDbSpaceStub *link = tsiLink(entry.id);
        EXPECT_NE(link, nullptr);
        // An entry without a link has already failed the test; it is left out of the count, so a
        // caller's comparison with the expected total fails as well.
        if (!link)
            continue;
        EXPECT_EQ(link->m_pNode, node);
        // The flag says which of the two trees owns the link, and so which node type m_pNode may
        // be cast to.
        EXPECT_EQ((link->m_flags & KtDbSpaceStub::kModelSpace) != 0, SpaceTraits<T>::kModelSpace);
        ++count;
    }
    // sectors is 4 for paper space and 8 for model space; a smaller number would silently leave
    // subtrees unchecked.
    for (int s = 0; s < sectors; ++s)
        count += tsiCheckLinks(node->childAt(static_cast<eSector>(s)), sectors);
    return count;
}

// Lets the given number of polls pass and asks for a stop from the next one on. With 2, the
// counter goes 1, 0, -1: the first two polls answer 0 and the third answers 1.
class TsiStopAfter : public ITavoProcInterrupter
{
public:
    explicit TsiStopAfter(int calls) : m_left(calls) {}

    int procControllerCall() const override { return --m_left < 0 ? 1 : 0; }

private:
    // Mutable because the polling method is const, yet has to count.
    mutable int m_left;
};

// Hits every entity whose id is in the set; records the paths it was asked about.
class TsiSelector : public IEntitySelector
{
public:
    bool isSelected(void *data, const PvVector<KtDbObjectId> &path, bool &interrupted,
                    ITavoProcInterrupter *) override
    {
        // Holds because the tests set selectorData to the selector itself; it shows that the
        // context hands the pointer through unchanged.
        EXPECT_EQ(data, this);
        // The path is the owning space followed by the candidate entity.
        EXPECT_EQ(path.length(), 2);
        owners.push_back(path[0]);
        asked.push_back(path[1]);
        // The flag is set although the answer is still a hit, so with stop set a pick has to
        // honour the interruption even when it has just found something.
        interrupted = stop;
        // Each candidate is a hit, so what a pick returns depends on the tree's walk and on
        // firstOnly, not on the selector.
        return true;
    }

    std::vector<KtDbObjectId> owners;
    std::vector<KtDbObjectId> asked;
    bool stop = false;
};

// Gives each test a handle table and an owner id for its trees. The trees are locals of the tests,
// so they are destroyed, and free the links on their stubs, while the table still exists.
class TavoSpaceIndex : public ::testing::Test
{
protected:
    // The default object is a fake address. Tests that unbind a stub pass null instead, so that no
    // fake object is behind it.
    KtDbObjectId newId(KtDbObject *object = tsiObject(0))
    {
        KtDbHandle h;
        KtDbStub *stub = table.allocStub(h);
        stub->setPointer(object);
        return stub;
    }

    // A crossing search with extents tests over the query.
    template <class T>
    std::set<KtDbStub *> crossing(TavoSpaceIndexTree<T> &tree,
                                  const typename TavoSpaceIndexTree<T>::Extents &query,
                                  bool inside = false)
    {
        // All three settings are written on each call because the context keeps those of the
        // previous query.
        tree.context.queryExtents = query;
        tree.context.insideOnly = inside;
        tree.context.testExtents = true;
        // A tree has no root before its first insert, and a search needs a node to start from.
        if (!tree.root)
            tree.root = tree.context.createXExtendNode();
        KtArray<KtDbObjectId> out;
        EXPECT_EQ(tree.root->search(out, &tree.context), 0);
        // Comparing the sizes catches an entity that is listed in two nodes or reported twice,
        // which the returned set would hide.
        EXPECT_EQ(tsiSet(out).size(), size_t(out.length())) << "an entity is found once";
        return tsiSet(out);
    }

    // Must stay declared before space: members are initialised in order, and the initialiser of
    // space allocates its stub from this table.
    KtDbHandleTable table{nullptr};
    KtDbObjectId space = newId(tsiObject(3));
};

// ---- Bounded nodes ----------------------------------------------------------------------------

TEST_F(TavoSpaceIndex, The301stEntryStartsTheFirstPartition)
{
    // The node limit is 300 entries, so the partition is due with the 301st. The small boxes reach
    // x = 40 and y = 30 at most (i % 20 is up to 19, i / 20 up to 14), below the centre at 50.
    TavoPaperSpaceIndexTree tree(space);
    // The first entry sets the quadrant's box to (0,0)-(100,100); the others fit child 2.
    tree.insert(newId(), tsiBox(99, 99, 100, 100));
    for (int i = 1; i < 300; ++i)
        tree.insert(newId(),
                    tsiBox(1 + (i % 20) * 2, 1 + (i / 20) * 2, 2 + (i % 20) * 2, 2 + (i / 20) * 2));
    // Two steps to the right, first at x = 0 and then at y = 0, lead to the quadrant where both
    // coordinates are positive.
    auto *sector = tsiLimited(tsiInfinite(tsiInfinite(tree.root.get())->right())->right());
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(static_cast<Sector2dNode *>(sector)->sector, kSector0);
    EXPECT_FALSE(sector->hasPartitioned());
    // -1 stands for "no attempt yet"; after an attempt the value is the index of an entry.
    EXPECT_EQ(sector->lastTryPartitionStubIndex(), -1) << "300 entries make no attempt";
    EXPECT_EQ(sector->stubs.length(), 300);
    // The x level, one y level and the quadrant; infinite levels are made when an entity needs
    // them, so the left side does not exist.
    EXPECT_EQ(tree.context.nodeCount, 3);

    tree.insert(newId(), tsiBox(3, 3, 4, 4));
    ASSERT_TRUE(sector->hasPartitioned());
    EXPECT_EQ(sector->stubs.length(), 0) << "every entry fitted a child";
    // The first entry, (99,99)-(100,100), is the one box in the high x, high y quarter; the other
    // 300 have low x and low y.
    EXPECT_EQ(sector->childAt(kSector0)->stubs.length(), 1);
    EXPECT_EQ(sector->childAt(kSector2)->stubs.length(), 300);
    EXPECT_EQ(sector->childAt(static_cast<eSector>(4)), nullptr) << "2D has four slots";
    // Child 3 covers high x and low y, so its box runs from (c, 0) to (maximum, c).
    const PvGsExtents2d &quarter = sector->childAt(kSector3)->extents;
    const double c = sector->extents.maxPoint[0] / 2;
    EXPECT_DOUBLE_EQ(quarter.minPoint[0], c);
    EXPECT_DOUBLE_EQ(quarter.minPoint[1], 0);
    EXPECT_DOUBLE_EQ(quarter.maxPoint[0], sector->extents.maxPoint[0]);
    EXPECT_DOUBLE_EQ(quarter.maxPoint[1], c);
    // The 3 nodes from before plus 4 children: a partition makes all children at once, also those
    // that receive no entry.
    EXPECT_EQ(tree.context.nodeCount, 7);
    EXPECT_EQ(tsiCheckLinks<SpaceStub2d>(tree.root, 4), 301);
    // A level that is not given back would add up over the inserts until nodes believed themselves
    // at the depth limit and stopped partitioning.
    EXPECT_EQ(tree.context.currentDepth, 0) << "every addStub gave its level back";
}

TEST_F(TavoSpaceIndex, ANodeAtDepth30KeepsEveryEntry)
{
    struct Case
    {
        const char *name;
        int depth;
        bool partitions;
    };

    // The limit is tested with the depth as it stands on entry to addStub: at 29 the node may
    // still partition, at 30 it keeps any number of entries.
    const Case cases[] = {{"below the limit", 29, true}, {"at the limit", 30, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoModelSpaceIndexTree tree(space);
        // The node is made by hand and hangs below no root, so the tree does not reach it; the
        // test has to erase it itself.
        auto *node = tsiLimited(tree.context.createSectorNode(nullptr, kSector0));
        for (int i = 0; i < 400; ++i) {
            const double x = 1 + i % 10;
            // addStub lowers the depth by one before it returns, so it has to be set again for
            // each call.
            tree.context.currentDepth = c.depth; // the caller's increment
            node->addStub({tsiBox(x, x, x, x + 0.5, x + 0.5, x + 0.5), newId()}, &tree.context);
            EXPECT_EQ(tree.context.currentDepth, c.depth - 1);
        }
        EXPECT_EQ(node->hasPartitioned(), c.partitions);
        // With partitioning, at least some of the 400 entries moved down; without it, all of them
        // are still in the node's own list.
        EXPECT_EQ(node->stubs.length() == 400, !c.partitions);
        node->eraseIndex(&tree.context);
        EXPECT_EQ(tree.context.nodeCount, 0);
    }
}

TEST_F(TavoSpaceIndex, TheCentreBelongsToTheHighChildren)
{
    TavoModelSpaceIndexTree tree3(space);
    // Both nodes run from 0 to 100, so each centre coordinate is 50 and the cases below can be
    // read against that one number.
    FixedExtents2dNode flat(nullptr, tsiBox(0, 0, 100, 100));
    FixedExtents3dNode solid(nullptr, tsiBox(0, 0, 0, 100, 100, 100));

    struct Case
    {
        const char *name;
        PvGsExtents3d entry;
        eSector flatSector;
        eSector solidSector;
    };

    // A box fits the low side only if its maximum lies below the centre, and the high side if its
    // minimum is at or above it. So x from 10 to 50 fits neither, while 50 to 60 is high. The 2D
    // sectors count 0 to 3 from high x, high y through low x, high y and low, low to high x, low
    // y. In 3D a low z adds 4, so high x with low y and low z is 3 + 4 = 7.
    const Case cases[] = {
            {"maximum x on the centre", tsiBox(10, 10, 10, 50, 20, 20), kSectorNone, kSectorNone},
            {"minimum x on the centre", tsiBox(50, 10, 10, 60, 20, 20), kSector3,
             static_cast<eSector>(7)},
            {"low x, high y", tsiBox(10, 60, 60, 20, 70, 70), kSector1, kSector1},
            {"all high", tsiBox(60, 60, 60, 70, 70, 70), kSector0, kSector0},
            {"all low", tsiBox(10, 10, 10, 20, 20, 20), kSector2, static_cast<eSector>(6)},
            {"only z straddles", tsiBox(10, 10, 40, 20, 20, 60), kSector2, kSectorNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flat node sees the same box without z, which is why the case that straddles in z
        // alone still has a 2D sector.
        const PvGsExtents2d e2(c.entry.minPoint[0], c.entry.minPoint[1], c.entry.maxPoint[0],
                               c.entry.maxPoint[1]);
        EXPECT_EQ(flat.childSectorOf(e2), c.flatSector);
        EXPECT_EQ(flat.isIntersectWithMoreThanOneSector(c.entry), c.flatSector == kSectorNone);
        // Starts as a valid sector, so the comparison below shows that the call overwrites it with
        // kSectorNone when the box straddles.
        eSector s = kSector0;
        EXPECT_EQ(solid._extIntersectWithMoreThanOneSector(c.entry, s),
                  c.solidSector == kSectorNone);
        EXPECT_EQ(s, c.solidSector);
    }
    // A bounded node answers with all eight bits even for a box that lies in one quarter, so the
    // mask does not narrow down its children.
    EXPECT_EQ(flat.intersectSectors(tsiBox(0, 0, 0, 1, 1, 1)), 255);
    // The codes as the cases show them: 1 is apart, 2 is the box inside the node, 3 is the box
    // around the node, and 4 is a partial overlap or a touch.
    EXPECT_EQ(flat.relatioinShipWith(tsiBox(200, 0, 0, 300, 1, 1)), 1);
    EXPECT_EQ(flat.relatioinShipWith(tsiBox(100.0000001, 0, 0, 300, 1, 1)), 4)
            << "within 1e-6 of the box";
    EXPECT_EQ(flat.relatioinShipWith(tsiBox(10, 10, 0, 20, 20, 0)), 2);
    EXPECT_EQ(flat.relatioinShipWith(tsiBox(-1, -1, 0, 101, 101, 0)), 3);
    EXPECT_EQ(flat.relatioinShipWith(tsiBox(50, 50, 0, 150, 150, 0)), 4);
    // The same gap of 1e-7 that counts as touching in 2D is already a separation here, so the two
    // kinds of node must not share a tolerance.
    EXPECT_EQ(solid.relatioinShipWith(tsiBox(100.0000001, 0, 0, 300, 1, 1)), 1)
            << "3D separates by the point tolerance";
    // This box starts at x = 200, well past the node's side at 100: a true answer from a solid
    // node does not prove an overlap.
    EXPECT_TRUE(solid.isIntersect(tsiBox(200, 0, 0, 300, 1, 1)));
}

TEST_F(TavoSpaceIndex, OneFailedAttemptIsTheLastAndRemovalKeepsItsIndex)
{
    TavoPaperSpaceIndexTree tree(space);
    auto *node = tsiLimited(tree.context.createSectorNode(nullptr, kSector0));
    std::vector<KtDbObjectId> ids;
    auto add = [&](const PvGsExtents2d &e) {
        ids.push_back(newId());
        // Plays the part of the caller that goes down one level before addStub, which gives the
        // level back.
        tree.context.currentDepth = 1;
        node->addStub({e, ids.back()}, &tree.context);
    };
    // Fixes the node's box at 0 to 100, hence the centre at 50. It spans the whole node and so
    // fits no child either.
    add(tsiBox(0, 0, 100, 100));
    for (int i = 1; i < 301; ++i)
        add(tsiBox(40, 40, 60, 60)); // straddles both centre lines
    EXPECT_FALSE(node->hasPartitioned());
    // The attempt came with the 301st entry, whose index is 300. None of the entries fitted a
    // child, so no children were made and the index remembers the attempt.
    EXPECT_EQ(node->lastTryPartitionStubIndex(), 300);
    add(tsiBox(1, 1, 2, 2)); // fits a child, but no second attempt is made
    EXPECT_FALSE(node->hasPartitioned());
    EXPECT_EQ(node->stubs.length(), 302);

    // Entry 5 lies before index 300, so the remembered entry slides to 299. Without the shift, the
    // index would name a different entry, or one past the list after further removals.
    node->removeStub(ids[5]);
    EXPECT_EQ(node->lastTryPartitionStubIndex(), 299) << "below the index: it follows its entry";
    EXPECT_EQ(tsiLink(ids[5]), nullptr) << "the link is detached and freed";
    // Detaching puts the object's pointer back into the stub, which held the link while the entity
    // was indexed.
    EXPECT_EQ(static_cast<KtDbStub *>(ids[5])->pointer(), tsiObject(0));
    // This entry lies behind the remembered one, so the index stays where it is.
    node->removeStub(ids.back());
    EXPECT_EQ(node->lastTryPartitionStubIndex(), 299);
    // Removing an id the node does not list must leave both the list and the index alone: 302
    // entries less two real removals are 300.
    node->removeStub(ids.back()); // not listed any more
    EXPECT_EQ(node->stubs.length(), 300);
    node->eraseIndex(&tree.context);
    EXPECT_EQ(tsiLink(ids[0]), nullptr) << "erasing frees the links of the remaining entries";
}

TEST_F(TavoSpaceIndex, ASectorNodeIsAnchoredAtTheOriginAndGrowsInSteps)
{
    const double tol = KtGeContext::gTol.pointTol();
    {
        TavoPaperSpaceIndexTree tree(space);
        auto *node = static_cast<Sector2dNode *>(tree.context.createSectorNode(nullptr, kSector2));
        tree.context.currentDepth = 1;
        // The coordinate farthest from the origin, 1001 in y, sets the edge for both axes, so the
        // node stays a square with one corner at the origin. The tolerance is added outwards,
        // which keeps the entry clear of the border.
        node->addStub({tsiBox(-1000, -1001, -999, -998), newId()}, &tree.context);
        EXPECT_DOUBLE_EQ(node->extents.minPoint[0], -1001 - tol);
        EXPECT_DOUBLE_EQ(node->extents.minPoint[1], -1001 - tol);
        EXPECT_EQ(node->extents.maxPoint[0], 0);
        EXPECT_EQ(node->extents.maxPoint[1], 0);
        node->eraseIndex(&tree.context);
    }
    {
        TavoModelSpaceIndexTree tree(space);
        // Sector 5 is 4 + 1: low x, high y and low z. The box therefore runs from -7 to 0 in x and
        // z and from 0 to 7 in y, 7 being the largest distance of the entry on any axis.
        auto *node = static_cast<Sector3dNode *>(tree.context.createSectorNode(nullptr, kSector5));
        tree.context.currentDepth = 1;
        node->addStub({tsiBox(-3, 4, -7, -2, 5, -6), newId()}, &tree.context);
        const PvGsExtents3d expected = tsiBox(-7 - tol, 0, -7 - tol, 0, 7 + tol, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(node->extents.minPoint[i], expected.minPoint[i]);
            EXPECT_DOUBLE_EQ(node->extents.maxPoint[i], expected.maxPoint[i]);
        }
        node->eraseIndex(&tree.context);
    }

    // From an edge of 10: the factor is 2 up to the area (volume) ratio 4 (8), then 2k for the
    // smallest k with ratio <= 4^k (8^k); a step that is not enough is followed by another.
    struct Case
    {
        const char *name;
        bool solid;
        double far;
        double edge;
    };

    // Worked for the third case: 320 against an edge of 10 gives an area ratio of 1024 = 4^5, so
    // the factor is 10 and the edge 100. That is still short; the ratio is now 10.24, which is at
    // most 4^2, so the factor is 4 and the edge 400. In 3D, 125 lies between 8^2 = 64 and 8^3 =
    // 512, so the factor is 6.
    const Case cases[] = {
            {"2D ratio 2.25: factor 2", false, 15, 20},
            {"2D ratio 25: factor 6", false, 50, 60},
            {"2D ratio 1024: factor 10, then 4", false, 320, 400},
            {"3D ratio 125: factor 6", true, 50, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double edge = 0;
        if (c.solid) {
            TavoModelSpaceIndexTree tree(space);
            auto *node = tsiLimited(tree.context.createSectorNode(nullptr, kSector0));
            // The first entry sets the edge to 10 and the second forces the growth.
            for (double at : {10.0, c.far}) {
                tree.context.currentDepth = 1;
                node->addStub({tsiBox(at - 1, at - 1, at - 1, at, at, at), newId()}, &tree.context);
            }
            edge = node->extents.maxPoint[2];
            node->eraseIndex(&tree.context);
        } else {
            TavoPaperSpaceIndexTree tree(space);
            auto *node = tsiLimited(tree.context.createSectorNode(nullptr, kSector0));
            for (double at : {10.0, c.far}) {
                tree.context.currentDepth = 1;
                node->addStub({tsiBox(at - 1, at - 1, at, at), newId()}, &tree.context);
            }
            edge = node->extents.maxPoint[1];
            node->eraseIndex(&tree.context);
        }
        // The first edge is 10 plus the point tolerance, and the factors multiply that surplus
        // too, so an exact comparison would fail.
        EXPECT_NEAR(edge, c.edge, 1e-6);
    }
}

// ---- Trees ------------------------------------------------------------------------------------

TEST_F(TavoSpaceIndex, StraddlingEntitiesStayInTheInfiniteLevels)
{
    TavoModelSpaceIndexTree tree(space);
    const KtDbObjectId acrossX = newId(), acrossY = newId(), acrossZ = newId(), onX = newId();
    // The levels test x, then y, then z, and an entity stays at the first axis it crosses. acrossZ
    // is left in x and left in y and crosses z = 0, so it stops at the third level; onX starts at
    // x = 0, crosses nothing and goes down to a sector.
    tree.insert(acrossX, tsiBox(-1, 2, 2, 1, 3, 3));
    tree.insert(acrossY, tsiBox(1, -2, 2, 2, 3, 3));
    tree.insert(acrossZ, tsiBox(-3, -3, -1, -2, -2, 1));
    tree.insert(onX, tsiBox(0, 2, 2, 1, 3, 3));
    auto *root = tsiInfinite(tree.root.get());
    EXPECT_EQ(tsiLink(acrossX)->m_pNode, root) << "crossing x = 0";
    EXPECT_EQ(tsiLink(acrossY)->m_pNode, root->right()) << "crossing y = 0 on the right";
    auto *zLevel = tsiInfinite(tsiInfinite(root->left())->left());
    EXPECT_EQ(tsiLink(acrossZ)->m_pNode, zLevel);
    auto *sector =
            static_cast<Sector3dNode *>(tsiInfinite(tsiInfinite(root->right())->right())->right());
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(tsiLink(onX)->m_pNode, sector) << "minimum x = 0 is on the right";
    EXPECT_EQ(sector->sector, kSector0);
    // An infinite level answers slot 0 with its left child; slots past its two children give null,
    // which generic walks over all sectors rely on.
    EXPECT_EQ(root->childAt(kSector0), root->left());
    EXPECT_EQ(root->childAt(kSector2), nullptr);
    // The box lies wholly at negative x, so just bit 0, the left child, is set.
    EXPECT_EQ(root->intersectSectors(tsiBox(-1, 0, 0, -0.5, 0, 0)), 1);
    EXPECT_EQ(tsiLink(onX)->m_pObject, tsiObject(0)) << "the stub still reaches its object";
    // object() has to look through the link, because the stub's own pointer now leads to the link
    // and not to the object.
    EXPECT_EQ(static_cast<KtDbStub *>(onX)->object(), tsiObject(0));

    // The paper-space quadrants hang below their y level by the side of x.
    TavoPaperSpaceIndexTree paper(space);
    // Listed in sector order. The negative corners are -2, because the boxes are 1 wide: from -1
    // they would end on the axis and touch both sides.
    const double corners[4][2] = {{1, 1}, {-2, 1}, {-2, -2}, {1, -2}};
    for (const auto &corner : corners) {
        const KtDbObjectId id = newId();
        paper.insert(id, tsiBox(corner[0], corner[1], corner[0] + 1, corner[1] + 1));
        auto *node = static_cast<Sector2dNode *>(tsiLink(id)->m_pNode);
        // The distance from the start of the array is the corner's index, which is also the
        // expected sector.
        EXPECT_EQ(node->sector, &corner - corners);
        EXPECT_EQ(tsiLink(id)->m_flags, 0) << "paper space";
    }
}

TEST_F(TavoSpaceIndex, InsertingAnIdAgainMovesIt)
{
    TavoPaperSpaceIndexTree paper(space);
    TavoModelSpaceIndexTree model(space);
    const KtDbObjectId id = newId();
    paper.insert(id, tsiBox(5, 5, 6, 6));
    // Kept to look at the node after the entity has left it: a node that runs empty stays in the
    // tree.
    IndexNode<SpaceStub2d> *first = static_cast<IndexNode<SpaceStub2d> *>(tsiLink(id)->m_pNode);
    paper.insert(id, tsiBox(-6, -6, -5, -5));
    EXPECT_EQ(first->stubs.length(), 0);
    // One hit means that the second insert replaced the first entry; two entries for one id would
    // also trip the duplicate check in crossing.
    EXPECT_EQ(crossing(paper, tsiBox(-100, -100, 100, 100)), std::set<KtDbStub *>{id});

    // Into the other tree: the entity leaves the paper-space index.
    model.insert(id, tsiBox(1, 1, 1, 2, 2, 2));
    // A stub has room for one link, so an entity can be in one tree at a time, and the insert into
    // the model-space tree has to take it out of this one.
    EXPECT_TRUE(crossing(paper, tsiBox(-100, -100, 100, 100)).empty());
    EXPECT_EQ(tsiLink(id)->m_flags, KtDbSpaceStub::kModelSpace);
    EXPECT_EQ(tsiCheckLinks<SpaceStub3d>(model.root, 8), 1);
}

TEST_F(TavoSpaceIndex, CrossingQueriesTakeEntriesWithoutExtentsInsideQueriesNever)
{
    TavoPaperSpaceIndexTree tree(space);
    const KtDbObjectId empty = newId(), near = newId(), far = newId();
    tree.insert(empty, PvGsExtents2d());
    tree.insert(near, tsiBox(1, 1, 2, 2));
    tree.insert(far, tsiBox(50, 50, 60, 60));
    tree.insert(KtDbObjectId(), tsiBox(1, 1, 2, 2)); // a null id is listed but never found
    // An entry without extents has no side to go to, so it stays in the root's own list.
    EXPECT_EQ(tsiLink(empty)->m_pNode, tree.root);
    EXPECT_EQ(crossing(tree, tsiBox(0, 0, 1.5, 1.5)), (std::set<KtDbStub *>{empty, near}));
    // near reaches to 2 and so is not inside a query that ends at 1.5; the entry without extents
    // cannot be shown to be inside anything and is left out here too.
    EXPECT_EQ(crossing(tree, tsiBox(0, 0, 1.5, 1.5), true), std::set<KtDbStub *>{});
    EXPECT_EQ(crossing(tree, tsiBox(0, 0, 2, 2), true), std::set<KtDbStub *>{near});
    // The query starts 0.0000005 past the corner of near at (2, 2), which is less than the 1e-6
    // allowed.
    EXPECT_EQ(crossing(tree, tsiBox(2.0000005, 2.0000005, 3, 3)),
              (std::set<KtDbStub *>{empty, near}))
            << "touching within 1e-6";

    // Without extents tests every entry of every visited node matches.
    tree.context.testExtents = false;
    tree.context.queryExtents = tsiBox(0, 0, 100, 100);
    KtArray<KtDbObjectId> out;
    EXPECT_EQ(tree.root->search(out, &tree.context), 0);
    // The null id is missing here as well, so it is dropped by the search itself and not by the
    // extents test.
    EXPECT_EQ(tsiSet(out), (std::set<KtDbStub *>{empty, near, far}));
}

TEST_F(TavoSpaceIndex, WalksStopWhenInterruptedAndPicksAskTheSelector)
{
    TavoPaperSpaceIndexTree tree(space);
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(newId());
        tree.insert(ids.back(), tsiBox(i, 1, i + 0.5, 2));
    }
    tree.context.queryExtents = tsiBox(-1, -1, 10, 10);
    tree.context.insideOnly = false;
    tree.context.testExtents = true;

    TsiStopAfter stop(2);
    tree.context.interrupter = &stop;
    KtArray<KtDbObjectId> out;
    // The stop comes with the third poll, so the search has to poll at least three times while it
    // walks five entities.
    EXPECT_EQ(tree.root->search(out, &tree.context), 1);
    // The counter stays below zero, so if left in place this interrupter would stop the walks that
    // follow at their first poll.
    tree.context.interrupter = nullptr;

    // The interrupted search may have left ids in the array, and the length check below has to
    // count the pick's own results.
    out.setLogicalLength(0);
    EXPECT_EQ(tree.root->pick(out, &tree.context), 1) << "no selector: like an interruption";
    EXPECT_EQ(out.length(), 0);

    TsiSelector selector;
    tree.context.selector = &selector;
    tree.context.selectorData = &selector;
    // firstOnly has not been touched yet, so this pick runs with the context's initial value,
    // which ends it at the first hit.
    EXPECT_EQ(tree.root->pick(out, &tree.context), 0);
    EXPECT_EQ(out.length(), 1) << "first only";
    tree.context.firstOnly = false;
    out.setLogicalLength(0);
    EXPECT_EQ(tree.root->pick(out, &tree.context), 0);
    EXPECT_EQ(out.length(), 5);
    // The owner in the path comes from the tree's context, not from the entity.
    EXPECT_EQ(selector.owners.back(), space);
    // An interruption raised by the selector has the same result, 1, as one raised by the
    // interrupter.
    selector.stop = true;
    EXPECT_EQ(tree.root->pick(out, &tree.context), 1);
}

// A broad mix over every quadrant (octant), with growth of partitioned sector nodes: both
// searches find exactly what a test of every entry finds, and every link names its node.
TEST_F(TavoSpaceIndex, SearchesAgreeWithALinearScan)
{
    // The seed is fixed, so a failing query can be repeated.
    std::mt19937 random(57);
    std::uniform_real_distribution<double> unit(-1, 1);
    TavoModelSpaceIndexTree tree(space);
    std::vector<std::pair<KtDbObjectId, PvGsExtents3d>> all;
    for (int i = 0; i < 6000; ++i) {
        // Magnitudes rise, so that sector nodes grow after they partitioned.
        const double scale = 1 + i / 10.0;
        PvGsExtents3d e;
        for (int a = 0; a < 3; ++a) {
            // The centre moves with the scale, which rises from 1 to about 601; each box is at
            // most 5 % of the scale long on an axis.
            const double at = unit(random) * scale;
            e.minPoint[a] = at;
            e.maxPoint[a] = at + std::abs(unit(random)) * scale * 0.05;
        }
        all.emplace_back(newId(), e);
        tree.insert(all.back().first, e);
    }
    // All entries have extents and an id, so the count must be complete, whatever level or sector
    // they ended up in.
    EXPECT_EQ(tsiCheckLinks<SpaceStub3d>(tree.root, 8), 6000);
    const double tol = KtGeContext::gTol.pointTol();
    for (int q = 0; q < 20; ++q) {
        PvGsExtents3d query;
        for (int a = 0; a < 3; ++a) {
            const double x = unit(random) * 400, y = unit(random) * 400;
            // The two random numbers come in either order; a query box with its minimum above its
            // maximum would match nothing sensible.
            query.minPoint[a] = std::min(x, y);
            query.maxPoint[a] = std::max(x, y);
        }
        for (bool inside : {true, false}) {
            std::set<KtDbStub *> expected;
            for (const auto &[id, e] : all) {
                // Both rules are worked out together: inside needs the entry within the query on
                // all three axes, touching needs an overlap on all three, each widened by the
                // tolerance.
                bool in = true, touches = true;
                for (int a = 0; a < 3; ++a) {
                    in = in && e.minPoint[a] >= query.minPoint[a] - tol
                         && e.maxPoint[a] <= query.maxPoint[a] + tol;
                    touches = touches && e.minPoint[a] <= query.maxPoint[a] + tol
                              && e.maxPoint[a] >= query.minPoint[a] - tol;
                }
                if (inside ? in : touches)
                    expected.insert(id);
            }
            EXPECT_EQ(crossing(tree, query, inside), expected) << q << (inside ? " inside" : "");
        }
    }
}

// ---- The manager and the owner of the links ---------------------------------------------------

TEST_F(TavoSpaceIndex, TheManagerCountsItsTrees)
{
    // Starts from a new manager, so that the count below does not depend on which tests ran
    // before.
    TavoSpaceIndexManager::releaseInstance();
    TavoSpaceIndexManager *manager = TavoSpaceIndexManager::getInstance();
    EXPECT_EQ(TavoSpaceIndexManager::getInstance(), manager);
    EXPECT_EQ(manager->treeCount, 0);
    TavoModelSpaceIndexTree *model = manager->createTreeForModelspace(space);
    TavoPaperSpaceIndexTree *paper = manager->createTreeForPaperspace(space);
    EXPECT_EQ(manager->treeCount, 2);
    // Destroying a null tree must not lower the count.
    manager->destroyPaperspaceTree(nullptr);
    EXPECT_EQ(manager->treeCount, 2);
    const KtDbObjectId id = newId();
    model->insert(id, tsiBox(1, 1, 1, 2, 2, 2));
    EXPECT_EQ(model->context.entityPath.length(), 1);
    EXPECT_EQ(model->context.entityPath[0], space);
    manager->destroyModelspaceTree(model);
    EXPECT_EQ(tsiLink(id), nullptr) << "destroying a tree frees its links";
    EXPECT_EQ(static_cast<KtDbStub *>(id)->pointer(), tsiObject(0));
    manager->destroyPaperspaceTree(paper);
    EXPECT_EQ(manager->treeCount, 0);

    TavoPaperSpaceIndexTree *kept = manager->createTreeForPaperspace(space);
    TavoSpaceIndexManager::releaseInstance();
    // Releasing the manager leaves the tree alive but forgets its count: the new instance starts
    // at 0.
    EXPECT_EQ(TavoSpaceIndexManager::getInstance()->treeCount, 0);
    // Deleted directly and not through the manager, because the new instance has not counted this
    // tree.
    delete kept;
    TavoSpaceIndexManager::releaseInstance();
}

TEST_F(TavoSpaceIndex, AnotherOwnerEmptiesThePaperSpaceTree)
{
    TavoPaperSpaceIndexTree tree(space);
    const KtDbObjectId id = newId(), layout = newId();
    tree.insert(id, tsiBox(1, 1, 2, 2));
    // Naming the current owner again has to be harmless, since a change of owner throws the whole
    // tree away.
    tree.setOwnerSpaceId(space);
    EXPECT_NE(tree.root, nullptr) << "the same owner keeps the tree";
    tree.setOwnerSpaceId(layout);
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_EQ(tree.context.nodeCount, 0);
    // Emptying the tree must also detach the entities; a link left behind would name a node that
    // no longer exists.
    EXPECT_EQ(tsiLink(id), nullptr);
    EXPECT_EQ(tree.ownerSpaceId, layout);
    // The new owner replaces the old one in the path; appending it would give the selector a path
    // of the wrong length.
    ASSERT_EQ(tree.context.entityPath.length(), 1);
    EXPECT_EQ(tree.context.entityPath[0], layout);
}

// The index owns the links: unbinding a stub's object takes the entity out of its node instead
// of freeing the link behind the index's back (which the index then freed a second time).
TEST_F(TavoSpaceIndex, UnbindingAStubRemovesItsEntry)
{
    TavoModelSpaceIndexTree tree(space);
    const KtDbObjectId kept = newId();
    const KtDbObjectId unbound = newId(nullptr);
    tree.insert(kept, tsiBox(1, 1, 1, 2, 2, 2));
    tree.insert(unbound, tsiBox(1, 1, 1, 2, 2, 2));
    auto *node = static_cast<IndexNode<SpaceStub3d> *>(tsiLink(unbound)->m_pNode);
    static_cast<KtDbStub *>(unbound)->unbindObject();
    EXPECT_FALSE(static_cast<KtDbStub *>(unbound)->isSet(KtDbStub::kSpaceStub));
    // The node must have dropped the entry itself, not just the stub its link; otherwise the entry
    // would still be listed and freed again with the tree.
    EXPECT_EQ(node->findStub(unbound), -1);
    EXPECT_EQ(node->stubs.length(), 1);
    EXPECT_EQ(crossing(tree, tsiBox(0, 0, 0, 3, 3, 3)), std::set<KtDbStub *>{kept});
}

// ---- Inserts held back ------------------------------------------------------------------------

// One step of a script run on a tree: 'i' inserts entities first..first+count-1 with boxes of
// size up to size about (x, y), 'n' inserts entity first without extents, 'r' removes
// first..first+count-1 through their links, 'u' unbinds their stubs, 'c' clears the tree, 'm'
// sets the entries a node takes before it partitions to count, and 'q' searches and picks the
// square of half-size size about (x, y).
struct TsiStep
{
    // The fields fill in this order, so {'i', 0, 700, 50, 50, 40} inserts entities 0 to 699 in
    // boxes about (50, 50), and the fields a step leaves out are zero.
    char op;
    int first = 0;
    int count = 0;
    double x = 0, y = 0, size = 0;
};

// What a tree answers through a script: every query's ids in their order, as entity numbers,
// and at the end the whole tree (every node's box, its entries and their boxes, its children),
// the coordinates written exactly.
template <class T> struct TsiRun
{
    using Extents = typename SpaceTraits<T>::Extents;

    static std::string exact(const Extents &e)
    {
        std::string out;
        char text[40];
        for (int a = 0; a < Extents::kAxes; ++a) {
            std::snprintf(text, sizeof text, "%a %a ", e.minPoint[a], e.maxPoint[a]);
            out += text;
        }
        return out;
    }

    Extents boxOf(int entity, const TsiStep &step) const
    {
        // Seeding from the entity and the step's position gives an entity the same box in both
        // runs, whatever was inserted before it. A generator shared between steps would tie the
        // boxes to the order of calls.
        std::mt19937 random(unsigned(entity * 7919 + int(step.x) * 31 + int(step.y)));
        std::uniform_real_distribution<double> unit(0, 1);
        Extents e;
        // Above z = 0, so that they fit below the infinite levels.
        for (int a = 0; a < Extents::kAxes; ++a) {
            // The third axis is centred on the size itself: for 40 the minimum lies between 20 and
            // 60, so no box crosses z = 0.
            const double centre = a == 0 ? step.x : a == 1 ? step.y : step.size;
            e.minPoint[a] = centre + (unit(random) - 0.5) * step.size;
            e.maxPoint[a] = e.minPoint[a] + unit(random) * step.size * 0.1;
        }
        return e;
    }

    // Writes entities by number, because the two runs use different stubs. Entries are written in
    // list order, so two trees with the same content in another order give different texts.
    void dump(const IndexNode<T> *node, std::string &out) const
    {
        // The mark for a missing child keeps the position of the others readable: a child in slot
        // 0 and one in slot 1 give different texts.
        if (!node) {
            out += "-";
            return;
        }
        out += "(" + exact(node->extents) + ":";
        for (const SpaceStub<T> &entry : node->stubs)
            out += std::to_string(number.at(entry.id)) + "@" + exact(entry.extents) + ",";
        for (int s = 0; s < SpaceTraits<T>::kSectors; ++s)
            dump(node->childAt(static_cast<eSector>(s)), out);
        out += ")";
    }

    std::string numbers(const KtArray<KtDbObjectId> &ids) const
    {
        std::string out;
        for (int i = 0; i < ids.length(); ++i)
            out += std::to_string(number.at(ids[i])) + " ";
        return out;
    }

    void run(const std::vector<TsiStep> &script)
    {
        // Has to come before the first step, or the early inserts would be placed at once in both
        // runs.
        tree.holdInserts(held);
        for (const TsiStep &step : script) {
            switch (step.op) {
            case 'i':
                for (int k = step.first; k < step.first + step.count; ++k)
                    tree.insert(ids[k], boxOf(k, step));
                // Taken right after the inserts, since a later query places the held entries and
                // the count falls back.
                mostHeld = std::max(mostHeld, tree.heldCount());
                break;
            case 'n':
                tree.insert(ids[step.first], Extents());
                break;
            case 'r':
                for (int k = step.first; k < step.first + step.count; ++k)
                    tavoRemoveIndexedEntity(ids[k]);
                // Removal goes through the entity's link, without naming a tree, so an entry still
                // held back needs a link too.
                break;
            case 'u':
                for (int k = step.first; k < step.first + step.count; ++k)
                    static_cast<KtDbStub *>(ids[k])->unbindObject();
                break;
            case 'c':
                tree.clear();
                break;
            case 'm':
                tree.context.maxStubsPerNode = step.count;
                break;
            case 'q': {
                Extents query;
                for (int a = 0; a < Extents::kAxes; ++a) {
                    const double centre = a == 0 ? step.x : a == 1 ? step.y : 0.0;
                    // The script gives no range for z, so the query spans a million either way and
                    // x and y alone decide.
                    const double size = a < 2 ? step.size : 1e6;
                    query.minPoint[a] = centre - size;
                    query.maxPoint[a] = centre + size;
                }
                // Each query leaves four answers: the crossing search, the inside search, the
                // first pick and the full pick.
                for (bool inside : {false, true}) {
                    tree.context.queryExtents = query;
                    tree.context.insideOnly = inside;
                    tree.context.testExtents = true;
                    // While all inserts are held back there is no node, so in the held run the
                    // query may have to make the root itself; the search must still find the held
                    // entities.
                    if (!tree.root)
                        tree.root = tree.context.createXExtendNode();
                    KtArray<KtDbObjectId> out;
                    EXPECT_EQ(tree.root->search(out, &tree.context), 0);
                    answers.push_back(numbers(out));
                }
                TsiSelector selector;
                tree.context.selector = &selector;
                tree.context.selectorData = &selector;
                // The picks reuse the query and the insideOnly = true that the second search left
                // in the context.
                for (bool firstOnly : {true, false}) {
                    tree.context.firstOnly = firstOnly;
                    KtArray<KtDbObjectId> out;
                    EXPECT_EQ(tree.root->pick(out, &tree.context), 0);
                    answers.push_back(numbers(out));
                }
                // The selector is a local of this case, so the context must let go of it before
                // the block ends.
                tree.context.selector = nullptr;
                tree.context.selectorData = nullptr;
                break;
            }
            default:
                ADD_FAILURE() << "no step " << step.op;
            }
        }
        // In the held run the inserts of the last step can still be waiting at this point; the
        // dumps agree only if those have been placed by the time the nodes are read.
        dump(tree.root, answers.emplace_back());
        answers.push_back(std::to_string(tree.context.nodeCount));
        // Counts the entities that still have a link, which shows whether removal, unbinding and
        // clearing detached the same number in both runs.
        int linked = 0;
        for (KtDbObjectId id : ids)
            linked += tsiLink(id) != nullptr;
        answers.push_back(std::to_string(linked) + " linked");
    }

    TsiRun(bool heldBack, KtDbObjectId owner, const std::vector<KtDbObjectId> &entities)
        : held(heldBack), ids(entities), tree(owner)
    {
        for (std::size_t k = 0; k < ids.size(); ++k)
            number[ids[k]] = int(k);
    }

    bool held;
    std::vector<KtDbObjectId> ids;
    std::map<KtDbStub *, int> number;
    TavoSpaceIndexTree<T> tree;
    std::vector<std::string> answers;
    int mostHeld = 0;
};

// A tree that holds its inserts back answers every search and pick with the ids, in the order,
// that a tree fed at once answers, through partitions, growth, entities inserted again,
// removals, unbinding, a change of the partition rule and a clear; and ends as the same tree.
template <class T> void tsiHeldAgreesWithDirect(KtDbHandleTable &table, KtDbObjectId owner)
{
    const std::vector<TsiStep> script = {
            {'i', 1951, 300, -500, 500, 40}, // a node of its own at the partition limit
            {'q', 0, 0, -500, 500, 30},      // placed
            {'i', 2251, 1, -500, 500, 40},   // the 301st, held: it partitions the node
            {'r', 1951, 1},                  // a placed one leaves after that, not before
            {'q', 0, 0, -500, 500, 30},      //
            {'i', 0, 700, 50, 50, 40},       // one quadrant (octant): partitions
            {'q', 0, 0, 50, 50, 10},         // a query while the inserts are held back
            {'i', 700, 200, -3, 40, 100},    // across the y axis and into other quadrants
            {'n', 900, 1},                   // no extents: the root's list
            {'i', 100, 50, 500, 500, 10},    // placed ones again, far out: the sector grows
            {'i', 901, 300, 60, 40, 30},     //
            {'i', 950, 100, -60, -40, 30},   // held ones again, before they are placed
            {'r', 1100, 5},                  // removals of held ones through their links
            {'r', 0, 30},                    // and of placed ones
            {'q', 0, 0, 40, 40, 30},         //
            {'m', 0, 50},                    // smaller nodes from here on
            {'i', 1201, 400, -200, -200, 50},
            {'u', 1210, 5},              // unbinding takes them out
            {'q', 0, 0, -200, -200, 20}, //
            {'i', 1601, 200, 10, -10, 400},
            {'c'},                       // a clear with entries held back
            {'i', 0, 350, 5, 5, 20},     // after the clear
            {'m', 0, 300},               //
            {'i', 350, 300, 5, 5, 20},   //
            {'q', 0, 0, 5, 5, 8},        //
            {'i', 1801, 150, 70, 70, 5}, // held back at the end
    };
    // The script's highest entity is 2251, so it needs 2252 stubs.
    const int entities = 2252;
    // Two separate sets of stubs: a stub holds one link, so inserting shared ids into the second
    // tree would pull them out of the first.
    std::vector<KtDbObjectId> direct, held;
    for (std::vector<KtDbObjectId> *ids : {&direct, &held})
        for (int k = 0; k < entities; ++k) {
            KtDbHandle h;
            KtDbStub *stub = table.allocStub(h);
            // No object behind the stubs, because the script unbinds some of them.
            stub->setPointer(nullptr);
            ids->push_back(stub);
        }
    TsiRun<T> atOnce(false, owner, direct);
    // Run to its end before the other tree starts. An insert into one tree places what another
    // holds back, so running both side by side would empty the held list again and again.
    atOnce.run(script);
    TsiRun<T> heldBack(true, owner, held);
    heldBack.run(script);
    EXPECT_EQ(atOnce.mostHeld, 0);
    // Guards the test itself: without a long held list both runs would do the same work and agree
    // trivially. 700 is the largest single insert step.
    EXPECT_GE(heldBack.mostHeld, 700) << "the inserts were held back";
    ASSERT_EQ(heldBack.answers.size(), atOnce.answers.size());
    for (std::size_t i = 0; i < atOnce.answers.size(); ++i)
        EXPECT_EQ(heldBack.answers[i], atOnce.answers[i]) << "answer " << i;
    // An id and its blank take five characters here, so more than ten means at least three
    // entities; empty answers would agree as well.
    EXPECT_GT(atOnce.answers[0].size(), 10u) << "the first query finds entities";
}

TEST_F(TavoSpaceIndex, HeldInsertsAnswerAsInsertsAtOnceDo)
{
    {
        SCOPED_TRACE("model space");
        tsiHeldAgreesWithDirect<SpaceStub3d>(table, space);
    }
    {
        SCOPED_TRACE("paper space");
        tsiHeldAgreesWithDirect<SpaceStub2d>(table, space);
    }
}

// After a regeneration the idle step places what a tree held back, a slice at a time; never
// while the tree still holds inserts back. Another tree's insert places them all first, and a
// tree destroyed with entries held back frees their links.
TEST_F(TavoSpaceIndex, HeldEntriesArePlacedInSlicesOnceTheTreeStopsHolding)
{
    TavoModelSpaceIndexTree tree(space);
    tree.holdInserts(true);
    std::vector<KtDbObjectId> ids;
    for (int i = 0; i < 10; ++i) {
        ids.push_back(newId(nullptr));
        tree.insert(ids.back(), tsiBox(i, i, i, i + 1, i + 1, i + 1));
        ASSERT_NE(tsiLink(ids.back()), nullptr) << "the link is made at once";
    }
    EXPECT_EQ(tree.heldCount(), 10);
    EXPECT_EQ(tree.context.nodeCount, 0) << "nothing placed yet";
    // The result tells whether entries remain that a further call could place. A tree that still
    // holds gives false, though its 10 entries are waiting.
    EXPECT_FALSE(tavoPlaceHeldIndexEntriesAfterRegen(4)) << "still holding";
    EXPECT_EQ(tree.heldCount(), 10);
    tree.holdInserts(false);
    // A budget of 0 places nothing but still reports that there is work left.
    EXPECT_TRUE(tavoPlaceHeldIndexEntriesAfterRegen(0)) << "nothing placed, some left";
    EXPECT_EQ(tree.heldCount(), 10);
    EXPECT_TRUE(tavoPlaceHeldIndexEntriesAfterRegen(4));
    // Slices of 4 take the count from 10 to 6, then to 2; the third call places the last 2 and so
    // answers false.
    EXPECT_EQ(tree.heldCount(), 6);
    EXPECT_GT(tree.context.nodeCount, 0);
    EXPECT_TRUE(tavoPlaceHeldIndexEntriesAfterRegen(4));
    EXPECT_FALSE(tavoPlaceHeldIndexEntriesAfterRegen(4));
    EXPECT_EQ(tree.heldCount(), 0);
    EXPECT_FALSE(tavoPlaceHeldIndexEntriesAfterRegen(4));
    EXPECT_EQ(tsiCheckLinks<SpaceStub3d>(tree.root, 8), 10);

    tree.holdInserts(true);
    const KtDbObjectId late = newId(nullptr);
    tree.insert(late, tsiBox(20, 20, 20, 21, 21, 21));
    EXPECT_EQ(tree.heldCount(), 1);
    TavoPaperSpaceIndexTree paper(space);
    paper.insert(newId(nullptr), tsiBox(1, 1, 2, 2));
    // The tree is still in holding mode; the insert into the paper-space tree alone made it place
    // its entry.
    EXPECT_EQ(tree.heldCount(), 0) << "placed before another tree's insert";
    EXPECT_EQ(tsiCheckLinks<SpaceStub3d>(tree.root, 8), 11);

    const KtDbObjectId dropped = newId(nullptr);
    {
        TavoModelSpaceIndexTree other(space);
        other.holdInserts(true);
        other.insert(dropped, tsiBox(1, 1, 1, 2, 2, 2));
        EXPECT_EQ(other.heldCount(), 1);
    }
    EXPECT_EQ(tsiLink(dropped), nullptr) << "the destroyed tree freed the link";
    // The first tree still holds inserts back but has none waiting, and the destroyed one must
    // have left no trace in what the idle step looks at.
    EXPECT_FALSE(tavoPlaceHeldIndexEntriesAfterRegen(4)) << "no tree holds anything";
}

// The lines of a real drawing, each indexed with the box of its end points: a window over the
// left half of their extents finds exactly the lines a test of every box finds. The database
// goes first: unbinding its stubs takes the lines out of the index, so the tree that outlives it
// has nothing left to free.
TEST(TavoSpaceIndexCorpus, AWindowOverTheLeftHalfFindsWhatAScanOfTheLinesFinds)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples__edgeminer__3_us_main.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus file " << path;
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    // A plain pointer, because the test decides when the database goes: before the tree, at the
    // end.
    auto *db = new KtDbDatabase(false, true);
    ASSERT_EQ(db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    KtDbBlockTable *blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Model_Space", model, KtDb::kForRead), Tavo::eOk);
    (void)blocks->close();

    TavoModelSpaceIndexTree tree(model->objectId());
    std::vector<std::pair<KtDbObjectId, PvGsExtents3d>> lines;
    PvGsExtents3d all;
    KtDbBlockTableRecordIterator *it = nullptr;
    ASSERT_EQ(model->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        // An entity that does not open is passed over; it then appears in neither the tree nor the
        // scan.
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (const KtDbLine *line = KtDbLine::cast(entity)) {
            const KtGePoint3d a = line->startPoint(), b = line->endPoint();
            // A line may run in any direction, so the smaller and larger value are taken on each
            // axis; a box built from start to end could be inside out.
            const PvGsExtents3d e(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z),
                                  std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
            lines.emplace_back(entity->objectId(), e);
            all.addExt(e);
        }
        (void)entity->close();
    }
    delete it;
    (void)model->close();
    // Pins the input: with fewer lines read, tree and scan could still agree and show little.
    ASSERT_EQ(lines.size(), 10052u);
    for (const auto &[id, e] : lines)
        tree.insert(id, e);

    PvGsExtents3d left = all;
    // Moves the right side to the middle in x; for extents from 0 to 10 the window would end at 5.
    // The other sides stay, so x alone decides.
    left.maxPoint[0] = (all.minPoint[0] + all.maxPoint[0]) / 2;
    tree.context.queryExtents = left;
    // Lines that cross the middle are left out, in the tree and in the scan alike.
    tree.context.insideOnly = true;
    tree.context.testExtents = true;
    KtArray<KtDbObjectId> out;
    ASSERT_EQ(tree.root->search(out, &tree.context), 0);
    const double tol = KtGeContext::gTol.pointTol();
    std::set<KtDbStub *> expected;
    for (const auto &[id, e] : lines) {
        bool inside = true;
        for (int a = 0; a < 3; ++a)
            inside = inside && e.minPoint[a] >= left.minPoint[a] - tol
                     && e.maxPoint[a] <= left.maxPoint[a] + tol;
        if (inside)
            expected.insert(id);
    }
    // The two bounds make sure that the window selects a real part of the drawing, neither next to
    // nothing nor all of it.
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_LT(expected.size(), lines.size());
    // Compared before the sets, because a line found twice would vanish in tsiSet.
    EXPECT_EQ(size_t(out.length()), expected.size());
    EXPECT_EQ(tsiSet(out), expected);

    // Must come before the tree goes out of scope: deleting the database unbinds the stubs, and
    // that takes the lines out of nodes that have to exist still.
    delete db;
    EXPECT_EQ(tsiCheckLinks<SpaceStub3d>(tree.root, 8), 0);
}

} // namespace
