// The nested xref list of a block table record and the xref graph.

#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbObject.h"
#include "KtDbXrefGraph.h"

// Carries nested xrefs between the xref graph and the id list a block table record keeps, and
// hands out an iterator over the ids of the record's block references. One direction rebuilds the
// list from a node's out edges; the other reads the list and adds edges, and nodes where needed,
// to the graph. Both assert write access first, since both may change m_nestedXrefIds. A null node
// empties the list and succeeds.
Tavo::ErrorStatus KtDbImpBlockTableRecord::xrefGraphNodeToNestedXref(const KtDbXrefGraphNode *node)
{
    const Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    m_nestedXrefIds.setLogicalLength(0);
    if (!node)
        return Tavo::eOk;
    for (int i = 0; i < node->numOut(); ++i)
        m_nestedXrefIds.append(static_cast<const KtDbXrefGraphNode *>(node->out(i))->btrId());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpBlockTableRecord::nestedXrefToXrefGraphNode(KtDbXrefGraphNode *&node,
                                                                     bool createMissing)
{
    Tavo::ErrorStatus es = assertWriteEnabled(true, true);
    if (es != Tavo::eOk)
        return es;
    auto *graph = node ? dynamic_cast<KtDbXrefGraph *>(node->owner()) : nullptr;
    if (!graph)
        return Tavo::eOwnerNotSet;
    // A loop over the list, never a descent: the nodes made here are walked by the caller.
    for (int i = m_nestedXrefIds.length() - 1; i >= 0; --i) {
        // Running from the end keeps removeAt from shifting ids still to be visited: with three
        // ids, removing index 1 moves the last one down to 1, and the next pass takes index 0.
        const KtDbObjectId id = m_nestedXrefIds[i];
        if (KtDbXrefGraphNode *known = graph->xrefNode(id)) {
            if ((es = graph->addEdge(node, known)) != Tavo::eOk)
                return es;
            continue;
        }
        if (!createMissing || id.isNull()) {
            m_nestedXrefIds.removeAt(i);
            continue;
        }
        KtDbObject *object = nullptr;
        es = ktdbOpenKtDbObject(object, id, KtDb::kForWrite, true);
        // A record that is gone for good ends the walk quietly.
        if (es != Tavo::eOk)
            return es == Tavo::ePermanentlyErased ? Tavo::eOk : es;
        auto *nested = KtDbBlockTableRecord::cast(object);
        // Only an erased record is brought back and given a node; a live one that the graph does
        // not know loses its entry in the list.
        if (!nested || !nested->isErased()) {
            (void)object->close();
            m_nestedXrefIds.removeAt(i);
            continue;
        }
        if ((es = nested->erase(false)) != Tavo::eOk) {
            (void)nested->close();
            return es;
        }
        const wchar_t *name = nullptr;
        (void)nested->getName(name);
        auto *made =
                new KtDbXrefGraphNode(name, id, nested->xrefDatabase(false), nested->xrefStatus());
        (void)nested->close();
        // Until addNode succeeds the node belongs to this function; after that it is left to the
        // graph, even when addEdge fails.
        if ((es = graph->addNode(made)) != Tavo::eOk) {
            delete made;
            return es;
        }
        if ((es = graph->addEdge(node, made)) != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbBlockTableRecord::newBlockReferenceIdIterator(KtDbBlockReferenceIdIterator *&iterator) const
{
    imp()->assertReadEnabled();
    iterator = new KtDbBlockReferenceIdIterator(imp()->blockReferenceIds());
    return Tavo::eOk;
}
