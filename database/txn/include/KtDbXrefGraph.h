#pragma once

// The xref graph of a host drawing: node 0 stands for the host, one node for each xref block
// definition, and an edge A -> B says that drawing A holds an insert of xref B.

#include "KtDb.h"
#include "KtDbGraph.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// A drawing of the graph. The data pointer is its database: the host for the root, the loaded
/// xref drawing for an xref node, null when the xref is not loaded.
class PVDATABASE_EXPORT KtDbXrefGraphNode : public KtDbGraphNode
{
public:
    /// The name is copied; a null name gives a nameless node.
    KtDbXrefGraphNode(const wchar_t *name, KtDbObjectId blockId, KtDbDatabase *database,
                      KtDb::XrefStatus status);
    ~KtDbXrefGraphNode() override;

    KtDbXrefGraphNode(const KtDbXrefGraphNode &) = delete;
    KtDbXrefGraphNode &operator=(const KtDbXrefGraphNode &) = delete;

    /// The xref block name; for the root the host's drawing file name. Null when nameless.
    const wchar_t *name() const { return m_pName; }

    /// Replaces the copy of the name; a nameless node stays nameless.
    void setName(const wchar_t *name);

    /// The xref block record in the host; for the root the host's goodbye block or null.
    KtDbObjectId btrId() const { return m_btrId; }

    void setBtrId(KtDbObjectId id) { m_btrId = id; }

    KtDbDatabase *database() const { return static_cast<KtDbDatabase *>(data()); }

    KtDb::XrefStatus xrefStatus() const { return m_status; }

    void setXrefStatus(KtDb::XrefStatus status) { m_status = status; }

    /// 0 when built; 1 to 4 for a resolved node.
    int xrefResolvedSubState() const { return m_resolvedSubState; }

    void setXrefResolvedSubState(int state) { m_resolvedSubState = state; }

    /// 1 for every node.
    int xrefReadSubstatus() const { return 1; }

private:
    wchar_t *m_pName = nullptr;
    KtDbObjectId m_btrId;
    KtDb::XrefStatus m_status;
    int m_resolvedSubState = 0;
};

/// The graph; it owns its nodes.
class PVDATABASE_EXPORT KtDbXrefGraph : public KtDbGraph
{
public:
    explicit KtDbXrefGraph(KtDbXrefGraphNode *root = nullptr);
    ~KtDbXrefGraph() override;

    KtDbXrefGraph(const KtDbXrefGraph &) = delete;
    KtDbXrefGraph &operator=(const KtDbXrefGraph &) = delete;

    KtDbXrefGraphNode *xrefNode(int i) const { return static_cast<KtDbXrefGraphNode *>(node(i)); }

    KtDbXrefGraphNode *rootNode() const
    {
        return static_cast<KtDbXrefGraphNode *>(KtDbGraph::rootNode());
    }

    /// The first node, root included, whose name equals name exactly (case counts).
    KtDbXrefGraphNode *xrefNode(const wchar_t *name) const;
    /// The first node whose block id is id; a null id finds nothing.
    KtDbXrefGraphNode *xrefNode(KtDbObjectId id) const;
    /// The first node whose database is database.
    KtDbXrefGraphNode *xrefNode(const KtDbDatabase *database) const;

    /// Clears mark kUnresTree everywhere; true when some node from index 1 on is neither
    /// resolved nor unreferenced and was not marked yet.
    bool markUnresolvedTrees();
    /// The base search; without a cycle, and with a root on no cycle list, the cycle
    /// bookkeeping of every node is cleared.
    bool findCycles(KtDbGraphNode *start = nullptr) override;
};

/// Builds the graph of host with all its nodes and edges; with expandNested, xrefs that are not
/// resolved give back the nested xrefs their records keep. Any failure leaves the graph empty.
PVDATABASE_EXPORT Tavo::ErrorStatus
ktdbGetHostDwgXrefGraph(KtDbDatabase *host, KtDbXrefGraph &graph, bool expandNested);
