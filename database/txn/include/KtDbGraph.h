#pragma once

// The directed graph of the database library: nodes with references both ways, flag bits, and
// the set of nodes that lie on a cycle or lead into one.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtHeapOperators.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbGraph;
class KtDbIdMapping;

/// The node lists of the graph; entries are KtDbGraphNode pointers.
using KtDbVoidPtrArray = KtArray<void *, KtArrayMemCopyReallocator<void *>>;

/// One node: the creator's datum, flag bits and the references to and from other nodes of its
/// graph. A node belongs to the graph it was added to, which deletes it.
class PVDATABASE_EXPORT KtDbGraphNode : public KtHeapOperators
{
public:
    enum Flags : unsigned char {
        kNone = 0x00,
        kVisited = 0x01,
        kOutsideRefed = 0x02,
        kSelected = 0x04,
        kInList = 0x08,
        kListAll = 0x0E,
        kFirstLevel = 0x10,
        kUnresTree = 0x20,
        kAll = 0x2F
    };

    explicit KtDbGraphNode(void *data = nullptr);
    /// An unconnected node without data, flags or owner.
    KtDbGraphNode(const KtDbGraphNode &other);

    /// Changes nothing.
    KtDbGraphNode &operator=(const KtDbGraphNode &) { return *this; }

    /// Disconnects the node from every neighbour, cycle lists included.
    virtual ~KtDbGraphNode();

    void *data() const { return m_pData; }

    unsigned char flags() const { return m_flags; }

    /// True when the node carries any bit of mask.
    bool isMarkedAs(unsigned char mask) const { return (m_flags & mask) != 0; }

    KtDbGraph *owner() const { return m_pOwner; }

    int numOut() const { return m_outgoing.length(); }

    int numIn() const { return m_incoming.length(); }

    KtDbGraphNode *out(int i) const { return static_cast<KtDbGraphNode *>(m_outgoing[i]); }

    KtDbGraphNode *in(int i) const { return static_cast<KtDbGraphNode *>(m_incoming[i]); }

    const KtDbVoidPtrArray &outgoing() const { return m_outgoing; }

    const KtDbVoidPtrArray &incoming() const { return m_incoming; }

    /// The out- and in-references that still lie in the cycle set; null when there are none.
    const KtDbVoidPtrArray *cycleOut() const { return m_pCycleOut; }

    const KtDbVoidPtrArray *cycleIn() const { return m_pCycleIn; }

    int numCycleOut() const { return m_pCycleOut ? m_pCycleOut->length() : 0; }

    int numCycleIn() const { return m_pCycleIn ? m_pCycleIn->length() : 0; }

    /// An edge from this node to to through the owner's addEdge: eNullObjectPointer for a null
    /// node, eInvalidOwnerObject when this node has no graph, else addEdge's answer.
    Tavo::ErrorStatus addRefTo(KtDbGraphNode *to);
    /// Removes one edge to to: eNullObjectPointer, eInvalidOwnerObject without a graph,
    /// eKeyNotFound when there is no such edge, eInvalidIndex when to does not list this node
    /// back (the out-reference is gone by then).
    Tavo::ErrorStatus removeRefTo(KtDbGraphNode *to);
    /// Removes one cycle edge to to: eNullObjectPointer, eKeyNotFound when this node's cycle-out
    /// does not hold to, eInvalidIndex when to's cycle-in does not hold this node.
    Tavo::ErrorStatus removeCycleRefTo(KtDbGraphNode *to);
    /// Removes every edge to and from the node: eInvalidOwnerObject without a graph, else the
    /// first failing removal or eOk.
    Tavo::ErrorStatus disconnectAll();
    /// Sets the bits of mask: eInvalidInput when mask has no bit of kAll (the first-level bit
    /// alone is set with setFirstLevel).
    Tavo::ErrorStatus markAs(unsigned char mask);
    /// Clears the bits of mask: eInvalidInput as markAs.
    Tavo::ErrorStatus clear(unsigned char mask);
    /// Marks this node and every node reachable from it that does not carry the mask yet and
    /// appends each once to list, depth first in pre-order. eInvalidInput for a mask without a
    /// bit of kAll, eNullObjectPointer for a null list.
    Tavo::ErrorStatus markTree(unsigned char mask, KtDbVoidPtrArray *list);
    void setFirstLevel(bool firstLevel);
    void setEdgeGrowthRate(int outGrowth, int inGrowth);
    /// The cycle lists become copies of the reference lists; clears kVisited. eOk.
    Tavo::ErrorStatus resetCycles();
    /// Removes every cycle edge out of this node: eNullObjectPointer when there is none.
    Tavo::ErrorStatus clearCycles();

private:
    friend class KtDbGraph;

    void dropCycleLists();

    KtDbVoidPtrArray m_outgoing;
    KtDbVoidPtrArray m_incoming;
    void *m_pData = nullptr;
    unsigned char m_flags = 0;
    KtDbGraph *m_pOwner = nullptr;
    KtDbVoidPtrArray *m_pCycleOut = nullptr;
    KtDbVoidPtrArray *m_pCycleIn = nullptr;
};

/// A growable stack of nodes for the walks of the graph.
class PVDATABASE_EXPORT KtDbGraphStack
{
public:
    explicit KtDbGraphStack(int initPhysicalLength = 0, int growLength = 8);

    /// eNullObjectPointer for null, else eOk.
    Tavo::ErrorStatus push(KtDbGraphNode *node);
    /// The top node, removed; null when empty.
    KtDbGraphNode *pop();

    bool isEmpty() const { return m_items.isEmpty(); }

    int length() const { return m_items.length(); }

private:
    KtDbVoidPtrArray m_items;
};

/// A directed graph that owns its nodes, kept in insertion order; node 0 is the root.
class PVDATABASE_EXPORT KtDbGraph : public KtHeapOperators
{
public:
    /// A non-null root without a graph becomes node 0 and belongs to this graph.
    explicit KtDbGraph(KtDbGraphNode *root = nullptr);
    /// An empty graph without a root.
    KtDbGraph(const KtDbGraph &other);

    /// Changes nothing.
    KtDbGraph &operator=(const KtDbGraph &) { return *this; }

    /// Deletes every node.
    virtual ~KtDbGraph();

    int numNodes() const { return m_nodes.length(); }

    KtDbGraphNode *node(int i) const { return static_cast<KtDbGraphNode *>(m_nodes[i]); }

    /// Node 0; null for an empty graph.
    KtDbGraphNode *rootNode() const { return m_nodes.isEmpty() ? nullptr : node(0); }

    const KtDbVoidPtrArray &nodes() const { return m_nodes; }

    /// The nodes on a cycle or leading into one after the last cycle search; null when none.
    const KtDbVoidPtrArray *cycleList() const { return m_pCycleNodes; }

    int numCycleNodes() const { return m_pCycleNodes ? m_pCycleNodes->length() : 0; }

    KtDbGraphNode *cycleNode(int i) const
    {
        return static_cast<KtDbGraphNode *>((*m_pCycleNodes)[i]);
    }

    /// Whether nodes or edges changed since the cycle set was last made current.
    bool isDirty() const { return m_dirty; }

    /// eNullObjectPointer for null, eInvalidOwnerObject for a node of any graph already; else
    /// the graph takes the node over. eOk.
    Tavo::ErrorStatus addNode(KtDbGraphNode *node);
    /// eNullObjectPointer for a null from, eInvalidOwnerObject when from or to is not a node
    /// of this graph. An edge from the root marks to as first level.
    Tavo::ErrorStatus addEdge(KtDbGraphNode *from, KtDbGraphNode *to);
    /// Removes and deletes the node with its edges: eNullObjectPointer, eInvalidOwnerObject for
    /// a node of another graph, eKeyNotFound when the node list does not hold it.
    Tavo::ErrorStatus delNode(KtDbGraphNode *node);
    /// Deletes every node and the cycle set.
    void reset();
    /// Clears the bits of mask on every node.
    void clearAll(unsigned char mask);
    /// Appends to list every node reachable from the nodes it holds, each once.
    void getOutgoing(KtDbVoidPtrArray &list);
    /// Whether nodes lie on a cycle or lead into one; computed only when something changed.
    /// A graph of fewer than two nodes has none.
    virtual bool findCycles(KtDbGraphNode *start = nullptr);
    /// Removes the edge from from to to and keeps the cycle set current: eNullObjectPointer,
    /// eInvalidOwnerObject for a from of another graph, eKeyNotFound or eInvalidIndex when
    /// the edge or its cycle entries are not there. Changes since the last search, or a failed
    /// break, leave the graph dirty, so the next findCycles recomputes.
    Tavo::ErrorStatus breakCycleEdge(KtDbGraphNode *from, KtDbGraphNode *to);
    /// Drops the cycle set and every node's cycle lists; a node's clearCycles failure is
    /// answered at once.
    Tavo::ErrorStatus clearAllCycles();
    void setNodeGrowthRate(int growth);

protected:
    void setDirty(bool dirty) { m_dirty = dirty; }

private:
    friend class KtDbGraphNode;

    void peelCycles(KtDbGraphStack &stack);
    void dropCycleNodesIfEmpty();

    KtDbVoidPtrArray m_nodes;
    KtDbVoidPtrArray *m_pCycleNodes = nullptr;
    bool m_dirty = false;
};

/// A node that stands for one object id; its data pointer stays null.
class PVDATABASE_EXPORT KtDbObjectIdGraphNode : public KtDbGraphNode
{
public:
    explicit KtDbObjectIdGraphNode(KtDbObjectId id);
    ~KtDbObjectIdGraphNode() override;

    KtDbObjectId id() const { return m_id; }

private:
    KtDbObjectId m_id;
};

/// A graph of object ids with a look-up from id to node.
class PVDATABASE_EXPORT KtDbObjectIdGraph : public KtDbGraph
{
public:
    KtDbObjectIdGraph();
    ~KtDbObjectIdGraph() override;

    KtDbObjectIdGraph(const KtDbObjectIdGraph &) = delete;
    KtDbObjectIdGraph &operator=(const KtDbObjectIdGraph &) = delete;

    /// KtDbGraph::addNode, then the id is indexed.
    Tavo::ErrorStatus addNode(KtDbObjectIdGraphNode *node);
    /// The id leaves the index, then KtDbGraph::delNode.
    Tavo::ErrorStatus delNode(KtDbObjectIdGraphNode *node);
    /// The node of id; null when it has none.
    KtDbObjectIdGraphNode *findNode(KtDbObjectId id) const;

private:
    KtDbIdMapping *m_pIndex;
};
