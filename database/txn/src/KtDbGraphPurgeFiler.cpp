// The purge of a graph of candidates: which of them nothing outside uses, and which of them use
// each other.

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbPurgeFiler.h"
#include "KtDbStub.h"

#include <unordered_set>

namespace {
// Reduces a graph of purge candidates to those that nothing outside the graph uses, and leaves
// edges showing which of them use each other. An internal graph holds the candidates and the
// objects they own directly. The purge files the header variables and then each owned object
// through the filer, which turns hard references into internal edges or, when they come from
// outside, into used marks. After that walk collapseGraph carries the outcome over to the caller's
// graph. These marks live on the internal nodes.
constexpr unsigned char kGraphPurgeCollapsed = 0x01;
constexpr unsigned char kGraphPurgeUsed = 0x02;
constexpr unsigned char kGraphPurgeCandidate = 0x04;

// Whether from has an edge to to, searching the shorter of the two lists.
bool graphPurgeHasEdge(const KtDbGraphNode *from, const KtDbGraphNode *to)
{
    // Each edge is kept in both nodes' lists, so either one gives the answer. With 3 edges out of
    // from and 200 into to, 3 comparisons are enough.
    if (from->numOut() <= to->numIn()) {
        for (int i = 0; i < from->numOut(); ++i) {
            if (from->out(i) == to)
                return true;
        }
        return false;
    }
    for (int i = 0; i < to->numIn(); ++i) {
        if (to->in(i) == from)
            return true;
    }
    return false;
}
} // namespace

KtDbGraphPurgeFiler::KtDbGraphPurgeFiler(KtDbObjectIdGraph &result)
    : KtDbOwnerFiler(m_null), m_result(result)
{
    m_internal.setNodeGrowthRate(1024);
    for (int i = 0; i < m_result.numNodes(); ++i) {
        const auto *candidate = static_cast<const KtDbObjectIdGraphNode *>(m_result.node(i));
        if (KtDbObjectIdGraphNode *node = addInternalNode(candidate->id()))
            (void)node->markAs(kGraphPurgeCandidate);
    }
    // The objects the candidates own directly join the graph under their owners.
    KtDbNULLDwgFiler discard;
    KtDbOwnerFiler owned(discard);
    // All candidates have nodes by now, so the second loop below can find an owner wherever it
    // stands in the caller's graph.
    for (int i = 0; i < m_result.numNodes(); ++i) {
        const auto *candidate = static_cast<const KtDbObjectIdGraphNode *>(m_result.node(i));
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, candidate->id(), KtDb::kForRead) != Tavo::eOk
            || object == nullptr)
            continue;
        (void)object->dwgOut(&owned);
        (void)object->close();
    }
    KtDbObjectId id;
    while (owned.getNextOwnedObject(id)) {
        if (id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
            continue;
        const KtDbObjectId ownerId = object->ownerId();
        (void)object->close();
        KtDbObjectIdGraphNode *ownerNode = m_internal.findNode(ownerId);
        // An object that is itself a candidate, or was met before, keeps the node it has; a second
        // one would split its references between two nodes. Objects whose owner is not in the
        // graph are left out.
        if (ownerNode == nullptr || m_internal.findNode(id) != nullptr)
            continue;
        if (KtDbObjectIdGraphNode *node = addInternalNode(id))
            (void)m_internal.addEdge(ownerNode, node);
    }
}

KtDbGraphPurgeFiler::~KtDbGraphPurgeFiler() = default;

KtDbObjectIdGraphNode *KtDbGraphPurgeFiler::addInternalNode(const KtDbObjectId &id)
{
    auto *node = new KtDbObjectIdGraphNode(id);
    node->setEdgeGrowthRate(40, 40);
    if (m_internal.addNode(node) != Tavo::eOk) {
        delete node;
        return nullptr;
    }
    return node;
}

Tavo::ErrorStatus KtDbGraphPurgeFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    (void)referenceId(id);
    return Tavo::eOk;
}

// The base filer sees the id as an owned object, and the graph sees it as a use as well: a hard
// owner keeps what it owns from being purged.
Tavo::ErrorStatus KtDbGraphPurgeFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    (void)KtDbOwnerFiler::writeHardOwnershipId(id);
    if (!id.isNull())
        (void)referenceId(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphPurgeFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    // Goes to the base filer alone: being listed by a soft owner, such as a table, does not count
    // as a use.
    return KtDbOwnerFiler::writeSoftOwnershipId(id);
}

Tavo::ErrorStatus KtDbGraphPurgeFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphPurgeFiler::addReferences(KtDbIdRefQueue &queue)
{
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    // Passing through the write methods gives queued references the same treatment as those filed
    // one by one.
    while (queue.dequeue(id, type) == Tavo::eOk) {
        switch (type) {
        case KtDb::kSoftPointerRef:
            (void)writeSoftPointerId(KtDbSoftPointerId(id));
            break;
        case KtDb::kHardPointerRef:
            (void)writeHardPointerId(KtDbHardPointerId(id));
            break;
        case KtDb::kSoftOwnershipRef:
            (void)writeSoftOwnershipId(KtDbSoftOwnershipId(id));
            break;
        case KtDb::kHardOwnershipRef:
            (void)writeHardOwnershipId(KtDbHardOwnershipId(id));
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

// Records one hard reference. With a referencing node set it becomes an edge from that node, to be
// judged later; without one the target is in use, and so is all it reaches. The same is done for
// each id along a redirection chain, up to 64 of them.
Tavo::ErrorStatus KtDbGraphPurgeFiler::referenceId(const KtDbObjectId &id)
{
    KtDbObjectId current = id;
    // A redirection chain that came back on itself would never end.
    for (int guard = 0; !current.isNull() && guard < 64; ++guard) {
        KtDbObjectIdGraphNode *node = m_internal.findNode(current);
        // A used node needs no further edges, since the mark already settles its fate.
        if (node != nullptr && !node->isMarkedAs(kGraphPurgeUsed)) {
            if (m_pReferencing != nullptr) {
                if (!graphPurgeHasEdge(m_pReferencing, node))
                    (void)m_internal.addEdge(m_pReferencing, node);
            } else {
                // Used from outside: so is everything it reaches.
                (void)node->markAs(kGraphPurgeUsed);
                KtDbGraphStack stack;
                (void)stack.push(node);
                // Targets are marked before they are pushed, so each enters the stack once and a
                // cycle of references ends.
                while (KtDbGraphNode *next = stack.pop()) {
                    for (int i = 0; i < next->numOut(); ++i) {
                        KtDbGraphNode *target = next->out(i);
                        if (target != nullptr && !target->isMarkedAs(kGraphPurgeUsed)) {
                            (void)target->markAs(kGraphPurgeUsed);
                            (void)stack.push(target);
                        }
                    }
                }
            }
        }
        KtDbStub *stub = current;
        if (!stub->isSet(KtDbStub::kRedirected))
            break;
        current = KtDbObjectId(static_cast<KtDbStub *>(stub->pointer()));
    }
    return Tavo::eOk;
}

void KtDbGraphPurgeFiler::setReferencingIdNodePtr(const KtDbObjectId &id)
{
    KtDbObjectIdGraphNode *node = id.isNull() ? nullptr : m_internal.findNode(id);
    // A null here makes the references that follow count as coming from outside. That is right for
    // an object not in the graph and for one already used: if used A refers to B, B is used too.
    // Should A be marked after it was filed, the edge A to B carries the mark on, so the order of
    // filing does not matter.
    m_pReferencing = node != nullptr && !node->isMarkedAs(kGraphPurgeUsed) ? node : nullptr;
}

Tavo::ErrorStatus KtDbGraphPurgeFiler::collapseGraph()
{
    // Walked from the end because delNode shortens the list: removing entry 5 moves only entries
    // that have been handled already.
    for (int i = m_result.numNodes() - 1; i >= 0; --i) {
        auto *candidate = static_cast<KtDbObjectIdGraphNode *>(m_result.node(i));
        KtDbObjectIdGraphNode *node = m_internal.findNode(candidate->id());
        if (node == nullptr)
            continue;
        if (node->isMarkedAs(kGraphPurgeUsed)) {
            (void)m_result.delNode(candidate);
            continue;
        }
        // Back from the candidate through whatever refers to it: each unused candidate met
        // uses it. Other nodes are expanded once per walk.
        std::unordered_set<const KtDbGraphNode *> expanded;
        KtDbGraphStack stack;
        // Say candidate A owns D, which is no candidate, and D refers to candidate B. The walk
        // from B meets D, passes through it to A and adds the edge A to B to the result, where D
        // has no node.
        for (int j = 0; j < node->numIn(); ++j)
            (void)stack.push(node->in(j));
        while (KtDbGraphNode *next = stack.pop()) {
            // Accepts a node with the candidate bit set and the used bit clear: flags 0x04 and
            // 0x05 pass, while 0x06 and 0x02 do not.
            if ((next->flags() & (kGraphPurgeUsed | kGraphPurgeCandidate))
                == kGraphPurgeCandidate) {
                (void)next->markAs(kGraphPurgeCollapsed);
                const KtDbObjectId user = static_cast<KtDbObjectIdGraphNode *>(next)->id();
                KtDbObjectIdGraphNode *from = m_result.findNode(user);
                if (from != nullptr && !graphPurgeHasEdge(from, candidate))
                    (void)m_result.addEdge(from, candidate);
            } else if (!expanded.insert(next).second) {
                continue;
            }
            for (int j = 0; j < next->numIn(); ++j) {
                KtDbGraphNode *in = next->in(j);
                if (in != nullptr && !in->isMarkedAs(kGraphPurgeCollapsed))
                    (void)stack.push(in);
            }
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDatabase::purge(KtDbObjectIdGraph &idGraph)
{
    return KtDbImpDatabase::of(this)->purge(idGraph, true);
}

// Nothing is set as referencing while the header variables are filed, so whatever they refer to by
// a hard reference is in use. The queue then leads on from object to object.
Tavo::ErrorStatus KtDbImpDatabase::purge(KtDbObjectIdGraph &graph, bool allowStillInFile)
{
    KtDbGraphPurgeFiler filer(graph);
    (void)headerVar().dwgOut(&filer, nullptr);
    // Objects met twice (an ownership cycle of a damaged drawing) are written once.
    std::unordered_set<const KtDbStub *> walked;
    KtDbIdRefQueue &queue = filer.referenceQueue();
    while (filer.numInternalNodes() > 0) {
        KtDbObjectId id;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        if (queue.dequeue(id, type) != Tavo::eOk)
            break;
        if (id.isNull())
            continue;
        // No object is being filed at this point, so a queued hard pointer counts as a use from
        // outside.
        if (type == KtDb::kHardPointerRef) {
            (void)filer.referenceId(id);
            continue;
        }
        if ((type & 2) == 0)
            continue;
        if (!allowStillInFile && id.objectLeftOnDisk())
            continue;
        // Entered before the open, so an object that cannot be opened is not tried again either.
        if (!walked.insert(static_cast<const KtDbStub *>(id)).second)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
            continue;
        filer.setReferencingIdNodePtr(id);
        (void)object->dwgOut(&filer);
        // Reset before the next queue entry is taken; otherwise a queued hard pointer would become
        // an edge from this object instead of a use from outside.
        filer.setReferencingIdNodePtr(KtDbObjectId());
        (void)object->close();
    }
    // Has to wait until the walk is over, because a late reference can still mark a candidate as
    // used.
    return filer.collapseGraph();
}
