// The directed graph, its nodes and the cycle search.

#include "KtDbGraph.h"

#include "KtDbIdMapping.h"
#include "KtDbImpIdMapping.h"
#include "KtDbSystemInternals.h"

#include <vector>

namespace {

// Removes the first occurrence of item; false when the list does not hold it.
bool graphRemoveFirst(KtDbVoidPtrArray &list, void *item)
{
    int index = 0;
    if (!list.find(item, index))
        return false;
    list.removeAt(index);
    return true;
}

// The same on a cycle list, which is freed once it is empty: absent and empty mean the same.
bool graphRemoveFromCycleList(KtDbVoidPtrArray *&list, void *item)
{
    if (!list || !graphRemoveFirst(*list, item))
        return false;
    if (list->isEmpty()) {
        delete list;
        list = nullptr;
    }
    return true;
}

// Makes list a copy of source, reusing what it has; an empty source frees it.
void graphCopyIntoCycleList(KtDbVoidPtrArray *&list, const KtDbVoidPtrArray &source)
{
    if (source.isEmpty()) {
        delete list;
        list = nullptr;
        return;
    }
    if (!list)
        list = new KtDbVoidPtrArray(source.length(), 8);
    *list = source;
}

} // namespace

KtDbGraphNode::KtDbGraphNode(void *data) : m_outgoing(0, 8), m_incoming(0, 8), m_pData(data) {}

KtDbGraphNode::KtDbGraphNode(const KtDbGraphNode &)
    : KtHeapOperators(), m_outgoing(0, 8), m_incoming(0, 8)
{}

KtDbGraphNode::~KtDbGraphNode()
{
    (void)disconnectAll();
    dropCycleLists();
}

void KtDbGraphNode::dropCycleLists()
{
    delete m_pCycleOut;
    m_pCycleOut = nullptr;
    delete m_pCycleIn;
    m_pCycleIn = nullptr;
}

Tavo::ErrorStatus KtDbGraphNode::addRefTo(KtDbGraphNode *to)
{
    if (!to)
        return Tavo::eNullObjectPointer;
    if (!m_pOwner)
        return Tavo::eInvalidOwnerObject;
    return m_pOwner->addEdge(this, to);
}

Tavo::ErrorStatus KtDbGraphNode::removeRefTo(KtDbGraphNode *to)
{
    if (!to)
        return Tavo::eNullObjectPointer;
    if (!m_pOwner)
        return Tavo::eInvalidOwnerObject;
    if (!graphRemoveFirst(m_outgoing, to))
        return Tavo::eKeyNotFound;
    if (!graphRemoveFirst(to->m_incoming, this))
        return Tavo::eInvalidIndex;
    // A parallel edge from the root keeps the target on the first level.
    if (this == m_pOwner->rootNode() && !to->m_incoming.contains(this))
        to->setFirstLevel(false);
    m_pOwner->m_dirty = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::removeCycleRefTo(KtDbGraphNode *to)
{
    if (!to)
        return Tavo::eNullObjectPointer;
    if (!graphRemoveFromCycleList(m_pCycleOut, to))
        return Tavo::eKeyNotFound;
    if (!graphRemoveFromCycleList(to->m_pCycleIn, this))
        return Tavo::eInvalidIndex;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::disconnectAll()
{
    if (!m_pOwner)
        return Tavo::eInvalidOwnerObject;
    // Each removal shortens the list walked, so the index is checked against it every step.
    for (int i = m_incoming.length() - 1; i >= 0; --i) {
        if (i >= m_incoming.length())
            continue;
        const Tavo::ErrorStatus es = in(i)->removeRefTo(this);
        if (es != Tavo::eOk)
            return es;
    }
    for (int i = m_outgoing.length() - 1; i >= 0; --i) {
        if (i >= m_outgoing.length())
            continue;
        const Tavo::ErrorStatus es = removeRefTo(out(i));
        if (es != Tavo::eOk)
            return es;
    }
    // No neighbour may keep this node in a cycle list once it is gone.
    for (int i = numCycleIn() - 1; i >= 0; --i) {
        if (i >= numCycleIn())
            continue;
        (void)static_cast<KtDbGraphNode *>((*m_pCycleIn)[i])->removeCycleRefTo(this);
    }
    for (int i = numCycleOut() - 1; i >= 0; --i) {
        if (i >= numCycleOut())
            continue;
        (void)removeCycleRefTo(static_cast<KtDbGraphNode *>((*m_pCycleOut)[i]));
    }
    m_pOwner->m_dirty = true;
    setFirstLevel(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::markAs(unsigned char mask)
{
    if ((mask & kAll) == 0)
        return Tavo::eInvalidInput;
    m_flags |= mask;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::clear(unsigned char mask)
{
    if ((mask & kAll) == 0)
        return Tavo::eInvalidInput;
    m_flags &= static_cast<unsigned char>(~mask);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::markTree(unsigned char mask, KtDbVoidPtrArray *list)
{
    if ((mask & kAll) == 0)
        return Tavo::eInvalidInput;
    if (!list)
        return Tavo::eNullObjectPointer;
    if (isMarkedAs(mask))
        return Tavo::eOk;

    // Depth first in pre-order with an explicit stack, so a long chain cannot exhaust the
    // call stack. Each frame reads its node's out-references anew at every step.
    struct Frame
    {
        KtDbGraphNode *node;
        int next;
    };

    std::vector<Frame> stack;
    m_flags |= mask;
    list->append(this);
    stack.push_back({this, 0});
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.node->numOut()) {
            stack.pop_back();
            continue;
        }
        KtDbGraphNode *target = top.node->out(top.next++);
        if (!target || target->isMarkedAs(mask))
            continue;
        target->m_flags |= mask;
        list->append(target);
        stack.push_back({target, 0});
    }
    return Tavo::eOk;
}

void KtDbGraphNode::setFirstLevel(bool firstLevel)
{
    if (firstLevel)
        m_flags |= kFirstLevel;
    else
        m_flags &= static_cast<unsigned char>(~kFirstLevel);
}

void KtDbGraphNode::setEdgeGrowthRate(int outGrowth, int inGrowth)
{
    m_outgoing.setGrowLength(outGrowth);
    m_incoming.setGrowLength(inGrowth);
}

Tavo::ErrorStatus KtDbGraphNode::resetCycles()
{
    graphCopyIntoCycleList(m_pCycleIn, m_incoming);
    graphCopyIntoCycleList(m_pCycleOut, m_outgoing);
    m_flags &= static_cast<unsigned char>(~kVisited);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraphNode::clearCycles()
{
    if (numCycleOut() == 0)
        return Tavo::eNullObjectPointer;
    for (int i = numCycleOut() - 1; i >= 0; --i) {
        if (i >= numCycleOut())
            continue;
        (void)removeCycleRefTo(static_cast<KtDbGraphNode *>((*m_pCycleOut)[i]));
    }
    return Tavo::eOk;
}

KtDbGraphStack::KtDbGraphStack(int initPhysicalLength, int growLength)
    : m_items(initPhysicalLength, growLength)
{}

Tavo::ErrorStatus KtDbGraphStack::push(KtDbGraphNode *node)
{
    if (!node)
        return Tavo::eNullObjectPointer;
    m_items.append(node);
    return Tavo::eOk;
}

KtDbGraphNode *KtDbGraphStack::pop()
{
    if (m_items.isEmpty())
        return nullptr;
    auto *node = static_cast<KtDbGraphNode *>(m_items.last());
    m_items.removeLast();
    return node;
}

KtDbGraph::KtDbGraph(KtDbGraphNode *root) : m_nodes(0, 8)
{
    // A root that belongs to another graph already stays there: two owners would delete it
    // twice.
    if (root && !root->m_pOwner) {
        root->m_pOwner = this;
        m_nodes.append(root);
    }
}

KtDbGraph::KtDbGraph(const KtDbGraph &) : KtHeapOperators(), m_nodes(0, 8) {}

KtDbGraph::~KtDbGraph()
{
    reset();
}

Tavo::ErrorStatus KtDbGraph::addNode(KtDbGraphNode *node)
{
    if (!node)
        return Tavo::eNullObjectPointer;
    if (node->m_pOwner)
        return Tavo::eInvalidOwnerObject;
    node->m_pOwner = this;
    m_nodes.append(node);
    m_dirty = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraph::addEdge(KtDbGraphNode *from, KtDbGraphNode *to)
{
    if (!from)
        return Tavo::eNullObjectPointer;
    if (from->m_pOwner != this)
        return Tavo::eInvalidOwnerObject;
    m_dirty = true;
    if (!to || to->m_pOwner != this)
        return Tavo::eInvalidOwnerObject;
    to->m_incoming.append(from);
    from->m_outgoing.append(to);
    if (from == rootNode())
        to->setFirstLevel(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraph::delNode(KtDbGraphNode *node)
{
    if (!node)
        return Tavo::eNullObjectPointer;
    if (node->m_pOwner != this)
        return Tavo::eInvalidOwnerObject;
    if (!graphRemoveFirst(m_nodes, node))
        return Tavo::eKeyNotFound;
    // The cycle set must not keep a node that is deleted now: a later breakCycleEdge leaves
    // the set current without a new search, and its readers would meet freed memory.
    (void)graphRemoveFromCycleList(m_pCycleNodes, node);
    delete node;
    m_dirty = true;
    return Tavo::eOk;
}

void KtDbGraph::reset()
{
    // Every node is cut loose before it goes, cycle lists too, so no destructor reaches a
    // neighbour that is deleted already.
    for (int i = 0; i < m_nodes.length(); ++i) {
        KtDbGraphNode *current = node(i);
        current->m_outgoing.removeAll();
        current->m_incoming.removeAll();
        current->dropCycleLists();
        delete current;
    }
    m_nodes.removeAll();
    delete m_pCycleNodes;
    m_pCycleNodes = nullptr;
    m_dirty = false;
}

void KtDbGraph::clearAll(unsigned char mask)
{
    for (int i = 0; i < m_nodes.length(); ++i)
        (void)node(i)->clear(mask);
}

void KtDbGraph::getOutgoing(KtDbVoidPtrArray &list)
{
    const int given = list.length();
    for (int i = 0; i < given; ++i)
        (void)static_cast<KtDbGraphNode *>(list[i])->markAs(KtDbGraphNode::kInList
                                                            | KtDbGraphNode::kSelected);
    for (int i = 0; i < given; ++i) {
        auto *source = static_cast<KtDbGraphNode *>(list[i]);
        for (int j = 0; j < source->numOut(); ++j) {
            KtDbGraphNode *target = source->out(j);
            if (target->isMarkedAs(KtDbGraphNode::kInList))
                continue;
            (void)target->markAs(KtDbGraphNode::kInList);
            list.append(target);
            for (int k = 0; k < target->numOut(); ++k)
                (void)target->out(k)->markTree(KtDbGraphNode::kInList, &list);
        }
    }
}

void KtDbGraph::peelCycles(KtDbGraphStack &stack)
{
    // A node without outgoing cycle edges cannot lie on a cycle: it leaves the set, and so,
    // in turn, may the nodes that pointed at it.
    while (KtDbGraphNode *peeled = stack.pop()) {
        for (int i = peeled->numCycleIn() - 1; i >= 0; --i) {
            if (i >= peeled->numCycleIn())
                continue;
            auto *source = static_cast<KtDbGraphNode *>((*peeled->m_pCycleIn)[i]);
            (void)source->removeCycleRefTo(peeled);
            if (!source->m_pCycleOut)
                (void)stack.push(source);
        }
        if (m_pCycleNodes)
            (void)graphRemoveFirst(*m_pCycleNodes, peeled);
    }
}

void KtDbGraph::dropCycleNodesIfEmpty()
{
    if (m_pCycleNodes && m_pCycleNodes->isEmpty()) {
        delete m_pCycleNodes;
        m_pCycleNodes = nullptr;
    }
}

bool KtDbGraph::findCycles(KtDbGraphNode *start)
{
    if (!m_dirty)
        return m_pCycleNodes != nullptr;
    // A search from one node peels against the set of a full search; without one, or for a
    // node of another graph, the whole graph is searched.
    if (start && (start->m_pOwner != this || !m_pCycleNodes))
        start = nullptr;
    if (start && start->numCycleOut() != 0)
        return m_pCycleNodes != nullptr;
    m_dirty = false;
    if (m_nodes.length() < 2) {
        // No cycle here: the set of an earlier search goes too, so that the next unchanged
        // search gives the same answer.
        delete m_pCycleNodes;
        m_pCycleNodes = nullptr;
        for (int i = 0; i < m_nodes.length(); ++i)
            node(i)->dropCycleLists();
        return false;
    }
    KtDbGraphStack stack(0, 8);
    if (start) {
        (void)stack.push(start);
    } else {
        if (m_pCycleNodes)
            m_pCycleNodes->removeAll();
        else
            m_pCycleNodes = new KtDbVoidPtrArray(m_nodes.length(), 8);
        for (int i = 0; i < m_nodes.length(); ++i) {
            KtDbGraphNode *current = node(i);
            (void)current->resetCycles();
            m_pCycleNodes->append(current);
            if (!current->m_pCycleOut)
                (void)stack.push(current);
        }
    }
    peelCycles(stack);
    dropCycleNodesIfEmpty();
    return m_pCycleNodes != nullptr;
}

Tavo::ErrorStatus KtDbGraph::breakCycleEdge(KtDbGraphNode *from, KtDbGraphNode *to)
{
    if (!from || !to)
        return Tavo::eNullObjectPointer;
    if (from->m_pOwner != this)
        return Tavo::eInvalidOwnerObject;
    // Only a cycle set that was current before the break is current after it; changes made
    // since the last search still want one.
    const bool wasCurrent = !m_dirty;
    if (!graphRemoveFirst(from->m_outgoing, to))
        return Tavo::eKeyNotFound;
    if (!graphRemoveFirst(to->m_incoming, from))
        return Tavo::eInvalidIndex;
    if (from == rootNode() && !to->m_incoming.contains(from))
        to->setFirstLevel(false);
    m_dirty = true;
    if (!graphRemoveFromCycleList(from->m_pCycleOut, to))
        return Tavo::eKeyNotFound;
    if (!graphRemoveFromCycleList(to->m_pCycleIn, from))
        return Tavo::eKeyNotFound;
    m_dirty = !wasCurrent;
    if (m_nodes.length() < 2)
        return Tavo::eOk;
    KtDbGraphStack stack(0, 8);
    if (!from->m_pCycleOut)
        (void)stack.push(from);
    peelCycles(stack);
    dropCycleNodesIfEmpty();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbGraph::clearAllCycles()
{
    if (!m_pCycleNodes || m_pCycleNodes->isEmpty())
        return Tavo::eOk;
    for (int i = m_pCycleNodes->length() - 1; i >= 0; --i) {
        const Tavo::ErrorStatus es = cycleNode(i)->clearCycles();
        if (es != Tavo::eOk)
            return es;
    }
    delete m_pCycleNodes;
    m_pCycleNodes = nullptr;
    return Tavo::eOk;
}

void KtDbGraph::setNodeGrowthRate(int growth)
{
    m_nodes.setGrowLength(growth);
}

KtDbObjectIdGraphNode::KtDbObjectIdGraphNode(KtDbObjectId id) : KtDbGraphNode(nullptr), m_id(id) {}

KtDbObjectIdGraphNode::~KtDbObjectIdGraphNode() = default;

namespace {

// The index keeps the node's address in the value of its id's pair.
KtDbObjectId idGraphNodeAsValue(KtDbObjectIdGraphNode *node)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(node));
}

} // namespace

KtDbObjectIdGraph::KtDbObjectIdGraph() : KtDbGraph(nullptr), m_pIndex(new KtDbIdMapping)
{
    if (KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(m_pIndex))
        imp->setDeepCloneContext(KtDb::kDcWblock);
}

KtDbObjectIdGraph::~KtDbObjectIdGraph()
{
    delete m_pIndex;
    m_pIndex = nullptr;
}

Tavo::ErrorStatus KtDbObjectIdGraph::addNode(KtDbObjectIdGraphNode *node)
{
    const Tavo::ErrorStatus es = KtDbGraph::addNode(node);
    if (es != Tavo::eOk)
        return es;
    KtDbIdPair pair(node->id(), KtDbObjectId(), false);
    // The index never forgets a key (delNode only empties it), so a key seen before is
    // pointed at its new node.
    if (m_pIndex->compute(pair) && pair.value().isNull()) {
        pair.setValue(idGraphNodeAsValue(node));
        return m_pIndex->change(pair) ? Tavo::eOk : Tavo::eInvalidInput;
    }
    return m_pIndex->assign(KtDbIdPair(node->id(), idGraphNodeAsValue(node), false));
}

Tavo::ErrorStatus KtDbObjectIdGraph::delNode(KtDbObjectIdGraphNode *node)
{
    if (node) {
        // Emptied rather than marked deleted: a deleted pair still answers compute, and
        // findNode would hand out the freed node.
        KtDbIdPair pair(node->id(), KtDbObjectId(), false);
        if (m_pIndex->compute(pair) && pair.value() == idGraphNodeAsValue(node)) {
            pair.setValue(KtDbObjectId());
            (void)m_pIndex->change(pair);
        }
    }
    return KtDbGraph::delNode(node);
}

KtDbObjectIdGraphNode *KtDbObjectIdGraph::findNode(KtDbObjectId id) const
{
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (!m_pIndex->compute(pair))
        return nullptr;
    return reinterpret_cast<KtDbObjectIdGraphNode *>(static_cast<KtDbStub *>(pair.value()));
}
