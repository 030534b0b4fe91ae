// Cutting the reference cycles of a host's xrefs, the nested xref lists after the cut, and the
// base manager's post-processing.

#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbNestedList.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefRecordUtil.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

#include <memory>
#include <new>

namespace {

// One edge to cut: the drawing of from holds the xref of to.
struct KtDbXrefCycleEdge
{
    // The drawing that holds the nested insert. Its database picks out the references to remove.
    KtDbXrefGraphNode *from;
    // The xref being inserted. When this is the root, the edge leads back to the host itself.
    KtDbXrefGraphNode *to;
};

constexpr int kXrefCycleEdgesPerLink = 10;

// The node on top of the stack, left there; null for an empty stack.
KtDbGraphNode *xrefCyclesTop(KtDbGraphStack &stack)
{
    KtDbGraphNode *top = stack.pop();
    if (top)
        (void)stack.push(top);
    return top;
}

// Returns the target of the first remaining cycle edge, or null for a null node, a missing list or
// an empty one. The walk relies on this null to notice that its stack is empty or its top has no
// way on.
KtDbGraphNode *xrefCyclesFirstOut(const KtDbGraphNode *node)
{
    const KtDbVoidPtrArray *out = node ? node->cycleOut() : nullptr;
    return out && !out->isEmpty() ? static_cast<KtDbGraphNode *>((*out)[0]) : nullptr;
}

// Walks the cycle set from the root and records one edge of every cycle, removing it from the
// set, until no cycle is left. A cycle the walk cannot reach from the root is entered at a node
// of the set instead. Each pass removes one edge, so the walk ends after at most as many passes
// as the graph has edges.
Tavo::ErrorStatus xrefCyclesCollect(KtDbXrefGraph &graph, KtDbNestedList &edges)
{
    // One more than the number of edges: a graph with 4 edges allows 5 passes, and a sixth returns
    // eInvalidContext. The limit keeps a graph whose edges fail to go away from looping forever.
    int budget = 1;
    for (int i = 0; i < graph.numNodes(); ++i)
        budget += graph.node(i)->numOut();
    KtDbGraphStack stack(0, 8);
    // The caller has already made sure that there is a root, so it is used here without a test.
    KtDbGraphNode *root = graph.rootNode();
    (void)root->markAs(KtDbGraphNode::kVisited);
    (void)stack.push(root);
    // The cycle set is computed again on each pass, because removing an edge can take several
    // nodes out of it.
    while (graph.findCycles(nullptr)) {
        if (--budget < 0)
            return Tavo::eInvalidContext;
        KtDbGraphNode *current = xrefCyclesTop(stack);
        if (!xrefCyclesFirstOut(current)) {
            // Nothing on the walk leads into the cycles left: start at one of them.
            current = graph.numCycleNodes() != 0 ? graph.cycleNode(0) : nullptr;
            if (!xrefCyclesFirstOut(current))
                return Tavo::eInvalidContext;
            (void)current->markAs(KtDbGraphNode::kVisited);
            (void)stack.push(current);
        }
        // Follows first edges, marking and stacking each node, until the next one is already
        // marked. For root to A, A to B and B to A, the walk stops at B, since A is marked, and
        // the edge from B to A is the one to cut.
        for (KtDbGraphNode *next = xrefCyclesFirstOut(current);
             next && !next->isMarkedAs(KtDbGraphNode::kVisited);
             next = xrefCyclesFirstOut(current)) {
            (void)next->markAs(KtDbGraphNode::kVisited);
            (void)stack.push(next);
            current = next;
        }
        KtDbGraphNode *closing = xrefCyclesFirstOut(current);
        if (!closing)
            return Tavo::eInvalidContext;
        const KtDbXrefCycleEdge edge{static_cast<KtDbXrefGraphNode *>(current),
                                     static_cast<KtDbXrefGraphNode *>(closing)};
        // The edge is recorded before it is removed from the graph, so a failed add does not lose
        // an edge that was already cut.
        Tavo::ErrorStatus es = edges.inProperOrderAdd(&edge);
        if (es != Tavo::eOk)
            return es;
        if ((es = graph.breakCycleEdge(current, closing)) != Tavo::eOk)
            return es;
        // Unwinds to the nearest node that still takes part in a cycle. Clearing the mark matters:
        // a popped node left marked would look like the closing end of a cycle if a later walk met
        // it.
        for (KtDbGraphNode *top = xrefCyclesTop(stack); top && !top->cycleIn() && !top->cycleOut();
             top = xrefCyclesTop(stack)) {
            (void)stack.pop();
            (void)top->clear(KtDbGraphNode::kVisited);
        }
    }
    return Tavo::eOk;
}

// After the cut: a resolved node's record keeps the xrefs nested in it; another gives its
// kept list back to the graph.
Tavo::ErrorStatus xrefCyclesNodeChanges(KtDbXrefGraphNode *node, bool createMissing)
{
    // A null node is nothing to do rather than an error, so callers can pass on a lookup result
    // untested.
    if (!node)
        return Tavo::eOk;
    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(node->btrId(), record, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    if (node->xrefStatus() == KtDb::kXrefResolved)
        es = xrefBlockImp(record)->xrefGraphNodeToNestedXref(node);
    else
        es = xrefBlockImp(record)->nestedXrefToXrefGraphNode(node, createMissing);
    // The record is closed whatever the update returned. An update error takes precedence over a
    // close error.
    const Tavo::ErrorStatus closed = record->close();
    return es != Tavo::eOk ? es : closed;
}

} // namespace

// Returns the one reactor kept for a database, making it on demand. Null means there is no
// database, no reactor when create is false, or no memory.
KtDbGoodbyeBlockReactor *KtDbXrefManager::getGoodbyeBlockReactor(KtDbDatabase *db, bool create)
{
    KtDbImpDatabase *imp = db ? KtDbImpDatabase::of(db) : nullptr;
    if (!imp)
        return nullptr;
    KtDbGoodbyeBlockReactor *reactor = imp->getXrefGoodbyeBlockReactor();
    if (reactor || !create)
        return reactor;
    try {
        reactor = new KtDbGoodbyeBlockReactor(db);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    // Storing the reactor makes later calls return this same one, so all cut references in a
    // database share its goodbye block.
    imp->setXrefGoodbyeBlockReactor(reactor);
    return reactor;
}

// Fills the caller's graph with the host's xrefs, finds the cycles and cuts them in the graph and
// then in the drawings. A null blockId checks the graph as it stands. Otherwise an edge from the
// root to that block is added first, so a cycle through it is found too.
Tavo::ErrorStatus KtDbXrefManager::checkHostFileCycles(KtDbObjectId blockId, bool warn,
                                                       KtDbXrefGraph &graph)
{
    // The list is given the element size and copies edges in and out by it, so the struct must
    // stay a plain pair of pointers.
    static_assert(sizeof(KtDbXrefCycleEdge) == 2 * sizeof(void *), "an edge is two pointers");
    KtDbNestedList edges(static_cast<int>(sizeof(KtDbXrefCycleEdge)), kXrefCycleEdgesPerLink);
    (void)ktdbGetHostDwgXrefGraph(m_host, graph, false);
    KtDbXrefGraphNode *root = graph.rootNode();
    if (!root)
        return Tavo::eOk;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!blockId.isNull() && (es = graph.addEdge(root, graph.xrefNode(blockId))) != Tavo::eOk)
        return es;
    if (!graph.findCycles(nullptr))
        return Tavo::eOk;
    // The user is asked only when the host is the working database; for other databases the cycles
    // are cut without a question.
    const bool warnUser = warn && s_pServices && s_pServices->workingDatabase() == m_host;
    if ((es = xrefCyclesCollect(graph, edges)) != Tavo::eOk)
        return es;
    if (warnUser) {
        TavoInternalServices *internal = s_pServices->tavoInternalServices();
        bool flag = false;
        // A non-zero answer is returned as the status and stops before any block is changed below.
        // The graph has lost its cycle edges by then, so the caller should not take it for the
        // full one.
        if (const int answer = internal ? internal->warningCyclingXref(&flag) : 0)
            return static_cast<Tavo::ErrorStatus>(answer);
    }
    // Applies the recorded edges one by one. There is no rollback: if one fails, the edges before
    // it stay cut.
    for (KtDbListIterator it(&edges); !it.done(); (void)it.next()) {
        KtDbXrefCycleEdge edge{};
        (void)it.getElement(&edge);
        KtDbBlockTableRecord *record = nullptr;
        if ((es = ktdbOpenObjectAs(edge.to->btrId(), record, KtDb::kForWrite)) != Tavo::eOk)
            return es;
        KtDbDatabase *fromDb = edge.from->database();
        // For an edge back to the host it is enough to drop the references from that drawing. The
        // other edges also need the nested block redirected, which takes an insert to find it.
        if (edge.to == root) {
            xrefBlockImp(record)->removeBlockReferences(fromDb);
            (void)record->close();
            continue;
        }
        KtDbBlockReferenceIdIterator *raw = nullptr;
        es = record->newBlockReferenceIdIterator(raw);
        std::unique_ptr<KtDbBlockReferenceIdIterator> refs(raw);
        KtDbObjectId referenceId;
        for (; es == Tavo::eOk && refs && !refs->done(); refs->step()) {
            KtDbDatabase *holder = nullptr;
            // One insert held by the from drawing is enough, since it is used just to learn which
            // nested block that drawing refers to. If none is found, the id stays null and the cut
            // fails with eNullObjectId.
            if (refs->getDatabase(holder) == Tavo::eOk && holder == fromDb) {
                (void)refs->getBlockReferenceId(referenceId);
                break;
            }
        }
        KtDbObject *object = nullptr;
        if (es == Tavo::eOk)
            es = referenceId.isNull() ? Tavo::eNullObjectId
                                      : ktdbOpenKtDbObject(object, referenceId, KtDb::kForRead);
        auto *reference = object ? KtDbBlockReference::cast(object) : nullptr;
        if (es == Tavo::eOk && !reference)
            es = Tavo::eNotThatKindOfClass;
        if (es != Tavo::eOk) {
            if (object)
                (void)object->close();
            (void)record->close();
            return es;
        }
        // The id as the reference keeps it: the nested xref's own block in from's drawing,
        // which may stand redirected for the host's block.
        const KtDbObjectId nestedId = reference->blockTableRecord();
        (void)reference->close();
        // This must come after the search above, which needs the from drawing's references still
        // listed on the record.
        xrefBlockImp(record)->removeBlockReferences(fromDb);
        (void)record->close();
        KtDbGoodbyeBlockReactor *reactor = getGoodbyeBlockReactor(m_host, true);
        if (!reactor)
            return Tavo::eOutOfMemory;
        KtDbObjectId goodbyeId;
        if ((es = reactor->getBlockTableRecordId(goodbyeId)) != Tavo::eOk)
            return es;
        auto *nestedStub = static_cast<KtDbStub *>(nestedId);
        if (!nestedStub)
            return Tavo::eNullObjectId;
        // Points the nested block's stub at the goodbye block, so the inserts in the from drawing
        // show that instead of leading round the cycle again.
        if ((es = nestedStub->changeRedirectedStub(static_cast<KtDbStub *>(goodbyeId)))
            != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefManager::postProcessXrefNodeChanges(KtDbXrefGraphNode *node)
{
    // With visretain on in the host, a missing nested block may be created while the kept list is
    // given back to the graph.
    return xrefCyclesNodeChanges(node, m_host && m_host->visretain());
}

// Runs the steps in a fixed order: cycles are cut first, then the nested lists are updated from
// the cut graph, then unresolved trees are marked, and last the unused xrefs are handled. The
// first error ends the run.
Tavo::ErrorStatus KtDbXrefManager::postProcessXrefChanges(KtDbObjectId blockId)
{
    KtDbXrefGraph graph;
    Tavo::ErrorStatus es = checkHostFileCycles(blockId, false, graph);
    if (es != Tavo::eOk)
        return es;
    // Counting starts at 1, so the first node of the graph gets no update.
    for (int i = 1; i < graph.numNodes(); ++i) {
        if ((es = xrefCyclesNodeChanges(graph.xrefNode(i), false)) != Tavo::eOk)
            return es;
    }
    (void)graph.markUnresolvedTrees();
    return purgeUnreferencedXrefsFromBlock(graph);
}

// Visits the host's blocks and clears the external flag on the xref blocks it can open. One not
// yet marked as processed is marked, and if it is resolved but has no inserts it is turned into an
// unresolved xref.
Tavo::ErrorStatus KtDbXrefManager::purgeUnreferencedXrefsFromBlock(KtDbXrefGraph &graph)
{
    KtDbXrefGraphNode *root = graph.rootNode();
    if (!root)
        return Tavo::eInvalidInput;
    KtDbDatabase *host = root->database();
    if (!host)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = host->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableIterator *raw = nullptr;
    es = table->newIterator(raw, true, true);
    // The iterator is owned here before the table is closed and the status is tested, so the early
    // returns below free it.
    std::unique_ptr<KtDbBlockTableIterator> it(raw);
    (void)table->close();
    if (es == Tavo::eOk && !it)
        es = Tavo::eOutOfMemory;
    if (es != Tavo::eOk)
        return es;
    for (; !it->done(); it->step(true, true)) {
        KtDbBlockTableRecord *record = nullptr;
        // A record that cannot be opened for write is skipped, and the walk goes on with the next.
        if (it->getRecord(record, KtDb::kForWrite, false) != Tavo::eOk)
            continue;
        if (!record->isFromExternalReference()) {
            (void)record->close();
            continue;
        }
        KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
        // Blocks handled earlier are not examined for inserts again.
        // checkGenerateIdenticalRecord() clears this mark when it revives an erased block, which
        // brings that block back through the full check.
        if (imp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed) {
            if (imp->blockFlags() & KtDbImpBlockTableRecord::kXrefExternalFlagged)
                imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefExternalFlagged, false);
            (void)record->close();
            continue;
        }
        imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefExternalFlagged, false);
        imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, true);
        // Both conditions are needed: an xref that still has inserts stays loaded, and one that is
        // not resolved has nothing to unload.
        if (!imp->hasBlockReference() && record->xrefStatus() == KtDb::kXrefResolved) {
            if ((es = processXrefUnresolved(record)) != Tavo::eOk) {
                (void)record->close();
                return es;
            }
        }
        (void)record->close();
    }
    return Tavo::eOk;
}
