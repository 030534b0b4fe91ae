// The circular block reference graph of the audit: one reference reported per cycle and, when
// fixing, erased; nothing touched in a check-only audit.

#include "KtDbBlockReferenceAuditGraph.h"

#include "KtDbBlockReference.h"
#include "PvBlockTestSupport.h"

#include <string>
#include <vector>

namespace {

// Builds small sets of blocks that insert each other and checks which reference the audit reports
// or erases. insert() makes a link, runAudit() fills a new graph and walks it until no node is
// left, and the tests then read the log and the erased state of the ids they kept.
class KtDbBlockReferenceAuditGraphTest : public PvBlockDatabaseTest
{
protected:
    /// A reference to block placed in the record of space.
    KtDbObjectId insert(KtDbObjectId space, KtDbObjectId block)
    {
        return appendClosed(space, new KtDbBlockReference(KtGePoint3d::kOrigin, block));
    }

    /// The audit's sequence: every record, then the layout block, then what is left.
    static void runAudit(KtDbAuditInfo &info, const std::vector<KtDbObjectId> &records,
                         KtDbObjectId layoutBlock)
    {
        KtDbBlockReferenceAuditGraph graph(&info);
        for (KtDbObjectId id : records)
            EXPECT_NE(graph.addBlock(id), nullptr);
        // Starting at the layout decides which reference of a cycle is reported: from the model
        // the walk goes to A, to B and back to A, so B's reference is the one that closes the
        // cycle.
        graph.auditBlock(graph.node(layoutBlock));
        // Index 0 is taken anew each time because audited nodes leave the graph; the loop ends
        // only if auditBlock() keeps removing nodes.
        while (graph.numNodes() > 0)
            graph.auditBlock(graph.node(0));
        EXPECT_EQ(graph.numNodes(), 0);
    }

    static bool isErased(KtDbObjectId id) { return id.isErased(); }
};

} // namespace

TEST_F(KtDbBlockReferenceAuditGraphTest, TwoBlocksInsertingEachOtherLoseExactlyOneReference)
{
    const KtDbObjectId model = addClosedRecord(L"*Model_Space");
    const KtDbObjectId a = addClosedRecord(L"A");
    const KtDbObjectId b = addClosedRecord(L"B");
    const KtDbObjectId modelToA = insert(model, a);
    const KtDbObjectId aToB = insert(a, b);
    const KtDbObjectId bToA = insert(b, a);

    // The check-only pass has to come first, as both passes share one database: after the fixing
    // pass bToA is gone and there would be no cycle left to report.
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix ? "fix" : "check only");
        PvBlockAuditLog log(fix);
        runAudit(log, {model, a, b}, model);
        ASSERT_EQ(log.lines.size(), 1u);
        // The line names the inserted block, A, not B that holds the reference, and it ends in
        // "Removed" in both passes; numFixes() is what tells them apart.
        EXPECT_EQ(log.lines[0], L"Reference to block A is cyclic|Invalid|Removed");
        EXPECT_EQ(log.numErrors(), 1);
        EXPECT_EQ(log.numFixes(), fix ? 1 : 0);
        EXPECT_FALSE(isErased(modelToA));
        EXPECT_FALSE(isErased(aToB));
        EXPECT_EQ(isErased(bToA), fix) << "the reference back to the block on the walk";
    }

    // Once repaired, a second audit finds nothing.
    PvBlockAuditLog again(true);
    runAudit(again, {model, a, b}, model);
    EXPECT_TRUE(again.lines.empty());
}

TEST_F(KtDbBlockReferenceAuditGraphTest, BlockContainingItselfAndSharedBlocks)
{
    const KtDbObjectId model = addClosedRecord(L"*Model_Space");
    const KtDbObjectId self = addClosedRecord(L"SELF");
    const KtDbObjectId shared = addClosedRecord(L"SHARED");
    // SELF is not inserted in the model, so the walk from the layout does not lead to it and its
    // cycle is found among the nodes left over.
    const KtDbObjectId selfRef = insert(self, self);
    const KtDbObjectId firstShared = insert(model, shared);
    const KtDbObjectId secondShared = insert(model, shared);
    const KtDbObjectId sharedInSelf = insert(self, shared);

    KtDbBlockReferenceAuditGraph graph(nullptr);
    EXPECT_EQ(graph.addBlock(firstShared), nullptr) << "a reference is no block";
    EXPECT_EQ(graph.addReference(shared), nullptr) << "a block is no reference";
    EXPECT_EQ(graph.numNodes(), 0);
    KtDbGraphNode *sharedNode = graph.addBlock(shared);
    ASSERT_NE(sharedNode, nullptr);
    EXPECT_EQ(graph.addBlock(shared), sharedNode);
    // The three are firstShared, secondShared and sharedInSelf: two inserts in the same block are
    // not merged, and references held by blocks that were not added themselves still count.
    EXPECT_EQ(sharedNode->numIn(), 3) << "one reference node for each insert";
    EXPECT_EQ(graph.node(firstShared), graph.addReference(firstShared));
    EXPECT_EQ(KtDbBlockReferenceAuditGraph::idOf(sharedNode), shared);
    graph.reset();

    PvBlockAuditLog log(true);
    runAudit(log, {model, self, shared}, model);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], L"Reference to block SELF is cyclic|Invalid|Removed");
    EXPECT_TRUE(isErased(selfRef));
    EXPECT_FALSE(isErased(firstShared));
    EXPECT_FALSE(isErased(secondShared));
    EXPECT_FALSE(isErased(sharedInSelf));
    KtDbBlockTableRecord *record = openRecord(self, KtDb::kForRead);
    ASSERT_NE(record, nullptr) << "the block stays";
    EXPECT_EQ(record->close(), Tavo::eOk);
}

TEST_F(KtDbBlockReferenceAuditGraphTest, WalkFromAReferenceDeletesWhatItReaches)
{
    // A -> B -> C -> A, no layout inserts them: the walk starts from a reference node whose
    // own block is reached again inside the walk.
    const KtDbObjectId a = addClosedRecord(L"A");
    const KtDbObjectId b = addClosedRecord(L"B");
    const KtDbObjectId c = addClosedRecord(L"C");
    const KtDbObjectId aToB = insert(a, b);
    const KtDbObjectId bToC = insert(b, c);
    const KtDbObjectId cToA = insert(c, a);

    PvBlockAuditLog log(true);
    KtDbBlockReferenceAuditGraph graph(&log);
    for (KtDbObjectId id : {a, b, c})
        ASSERT_NE(graph.addBlock(id), nullptr);
    // Three blocks plus three references, since each reference has a node of its own.
    EXPECT_EQ(graph.numNodes(), 6);
    graph.auditReference(graph.node(aToB));
    while (graph.numNodes() > 0)
        graph.auditBlock(graph.node(0));
    ASSERT_EQ(log.lines.size(), 1u);
    // Only the number is pinned, not which of the three goes: losing any one link is enough to
    // open the ring.
    const int erased = int(isErased(aToB)) + int(isErased(bToC)) + int(isErased(cToA));
    EXPECT_EQ(erased, 1);
}
