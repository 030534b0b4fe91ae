// The xref graph of a host drawing: nodes, edges from loaded drawings, look-ups, the
// unresolved-tree answer, the resolved sub-state, and nested lists given back to the graph.

#include "KtDbXrefGraph.h"

#include "KtDbXrefServices.h"
#include "PvDbXrefGraphTestSupport.h"
#include "PvDbXrefTestHost.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The helpers take null nodes, so a look-up that found nothing shows as a failed expectation and
// not as a crash.
class KtDbXrefGraphTest : public PvXrefHostTest
{
protected:
    // Null node and null name both give an empty string, so a test that must tell a nameless node
    // apart compares name() with nullptr itself.
    static std::wstring nameOf(const KtDbXrefGraphNode *node)
    {
        return node && node->name() ? node->name() : L"";
    }

    // The const_cast only lets a const node be looked for in the list of outgoing nodes; neither
    // node is changed through it.
    static bool hasEdge(const KtDbXrefGraphNode *from, const KtDbXrefGraphNode *to)
    {
        return from && from->outgoing().contains(const_cast<KtDbXrefGraphNode *>(to));
    }
};

} // namespace

TEST_F(KtDbXrefGraphTest, HostWithoutXrefsIsTheRootAlone)
{
    PvXrefWorld world;
    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, graph, false), Tavo::eOk);
    // A database without xrefs still gives one node, the root, which stands for the host itself;
    // the other graphs here count it too.
    ASSERT_EQ(graph.numNodes(), 1);
    KtDbXrefGraphNode *root = graph.rootNode();
    EXPECT_EQ(root->xrefStatus(), KtDb::kXrefResolved);
    EXPECT_TRUE(root->btrId().isNull()) << "no goodbye block yet";
    EXPECT_EQ(root->database(), world.host);
    EXPECT_EQ(root->numOut(), 0);
    EXPECT_FALSE(graph.findCycles(nullptr));
    EXPECT_FALSE(graph.markUnresolvedTrees());
}

TEST_F(KtDbXrefGraphTest, EdgesComeFromTheDrawingsThatHoldTheInserts)
{
    PvXrefWorld world;
    const KtDbObjectId a = world.addXref(L"A");
    world.addXref(L"B");
    PvXrefWorld::insert(world.host, a);
    // The second insert of A must not add a second edge: root->numOut() is still 1 below, because
    // an edge says that a drawing holds inserts and not how many.
    PvXrefWorld::insert(world.host, a);
    // Two inserts of B inside A: one edge.
    const KtDbObjectId nestedB = world.nest(L"A", L"B");
    // This insert goes into A's own drawing and not into the host. That is why B hangs under A and
    // lacks the first-level mark, although the host has a block for B as well.
    PvXrefWorld::insert(world.drawings[L"A"], nestedB);

    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, graph, false), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), 3);
    KtDbXrefGraphNode *root = graph.rootNode();
    KtDbXrefGraphNode *nodeA = graph.xrefNode(L"A");
    KtDbXrefGraphNode *nodeB = graph.xrefNode(L"B");
    ASSERT_NE(nodeA, nullptr);
    ASSERT_NE(nodeB, nullptr);
    EXPECT_EQ(root->numOut(), 1);
    EXPECT_TRUE(hasEdge(root, nodeA));
    EXPECT_TRUE(nodeA->isMarkedAs(KtDbGraphNode::kFirstLevel));
    EXPECT_EQ(nodeA->numOut(), 1);
    EXPECT_TRUE(hasEdge(nodeA, nodeB));
    EXPECT_EQ(nodeB->numOut(), 0);
    EXPECT_FALSE(nodeB->isMarkedAs(KtDbGraphNode::kFirstLevel));
    // Sub-state 1 is the answer for a resolved xref whose record has none of the three state bits
    // set, the first row of the case table in ResolvedSubStateFollowsTheFirstStateBitThatIsSet.
    EXPECT_EQ(nodeA->xrefResolvedSubState(), 1);
    EXPECT_EQ(nodeA->xrefReadSubstatus(), 1);
    EXPECT_FALSE(graph.findCycles(nullptr));

    // Look-ups: exact names, ids and databases.
    EXPECT_EQ(graph.xrefNode(L"a"), nullptr) << "names are compared with case";
    EXPECT_EQ(graph.xrefNode(a), nodeA);
    EXPECT_EQ(graph.xrefNode(KtDbObjectId()), nullptr);
    // The casts to a const database pointer choose the look-up by database among the overloads
    // that also take a name or an id.
    EXPECT_EQ(graph.xrefNode(static_cast<const KtDbDatabase *>(world.drawings[L"B"])), nodeB);
    EXPECT_EQ(graph.xrefNode(static_cast<const KtDbDatabase *>(world.host)), root);
}

TEST_F(KtDbXrefGraphTest, StatesGiveTheSummaryFlagsAndTheUnresolvedTreeAnswer)
{
    PvXrefWorld world;
    world.addXref(L"LOADED");
    // With false the xref has no loaded drawing. It is not inserted anywhere either, so its status
    // is unreferenced and not unresolved.
    world.addXref(L"UNREF", false);

    KtDbXrefGraph graph;
    // All three flags start as false, so a true after the call can only have been written by it.
    bool anyLoadedOrMissing = false;
    bool anySubState4 = false;
    bool anyMissing = false;
    ASSERT_EQ(KtDbXrefServices::getHostDwgXrefGraphAndXrefState(
                      world.host, graph, anyLoadedOrMissing, anySubState4, anyMissing),
              Tavo::eOk);
    EXPECT_EQ(graph.xrefNode(L"UNREF")->xrefStatus(), KtDb::kXrefUnreferenced);
    EXPECT_TRUE(anyLoadedOrMissing);
    EXPECT_FALSE(anySubState4);
    EXPECT_FALSE(anyMissing);
    EXPECT_FALSE(graph.markUnresolvedTrees()) << "an unreferenced xref is no unresolved tree";

    const KtDbObjectId missing = world.addXref(L"MISSING", false);
    // The unresolved xref gets its status from this record bit: MISSING is inserted and not
    // loaded, and with the bit set its node reports kXrefFileNotFound.
    pvXrefChangeRecord(missing, [](KtDbBlockTableRecord *record) {
        pvXrefImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefFileNotFound, true);
    });
    PvXrefWorld::insert(world.host, missing);
    // This bit alone moves LOADED from sub-state 1 to 4, which in turn raises anySubState4.
    pvXrefChangeRecord(world.blocks[L"LOADED"], [](KtDbBlockTableRecord *record) {
        pvXrefImp(record)->setBlockFlag(KtDbImpBlockTableRecord::kXrefResolvedStored, true);
    });
    // The same graph and flags are passed again. anySubState4 and anyMissing were still false
    // after the first call, so their new values come from this one.
    ASSERT_EQ(KtDbXrefServices::getHostDwgXrefGraphAndXrefState(
                      world.host, graph, anyLoadedOrMissing, anySubState4, anyMissing),
              Tavo::eOk);
    // Root, LOADED, UNREF and MISSING make 4. Had the second call added to the 3 nodes of the
    // first, the count would be 7.
    ASSERT_EQ(graph.numNodes(), 4) << "the graph is built anew";
    EXPECT_EQ(graph.xrefNode(L"MISSING")->xrefStatus(), KtDb::kXrefFileNotFound);
    EXPECT_EQ(graph.xrefNode(L"LOADED")->xrefResolvedSubState(), 4);
    EXPECT_TRUE(anySubState4);
    EXPECT_TRUE(anyMissing);
    // The answer is true because of MISSING, yet the call leaves no node with the kUnresTree mark.
    // The loop holds it to that, so callers must use the return value and not look for marks.
    EXPECT_TRUE(graph.markUnresolvedTrees());
    for (int i = 0; i < graph.numNodes(); ++i)
        EXPECT_FALSE(graph.node(i)->isMarkedAs(KtDbGraphNode::kUnresTree));
}

// The three bits are tested in a fixed order: kXrefResolvedStored gives 4, then kXrefFromSavedPath
// gives 2, then kXrefDependencyChanged gives 3, and no bit gives 1. With the last two both set the
// answer is 2 and not 3.
TEST_F(KtDbXrefGraphTest, ResolvedSubStateFollowsTheFirstStateBitThatIsSet)
{
    struct Case
    {
        std::uint16_t bits;
        int state;
    };

    const Case cases[] = {
            {0, 1},
            {KtDbImpBlockTableRecord::kXrefDependencyChanged, 3},
            {KtDbImpBlockTableRecord::kXrefFromSavedPath
                     | KtDbImpBlockTableRecord::kXrefDependencyChanged,
             2},
            {KtDbImpBlockTableRecord::kXrefResolvedStored
                     | KtDbImpBlockTableRecord::kXrefFromSavedPath,
             4},
    };
    PvXrefWorld world;
    const KtDbObjectId id = world.addXref(L"X");
    for (const Case &c : cases) {
        pvXrefChangeRecord(id, [&](KtDbBlockTableRecord *record) {
            KtDbImpBlockTableRecord *imp = pvXrefImp(record);
            // Each of the three bits is written, set or cleared, because one record serves all
            // cases and would otherwise keep bits from the case before.
            for (std::uint16_t bit : {KtDbImpBlockTableRecord::kXrefResolvedStored,
                                      KtDbImpBlockTableRecord::kXrefFromSavedPath,
                                      KtDbImpBlockTableRecord::kXrefDependencyChanged})
                imp->setBlockFlag(bit, (c.bits & bit) != 0);
            // The update needs no graph: a node on the stack with the resolved status is enough,
            // and the state is read from the open record.
            KtDbXrefGraphNode node(L"X", id, nullptr, KtDb::kXrefResolved);
            KtDbXrefServices::updateXrefNodeResolvedStateByBlockRecord(record, &node);
            EXPECT_EQ(node.xrefResolvedSubState(), c.state) << c.bits;
        });
    }
}

TEST_F(KtDbXrefGraphTest, NodeNamesAndTheRootFileName)
{
    KtDbXrefGraphNode nameless(nullptr, KtDbObjectId(), nullptr, KtDb::kXrefNone);
    // A node built without a name stays without one, and setName changes nothing on it. Only a
    // node that was built with a name can be renamed, as the next node shows.
    nameless.setName(L"LATE");
    EXPECT_EQ(nameless.name(), nullptr);
    KtDbXrefGraphNode named(L"FIRST", KtDbObjectId(), nullptr, KtDb::kXrefNone);
    named.setName(L"SECOND");
    EXPECT_EQ(nameOf(&named), L"SECOND");

    PvXrefWorld world;
    services.internal.documentName = L"/drawings/host.dwg";
    // The root takes the document name while the host is the working database. This must therefore
    // be set before the graph is built.
    services.setWorkingDatabase(world.host);
    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, graph, false), Tavo::eOk);
    EXPECT_EQ(nameOf(graph.rootNode()), L"/drawings/host.dwg");
    services.setWorkingDatabase(nullptr);
    // Once the host is no longer the working database, the same question gives an empty name,
    // although documentName is still set.
    EXPECT_EQ(std::wstring(KtDbXrefServices::getDwgFileNameByHostDb(world.host).kwszPtr()), L"");
    EXPECT_TRUE(KtDbXrefServices::getGoodbyeBlockIdFormHostDb(nullptr).isNull());
}

TEST_F(KtDbXrefGraphTest, NestedListsComeBackAsEdgesAndNodes)
{
    PvXrefWorld world;
    const KtDbObjectId outer = world.addXref(L"OUTER", false);
    const KtDbObjectId known = world.addXref(L"KNOWN", false);
    const KtDbObjectId erased = world.addXref(L"ERASED", false);
    // PLAIN is an ordinary block and no xref. It is put in the nested list to show that such an id
    // is dropped when the list is turned into edges.
    const KtDbObjectId live = PvXrefWorld::addBlock(world.host, L"PLAIN");
    pvXrefChangeRecord(erased, [](KtDbBlockTableRecord *record) { (void)record->erase(true); });
    PvXrefWorld::insert(world.host, outer);
    pvXrefChangeRecord(outer, [&](KtDbBlockTableRecord *record) {
        // The list is emptied first so that it holds exactly KNOWN, ERASED and PLAIN, in that
        // order; the later length and order checks rest on this.
        pvXrefImp(record)->nestedXrefIds() = KtArray<KtDbObjectId>();
        pvXrefImp(record)->nestedXrefIds().append(known);
        pvXrefImp(record)->nestedXrefIds().append(erased);
        pvXrefImp(record)->nestedXrefIds().append(live);
    });

    // A node outside a graph.
    pvXrefChangeRecord(outer, [&](KtDbBlockTableRecord *record) {
        KtDbXrefGraphNode alone(L"OUTER", outer, nullptr, KtDb::kXrefUnresolved);
        KtDbXrefGraphNode *node = &alone;
        // Edges and new nodes need the graph that owns the node. A node that belongs to none is
        // refused with eOwnerNotSet before the list is used, so the three ids are still there for
        // the next step.
        EXPECT_EQ(pvXrefImp(record)->nestedXrefToXrefGraphNode(node, false), Tavo::eOwnerNotSet);
    });

    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, graph, false), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), 3) << "root, OUTER, KNOWN: the erased record has no node";
    KtDbXrefGraphNode *nodeOuter = graph.xrefNode(outer);
    pvXrefChangeRecord(outer, [&](KtDbBlockTableRecord *record) {
        // With true, an id without a node gets one: ERASED is brought back and the graph grows
        // from 3 nodes to 4. PLAIN is removed, so the list shrinks from 3 ids to 2.
        ASSERT_EQ(pvXrefImp(record)->nestedXrefToXrefGraphNode(nodeOuter, true), Tavo::eOk);
        EXPECT_EQ(pvXrefImp(record)->nestedXrefIds().length(), 2) << "PLAIN leaves the list";
    });
    ASSERT_EQ(graph.numNodes(), 4);
    KtDbXrefGraphNode *nodeErased = graph.xrefNode(erased);
    ASSERT_NE(nodeErased, nullptr);
    EXPECT_FALSE(erased.isErased()) << "the record is brought back";
    EXPECT_EQ(nameOf(nodeErased), L"ERASED");
    EXPECT_TRUE(hasEdge(nodeOuter, graph.xrefNode(known)));
    EXPECT_TRUE(hasEdge(nodeOuter, nodeErased));

    // Without create-missing the ids without a node leave; a resolved node's record keeps
    // its neighbours.
    pvXrefChangeRecord(outer, [&](KtDbBlockTableRecord *record) {
        // The way back: the list is written from the node's outgoing edges. It held KNOWN, ERASED
        // and now holds ERASED, KNOWN, so a round trip turns the order round.
        ASSERT_EQ(pvXrefImp(record)->xrefGraphNodeToNestedXref(nodeOuter), Tavo::eOk);
        const KtArray<KtDbObjectId> &ids = pvXrefImp(record)->nestedXrefIds();
        ASSERT_EQ(ids.length(), 2);
        // The list was walked from its end, so the edges came in that order.
        EXPECT_EQ(ids[0], erased);
        EXPECT_EQ(ids[1], known);
    });
    KtDbXrefGraph expanded;
    // With true as the last argument the nested lists of the records are followed while the graph
    // is built, so OUTER leads to KNOWN without a separate nestedXrefToXrefGraphNode call.
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, expanded, true), Tavo::eOk);
    EXPECT_TRUE(hasEdge(expanded.xrefNode(outer), expanded.xrefNode(known)));
}

// The chain is long so that a walk which called itself for each level would go a thousand calls
// deep. The ring also means that the walk must notice nodes it has already met, or it would not
// end.
TEST_F(KtDbXrefGraphTest, AThousandNestedXrefsAreWalkedWithoutDescending)
{
    // A chain X0 -> X1 -> ... -> X999 kept in the records' nested lists, closed into a ring.
    constexpr int kChain = 1000;
    PvXrefWorld world;
    KtArray<KtDbObjectId> ids;
    for (int i = 0; i < kChain; ++i)
        ids.append(world.addXref((L"X" + std::to_wstring(i)).c_str(), false));
    // Only X0 is inserted in the host, so the root has one way into the ring.
    PvXrefWorld::insert(world.host, ids[0]);
    for (int i = 0; i < kChain; ++i) {
        pvXrefChangeRecord(ids[i], [&](KtDbBlockTableRecord *record) {
            // The remainder closes the ring: for i = 999 the next index is 1000 % 1000 = 0, so
            // X999 names X0.
            pvXrefImp(record)->nestedXrefIds().append(ids[(i + 1) % kChain]);
        });
    }
    KtDbXrefGraph graph;
    ASSERT_EQ(ktdbGetHostDwgXrefGraph(world.host, graph, true), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), kChain + 1);
    for (int i = 0; i < kChain; ++i)
        ASSERT_TRUE(hasEdge(graph.xrefNode(ids[i]), graph.xrefNode(ids[(i + 1) % kChain])));
    EXPECT_TRUE(graph.findCycles(nullptr));
    EXPECT_EQ(graph.numCycleNodes(), kChain + 1) << "the ring and the root that leads into it";
    EXPECT_TRUE(graph.markUnresolvedTrees());
    // Taking out the one edge X999 to X0 turns the ring into a plain chain, and the next search
    // finds no cycle.
    ASSERT_EQ(graph.breakCycleEdge(graph.xrefNode(ids[kChain - 1]), graph.xrefNode(ids[0])),
              Tavo::eOk);
    EXPECT_FALSE(graph.findCycles(nullptr));
}
