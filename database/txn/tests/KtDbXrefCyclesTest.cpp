// Cutting reference cycles between xref drawings held in memory, the goodbye block and its
// reactor, and the base manager's post-processing.

#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefManager.h"
#include "PvDbXrefGraphTestSupport.h"
#include "PvDbXrefTestHost.h"
#include "PvDwgTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A goodbye reactor that counts its deletions.
class CountedGoodbyeReactor : public KtDbGoodbyeBlockReactor
{
public:
    // The counter is held by reference, so it must outlive the reactor, including one that is
    // deleted along with its database.
    CountedGoodbyeReactor(KtDbDatabase *host, int &deleted)
        : KtDbGoodbyeBlockReactor(host), m_deleted(deleted)
    {}

    // Counts each deletion, whether it comes from a replacement or from the end of the host.
    ~CountedGoodbyeReactor() override { ++m_deleted; }

private:
    int &m_deleted;
};

// The helpers are static and take the world or host to work on, because a test may build more than
// one world.
class KtDbXrefCyclesTest : public PvXrefHostTest
{
protected:
    // Xrefs B and C whose drawings hold each other, B inserted in the host when inserted; the
    // block of B nested in C.
    static KtDbObjectId holdEachOther(PvXrefWorld &world, bool inserted = true)
    {
        const KtDbObjectId b = world.addXref(L"B");
        if (inserted)
            PvXrefWorld::insert(world.host, b);
        // C gets no insert in the host, so a walk from the root reaches it only through B.
        world.addXref(L"C");
        world.nest(L"B", L"C");
        // This closes the ring B -> C -> B. Its block is handed back because it is the one the cut
        // is expected to redirect when the walk enters at B.
        return world.nest(L"C", L"B");
    }

    // Each edge leaves exactly one node, so adding up the outgoing edges counts it once.
    static int edgeCount(const KtDbXrefGraph &graph)
    {
        int edges = 0;
        for (int i = 0; i < graph.numNodes(); ++i)
            edges += graph.node(i)->numOut();
        return edges;
    }

    static KtDbObjectId goodbyeBlock(KtDbDatabase *host)
    {
        // Asks with false so that looking does not create a reactor; a host that has none gives a
        // null id.
        KtDbGoodbyeBlockReactor *reactor = KtDbXrefManager::getGoodbyeBlockReactor(host, false);
        return reactor ? reactor->blockId() : KtDbObjectId();
    }

    // The nested block now stands for the goodbye block: opening it opens that empty "*U".
    static void expectRedirectedToGoodbye(KtDbObjectId nested, KtDbObjectId goodbye)
    {
        ASSERT_FALSE(goodbye.isNull());
        // The nested id keeps its own stub, but that stub now resolves to the one of the goodbye
        // block. Ids stored elsewhere thus follow without being rewritten.
        EXPECT_EQ(static_cast<KtDbStub *>(nested)->resolved(), static_cast<KtDbStub *>(goodbye));
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, nested, KtDb::kForRead), Tavo::eOk);
        auto *record = KtDbBlockTableRecord::cast(object);
        ASSERT_NE(record, nullptr);
        // The record was opened through the nested id yet names itself by the goodbye id, which
        // shows that the open followed the redirection.
        EXPECT_EQ(record->objectId(), goodbye);
        EXPECT_TRUE(record->isAnonymous());
        EXPECT_FALSE(record->isFromExternalReference());
        (void)record->close();
    }
};

} // namespace

TEST_F(KtDbXrefCyclesTest, TwoDrawingsThatHoldEachOtherLoseOneEdge)
{
    PvXrefWorld world;
    const KtDbObjectId backToB = holdEachOther(world);

    PvXrefProbeManager manager(world.host);
    KtDbXrefGraph graph;
    // The graph starts with three edges, root -> B, B -> C and C -> B. Cutting one leaves the two
    // expected below, with all three nodes still present.
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, graph), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), 3);
    EXPECT_EQ(edgeCount(graph), 2) << "root -> B -> C stay, C -> B is cut";
    EXPECT_FALSE(graph.findCycles(nullptr));
    KtDbXrefGraphNode *nodeB = graph.xrefNode(L"B");
    KtDbXrefGraphNode *nodeC = graph.xrefNode(L"C");
    EXPECT_EQ(nodeC->numOut(), 0);
    EXPECT_TRUE(nodeB->outgoing().contains(nodeC));
    expectRedirectedToGoodbye(backToB, goodbyeBlock(world.host));

    // The host's B no longer lists the insert inside C's drawing.
    pvXrefChangeRecord(world.blocks[L"B"], [&](KtDbBlockTableRecord *record) {
        for (const KtDbObjectId &id : pvXrefImp(record)->blockReferenceIds())
            EXPECT_NE(id.database(), world.drawings[L"C"]);
    });

    // Built again, the graph has no cycle left and the root stands for the goodbye block.
    KtDbXrefGraph again;
    // The cut has to last in the drawings and not just in the first graph: a new graph again has
    // two edges, and no further one is lost.
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, again), Tavo::eOk);
    EXPECT_EQ(edgeCount(again), 2);
    EXPECT_EQ(again.rootNode()->btrId(), goodbyeBlock(world.host));
}

TEST_F(KtDbXrefCyclesTest, ARingOfThreeDrawingsLosesOneEdge)
{
    PvXrefWorld world;
    PvXrefWorld::insert(world.host, world.addXref(L"B"));
    world.addXref(L"C");
    world.addXref(L"D");
    world.nest(L"B", L"C");
    world.nest(L"C", L"D");
    // The edge back to B, the first drawing reached from the root, is the one to be cut.
    const KtDbObjectId closing = world.nest(L"D", L"B");

    PvXrefProbeManager manager(world.host);
    KtDbXrefGraph graph;
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, graph), Tavo::eOk);
    // One root edge and three ring edges make four, less the one that was cut.
    EXPECT_EQ(edgeCount(graph), 3);
    EXPECT_FALSE(graph.findCycles(nullptr));
    EXPECT_EQ(graph.xrefNode(L"D")->numOut(), 0);
    expectRedirectedToGoodbye(closing, goodbyeBlock(world.host));
}

TEST_F(KtDbXrefCyclesTest, ACycleTheHostDoesNotLeadIntoIsCutAllTheSame)
{
    // Nothing in the host inserts B or C.
    PvXrefWorld world;
    // Without the insert there is no root edge, only B -> C and C -> B, so one edge is left after
    // the cut. Which of the two goes is not checked here.
    holdEachOther(world, false);

    PvXrefProbeManager manager(world.host);
    KtDbXrefGraph graph;
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, graph), Tavo::eOk);
    EXPECT_EQ(edgeCount(graph), 1);
    EXPECT_FALSE(graph.findCycles(nullptr));

    // With a block id the root leads to that xref for the walk.
    PvXrefWorld second;
    const KtDbObjectId b = second.addXref(L"B");
    second.addXref(L"C");
    second.nest(L"B", L"C");
    const KtDbObjectId backToB = second.nest(L"C", L"B");
    PvXrefProbeManager other(second.host);
    KtDbXrefGraph rooted;
    // Passing b gives the root an edge to B. The count is therefore 2, and with the walk entering
    // at B it is known that C -> B is the edge cut.
    ASSERT_EQ(other.checkHostFileCycles(b, false, rooted), Tavo::eOk);
    EXPECT_EQ(edgeCount(rooted), 2);
    EXPECT_FALSE(rooted.findCycles(nullptr));
    expectRedirectedToGoodbye(backToB, goodbyeBlock(second.host));
}

TEST_F(KtDbXrefCyclesTest, AHostWithoutCyclesMakesNoGoodbyeBlock)
{
    PvXrefWorld world;
    PvXrefWorld::insert(world.host, world.addXref(L"B"));
    world.addXref(L"C");
    world.nest(L"B", L"C");
    PvXrefProbeManager manager(world.host);
    KtDbXrefGraph graph;
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, graph), Tavo::eOk);
    EXPECT_EQ(edgeCount(graph), 2);
    // Asked with false, so a null answer proves that the check made no reactor when there was
    // nothing to cut.
    EXPECT_EQ(KtDbXrefManager::getGoodbyeBlockReactor(world.host, false), nullptr);
    // Without a host there is nothing to hold a reactor, so even a request to create one gives
    // null.
    EXPECT_EQ(KtDbXrefManager::getGoodbyeBlockReactor(nullptr, true), nullptr);
}

TEST_F(KtDbXrefCyclesTest, ARingOfAThousandDrawingsIsWalkedWithoutDescending)
{
    // A walk that called itself once per drawing would go a thousand calls deep on this ring.
    constexpr int kRing = 1000;
    PvXrefWorld world;
    std::wstring names[kRing];
    for (int i = 0; i < kRing; ++i)
        world.addXref((names[i] = L"X" + std::to_wstring(i)).c_str());
    PvXrefWorld::insert(world.host, world.blocks[names[0]]);
    // The remainder closes the ring: for i = 999 the next index is 1000 % 1000 = 0, so X999 holds
    // X0.
    for (int i = 0; i < kRing; ++i)
        world.nest(names[i].c_str(), names[(i + 1) % kRing].c_str());

    PvXrefProbeManager manager(world.host);
    KtDbXrefGraph graph;
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), false, graph), Tavo::eOk);
    // One root edge plus 1000 ring edges, less the one cut, gives 1000.
    EXPECT_EQ(edgeCount(graph), kRing) << "the root edge and the ring less one edge";
    EXPECT_FALSE(graph.findCycles(nullptr));
    EXPECT_EQ(graph.xrefNode(names[kRing - 1].c_str())->numOut(), 0);
}

TEST_F(KtDbXrefCyclesTest, GoodbyeBlockIsMadeOnceForgottenWhenErasedAndBackOnUndo)
{
    PvXrefWorld world;
    KtDbGoodbyeBlockReactor *reactor = KtDbXrefManager::getGoodbyeBlockReactor(world.host, true);
    ASSERT_NE(reactor, nullptr);
    // A second request returns the reactor the host already holds and does not make another.
    EXPECT_EQ(KtDbXrefManager::getGoodbyeBlockReactor(world.host, true), reactor);
    KtDbObjectId id;
    // The block is made on the first request; the second one below gets the same id.
    ASSERT_EQ(reactor->getBlockTableRecordId(id), Tavo::eOk);
    KtDbObjectId same;
    ASSERT_EQ(reactor->getBlockTableRecordId(same), Tavo::eOk);
    EXPECT_EQ(id, same);

    pvXrefChangeRecord(id, [](KtDbBlockTableRecord *record) { (void)record->erase(true); });
    EXPECT_TRUE(reactor->blockId().isNull());
    // Un-erasing (as undo does) tells the reactor, which takes the block back.
    pvXrefChangeRecord(id, [&](KtDbBlockTableRecord *record) {
        ASSERT_EQ(record->erase(false), Tavo::eOk);
        // The notification is given by hand here, with false standing for un-erased.
        reactor->erased(record, false);
    });
    EXPECT_EQ(reactor->blockId(), id);

    // A new run detaches the reactor from its block; the next request makes another.
    reactor->initialize(world.host);
    EXPECT_TRUE(reactor->blockId().isNull());
    KtDbObjectId next;
    ASSERT_EQ(reactor->getBlockTableRecordId(next), Tavo::eOk);
    // The old block was un-erased above, yet a reactor that has been initialized again does not
    // take it up.
    EXPECT_NE(next, id);

    KtDbGoodbyeBlockReactor alone(nullptr);
    // Without a host there is no block table to put a block in, so the request fails.
    EXPECT_EQ(alone.getBlockTableRecordId(next), Tavo::eNoDatabase);
    // The host deletes its reactor with itself; the sanitizer's leak check watches.
}

TEST_F(KtDbXrefCyclesTest, AReplacedGoodbyeReactorIsDeletedAndLetsGoOfItsBlock)
{
    // Declared outside the inner scope so that it is still alive when the world's end deletes the
    // last reactor, and can be read after that.
    int deleted = 0;
    {
        PvXrefWorld world;
        KtDbImpDatabase *imp = KtDbImpDatabase::of(world.host);
        auto *first = new CountedGoodbyeReactor(world.host, deleted);
        // The database owns the reactor from here on; the test must not delete it.
        imp->setXrefGoodbyeBlockReactor(first);
        KtDbObjectId block;
        // Gives the first reactor a block to watch, so that there is something to let go of when
        // it is replaced.
        ASSERT_EQ(first->getBlockTableRecordId(block), Tavo::eOk);
        // The reactor the database holds already stays.
        imp->setXrefGoodbyeBlockReactor(first);
        // Setting the pointer that is already held must not delete it, or the database would be
        // left with a dead reactor.
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(KtDbXrefManager::getGoodbyeBlockReactor(world.host, false), first);

        imp->setXrefGoodbyeBlockReactor(new CountedGoodbyeReactor(world.host, deleted));
        EXPECT_EQ(deleted, 1);
        EXPECT_NE(KtDbXrefManager::getGoodbyeBlockReactor(world.host, false), first);
        // The deleted reactor no longer watches the block: erasing it tells nobody gone.
        pvXrefChangeRecord(block, [](KtDbBlockTableRecord *record) {
            EXPECT_EQ(record->erase(true), Tavo::eOk);
        });
    }
    // One deletion came from the replacement and one from the end of the world.
    EXPECT_EQ(deleted, 2) << "the host deletes the one it holds";
}

TEST_F(KtDbXrefCyclesTest, BasePostProcessingStoresNestedListsAndMarksTheRun)
{
    PvXrefWorld world;
    holdEachOther(world);
    PvXrefProbeManager manager(world.host);
    ASSERT_EQ(manager.postProcessXrefChanges(KtDbObjectId()), Tavo::eOk);
    pvXrefChangeRecord(world.blocks[L"B"], [&](KtDbBlockTableRecord *record) {
        KtDbImpBlockTableRecord *imp = pvXrefImp(record);
        // C -> B was cut, so B lists C as its only nested xref while the list of C, checked
        // further down, is empty.
        ASSERT_EQ(imp->nestedXrefIds().length(), 1);
        EXPECT_EQ(imp->nestedXrefIds()[0], world.blocks[L"C"]);
        EXPECT_TRUE(imp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed);
    });
    pvXrefChangeRecord(world.blocks[L"C"], [&](KtDbBlockTableRecord *record) {
        EXPECT_EQ(pvXrefImp(record)->nestedXrefIds().length(), 0);
    });

    KtDbXrefGraph empty;
    // A graph that was never built has no nodes to work from and is refused, whereas a null node
    // in the next check counts as nothing to do.
    EXPECT_EQ(manager.purgeUnreferencedXrefsFromBlock(empty), Tavo::eInvalidInput);
    EXPECT_EQ(manager.postProcessXrefNodeChanges(nullptr), Tavo::eOk);
}

TEST_F(KtDbXrefCyclesTest, AWarningTheUserRefusesCutsNothing)
{
    PvXrefWorld world;
    const KtDbObjectId backToB = holdEachOther(world);
    PvXrefProbeManager manager(world.host);

    // The host's warning answers non-zero, but only for the working drawing.
    services.setWorkingDatabase(world.host);
    KtDbXrefGraph graph;
    EXPECT_NE(manager.checkHostFileCycles(KtDbObjectId(), true, graph), Tavo::eOk);
    EXPECT_EQ(KtDbXrefManager::getGoodbyeBlockReactor(world.host, false), nullptr);
    // The block inside C still leads to the host's B, so the drawings keep their cycle.
    EXPECT_EQ(static_cast<KtDbStub *>(backToB)->resolved(),
              static_cast<KtDbStub *>(world.blocks[L"B"]));
    // The graph itself is not put back after the refusal. It has lost an edge, 3 - 1 = 2, while
    // the drawings have not, so it no longer describes them.
    EXPECT_EQ(edgeCount(graph), 2) << "the walk ran, the cut did not";

    // With no working drawing the warning is not refused, and the same call on the same world now
    // makes the cut.
    services.setWorkingDatabase(nullptr);
    KtDbXrefGraph again;
    ASSERT_EQ(manager.checkHostFileCycles(KtDbObjectId(), true, again), Tavo::eOk);
    expectRedirectedToGoodbye(backToB, goodbyeBlock(world.host));
}
