#pragma once

// The graph of blocks and block references that an audit walks to find references through
// which a block would contain itself.

#include "KtDbGraph.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

class KtDbAuditInfo;

/// Block nodes stand for block table records, reference nodes for block references; each
/// node's data is its object id, one node per id. A block node has an edge to every reference
/// it contains, a reference node one edge to the block it inserts. The walks delete every node
/// they reach, so after the audit's walks the graph is empty.
///
/// The audit builds it with its audit information, calls addBlock for every record of the
/// block table, auditBlock for the node of each layout's block, then auditBlock or
/// auditReference for each node that is left, taking node 0 anew after each walk (a walk may
/// delete any number of nodes).
class PVDATABASE_EXPORT KtDbBlockReferenceAuditGraph : public KtDbGraph
{
public:
    /// auditInfo receives the findings; it is not owned and may not be null.
    explicit KtDbBlockReferenceAuditGraph(KtDbAuditInfo *auditInfo);
    ~KtDbBlockReferenceAuditGraph() override;

    KtDbBlockReferenceAuditGraph(const KtDbBlockReferenceAuditGraph &) = delete;
    KtDbBlockReferenceAuditGraph &operator=(const KtDbBlockReferenceAuditGraph &) = delete;

    /// Node i of the graph, as in the base.
    using KtDbGraph::node;
    /// The node of id; null when it has none.
    KtDbGraphNode *node(KtDbObjectId id) const;
    /// The node of the record id with the references that insert it directly; null when the
    /// record cannot be opened as a block table record.
    KtDbGraphNode *addBlock(KtDbObjectId id);
    /// The node of the reference id, with an edge from the block that owns it; null when the
    /// reference or the record it inserts cannot be opened.
    KtDbGraphNode *addReference(KtDbObjectId id);
    /// Walks the references of a block node depth first; a reference to a block that is on
    /// the walk closes a cycle and goes to fixReference. Deletes every node walked, the block
    /// node last.
    void auditBlock(KtDbGraphNode *blockNode);
    /// As auditBlock from one reference node, which is deleted after.
    void auditReference(KtDbGraphNode *referenceNode);
    /// Reports the reference as cyclic and, when the audit fixes errors, erases it.
    void fixReference(KtDbGraphNode *referenceNode);

    static KtDbObjectId idOf(const KtDbGraphNode *node);

private:
    /// On a block node: the block is on the walk in progress.
    static constexpr unsigned char kOnWalk = KtDbGraphNode::kSelected;

    KtDbGraphNode *newNode(KtDbObjectId id);
    void walkReference(KtDbGraphNode *referenceNode);

    KtDbAuditInfo *mAuditInfo;
};
