// The xref graph: its nodes, look-ups, the unresolved-tree mark, the cycle search and the edges
// of a host drawing.

#include "KtDbXrefGraph.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefServices.h"
#include "KtString.h"
#include "PvHeap.h"

#include <memory>

// Builds and queries a graph with one node per xref, plus a root for the drawing that holds them.
// Node look-ups scan the nodes by index and take the first match. To build the graph of a host,
// the nodes and their states come first from KtDbXrefServices; then, node by node, the holders of
// the block's references are turned back into nodes by database and linked with edges. Each node
// owns its copy of its name and frees it when destroyed.
KtDbXrefGraphNode::KtDbXrefGraphNode(const wchar_t *name, KtDbObjectId blockId,
                                     KtDbDatabase *database, KtDb::XrefStatus status)
    : KtDbGraphNode(database),
      m_pName(name ? _pvStrdup(name) : nullptr),
      m_btrId(blockId),
      m_status(status)
{}

KtDbXrefGraphNode::~KtDbXrefGraphNode()
{
    _pvStrdupFree(m_pName);
}

// Replaces an existing name only: a node without one stays nameless. Passing null drops the name,
// so later calls then do nothing.
void KtDbXrefGraphNode::setName(const wchar_t *name)
{
    if (!m_pName)
        return;
    _pvStrdupFree(m_pName);
    m_pName = name ? _pvStrdup(name) : nullptr;
}

KtDbXrefGraph::KtDbXrefGraph(KtDbXrefGraphNode *root) : KtDbGraph(root) {}

KtDbXrefGraph::~KtDbXrefGraph() = default;

KtDbXrefGraphNode *KtDbXrefGraph::xrefNode(const wchar_t *name) const
{
    const KtString wanted(name);
    for (int i = 0; i < numNodes(); ++i) {
        KtDbXrefGraphNode *found = xrefNode(i);
        if (wanted.compare(KtString(found->name())) == 0)
            return found;
    }
    return nullptr;
}

// A null id is refused up front: a root that no block stands for has a null block id too and would
// match it.
KtDbXrefGraphNode *KtDbXrefGraph::xrefNode(KtDbObjectId id) const
{
    if (id.isNull())
        return nullptr;
    for (int i = 0; i < numNodes(); ++i) {
        if (xrefNode(i)->btrId() == id)
            return xrefNode(i);
    }
    return nullptr;
}

// Null is not filtered here and would match the first node without a database, so the edge builder
// below skips null holders before it asks.
KtDbXrefGraphNode *KtDbXrefGraph::xrefNode(const KtDbDatabase *database) const
{
    for (int i = 0; i < numNodes(); ++i) {
        if (xrefNode(i)->database() == database)
            return xrefNode(i);
    }
    return nullptr;
}

// Answers whether some node other than index 0 is neither resolved nor unreferenced. With resolved
// at index 1 and unreferenced at 2 it returns false; a different status at index 3 makes it true,
// and the loop stops there.
bool KtDbXrefGraph::markUnresolvedTrees()
{
    clearAll(KtDbGraphNode::kUnresTree);
    if (numNodes() < 2)
        return false;
    for (int i = 1; i < numNodes(); ++i) {
        KtDbXrefGraphNode *candidate = xrefNode(i);
        const KtDb::XrefStatus status = candidate->xrefStatus();
        if (status == KtDb::kXrefResolved || status == KtDb::kXrefUnreferenced)
            continue;
        if (candidate->isMarkedAs(KtDbGraphNode::kUnresTree))
            continue;
        // Without a result list the tree walk marks nothing: only the answer is seen.
        (void)candidate->markTree(KtDbGraphNode::kUnresTree, nullptr);
        return true;
    }
    return false;
}

// Passes on the answer of the base search. When that finds nothing and the root carries no cycle
// links, the cycle data of the graph is cleared as well.
bool KtDbXrefGraph::findCycles(KtDbGraphNode *start)
{
    if (KtDbGraph::findCycles(start))
        return true;
    KtDbGraphNode *root = KtDbGraph::rootNode();
    if (root && !root->cycleIn() && !root->cycleOut())
        (void)clearAllCycles();
    return false;
}

namespace {

// The incoming edges of node: one from each resolved drawing that holds a reference to its
// block, and with expandNested those its record keeps for a drawing that is not loaded.
Tavo::ErrorStatus xrefGraphAddIncomingEdges(KtDbXrefGraph &graph, KtDbXrefGraphNode *node,
                                            bool expandNested)
{
    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(node->btrId(), record, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockReferenceIdIterator *raw = nullptr;
    es = record->newBlockReferenceIdIterator(raw);
    // The iterator gets its owner before the status is looked at, so every return below frees it.
    std::unique_ptr<KtDbBlockReferenceIdIterator> refs(raw);
    // Success without an iterator becomes an error, since the loop uses refs unchecked.
    if (es == Tavo::eOk && !refs)
        es = Tavo::eOutOfMemory;
    if (es != Tavo::eOk) {
        (void)record->close();
        return es;
    }
    KtDbVoidPtrArray linked;
    for (; !refs->done(); refs->step()) {
        KtDbDatabase *holder = nullptr;
        if (refs->getDatabase(holder) != Tavo::eOk || !holder)
            continue;
        KtDbXrefGraphNode *from = graph.xrefNode(static_cast<const KtDbDatabase *>(holder));
        // One edge per source node: a drawing with three references to this block is linked once,
        // at the first of them.
        if (!from || from->xrefStatus() != KtDb::kXrefResolved || linked.contains(from))
            continue;
        linked.append(from);
        if ((es = graph.addEdge(from, node)) != Tavo::eOk) {
            (void)record->close();
            return es;
        }
    }
    // The record was opened for read; the nested call needs it open for write. A failed upgrade
    // leaves by the same exit as a failed call.
    if (expandNested && node->xrefStatus() != KtDb::kXrefResolved) {
        if ((es = record->upgradeOpen()) == Tavo::eOk) {
            auto *imp = static_cast<KtDbImpBlockTableRecord *>(
                    KtDbSystemInternals::getImpObject(record));
            es = imp->nestedXrefToXrefGraphNode(node, false);
        }
        if (es != Tavo::eOk) {
            (void)record->close();
            return es;
        }
    }
    return record->close();
}

} // namespace

Tavo::ErrorStatus ktdbGetHostDwgXrefGraph(KtDbDatabase *host, KtDbXrefGraph &graph,
                                          bool expandNested)
{
    bool anyLoadedOrMissing = false;
    bool anySubState4 = false;
    bool anyMissing = false;
    Tavo::ErrorStatus es = KtDbXrefServices::getHostDwgXrefGraphAndXrefState(
            host, graph, anyLoadedOrMissing, anySubState4, anyMissing);
    if (es != Tavo::eOk)
        return es;
    KtDbXrefGraphNode *root = graph.rootNode();
    // The root is scanned only when a goodbye block stands for it.
    const int first = root && !root->btrId().isNull() ? 0 : 1;
    // The node count may grow while nested xrefs come back into the graph; those nodes hold
    // ids too and are walked in turn.
    for (int i = first; i < graph.numNodes(); ++i) {
        if ((es = xrefGraphAddIncomingEdges(graph, graph.xrefNode(i), expandNested)) != Tavo::eOk) {
            // Nodes handled before the failure already have their edges, so the half-linked graph
            // is reset rather than handed back.
            graph.reset();
            return es;
        }
    }
    return Tavo::eOk;
}
