// The circular block reference graph of the audit.

#include "KtDbBlockReferenceAuditGraph.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbFullSubentPath.h"
#include "KtDbFunctions.h"
#include "KtDbObject.h"
#include "KtRxClass.h"
#include "KtString.h"

namespace {

// Opens id as an object of class cls; null (closed again) when it is not one.
template <class T> T *auditGraphOpen(KtDbObjectId id, KtDb::OpenMode mode)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode, false) != Tavo::eOk || !object)
        return nullptr;
    T *typed = T::cast(object);
    if (!typed)
        (void)object->close();
    return typed;
}

} // namespace

KtDbBlockReferenceAuditGraph::KtDbBlockReferenceAuditGraph(KtDbAuditInfo *auditInfo)
    : KtDbGraph(nullptr), mAuditInfo(auditInfo)
{}

KtDbBlockReferenceAuditGraph::~KtDbBlockReferenceAuditGraph() = default;

KtDbObjectId KtDbBlockReferenceAuditGraph::idOf(const KtDbGraphNode *node)
{
    return node ? KtDbObjectId(static_cast<KtDbStub *>(node->data())) : KtDbObjectId();
}

KtDbGraphNode *KtDbBlockReferenceAuditGraph::node(KtDbObjectId id) const
{
    if (id.isNull())
        return nullptr;
    for (int i = 0; i < numNodes(); ++i) {
        if (idOf(KtDbGraph::node(i)) == id)
            return KtDbGraph::node(i);
    }
    return nullptr;
}

KtDbGraphNode *KtDbBlockReferenceAuditGraph::newNode(KtDbObjectId id)
{
    auto *made = new KtDbGraphNode(static_cast<KtDbStub *>(id));
    if (addNode(made) != Tavo::eOk) {
        delete made;
        return nullptr;
    }
    return made;
}

KtDbGraphNode *KtDbBlockReferenceAuditGraph::addBlock(KtDbObjectId id)
{
    if (KtDbGraphNode *existing = node(id))
        return existing;
    KtDbBlockTableRecord *record = auditGraphOpen<KtDbBlockTableRecord>(id, KtDb::kForRead);
    if (!record)
        return nullptr;
    // The node comes before the recursion, so every block and reference is added once.
    KtDbGraphNode *blockNode = newNode(id);
    if (blockNode) {
        KtDbObjectIdArray references;
        (void)record->getBlockReferenceIds(references, true, false);
        for (const KtDbObjectId &referenceId : references) {
            if (KtDbGraphNode *referenceNode = addReference(referenceId))
                (void)addEdge(referenceNode, blockNode);
        }
    }
    (void)record->close();
    return blockNode;
}

KtDbGraphNode *KtDbBlockReferenceAuditGraph::addReference(KtDbObjectId id)
{
    if (KtDbGraphNode *existing = node(id))
        return existing;
    KtDbBlockReference *reference = auditGraphOpen<KtDbBlockReference>(id, KtDb::kForRead);
    if (!reference)
        return nullptr;
    KtDbBlockTableRecord *inserted =
            auditGraphOpen<KtDbBlockTableRecord>(reference->blockTableRecord(), KtDb::kForRead);
    if (!inserted) {
        (void)reference->close();
        return nullptr;
    }
    KtDbGraphNode *referenceNode = newNode(id);
    const KtDbObjectId ownerId = reference->ownerId();
    // Closed before the recursion: the owner's walk opens its other references.
    (void)inserted->close();
    (void)reference->close();
    if (!referenceNode)
        return nullptr;
    if (KtDbGraphNode *ownerNode = addBlock(ownerId))
        (void)addEdge(ownerNode, referenceNode);
    return referenceNode;
}

void KtDbBlockReferenceAuditGraph::walkReference(KtDbGraphNode *referenceNode)
{
    if (referenceNode->numOut() != 1)
        return;
    KtDbGraphNode *blockNode = referenceNode->out(0);
    if (blockNode->isMarkedAs(kOnWalk))
        fixReference(referenceNode);
    else
        auditBlock(blockNode);
}

void KtDbBlockReferenceAuditGraph::auditBlock(KtDbGraphNode *blockNode)
{
    if (!blockNode || blockNode->owner() != this)
        return;
    (void)blockNode->markAs(kOnWalk);
    // Backwards, because deleting a node takes it out of the lists that point to it; the
    // length is read again each step, as a nested walk may have deleted more than one.
    for (int i = blockNode->numOut() - 1; i >= 0; --i) {
        if (i >= blockNode->numOut())
            continue;
        KtDbGraphNode *referenceNode = blockNode->out(i);
        walkReference(referenceNode);
        // Looked up by address, never through the pointer: should a nested walk have deleted
        // the reference already, it is not touched again.
        if (nodes().contains(referenceNode))
            (void)delNode(referenceNode);
    }
    (void)delNode(blockNode);
}

void KtDbBlockReferenceAuditGraph::auditReference(KtDbGraphNode *referenceNode)
{
    if (!referenceNode || referenceNode->owner() != this)
        return;
    walkReference(referenceNode);
    // The walk may come back to the block that owns the reference and delete it there.
    if (nodes().contains(referenceNode))
        (void)delNode(referenceNode);
}

void KtDbBlockReferenceAuditGraph::fixReference(KtDbGraphNode *referenceNode)
{
    if (!mAuditInfo)
        return;
    const bool fix = mAuditInfo->fixErrors();
    // Opened for write only to erase it: a check-only audit leaves the reference untouched. A
    // reference on a locked layer is repaired too, or its cycle would stay unreported.
    KtDbObject *object = nullptr;
    const KtDbObjectId id = idOf(referenceNode);
    const Tavo::ErrorStatus opened =
            fix ? ktdbForceOpenObjectOnLockedLayer(object, id, KtDb::kForWrite, false)
                : ktdbOpenKtDbObject(object, id, KtDb::kForRead, false);
    if (opened != Tavo::eOk || !object)
        return;
    KtDbBlockReference *reference = KtDbBlockReference::cast(object);
    if (!reference) {
        (void)object->close();
        return;
    }
    KtString name;
    if (KtDbBlockTableRecord *record = auditGraphOpen<KtDbBlockTableRecord>(
                reference->blockTableRecord(), KtDb::kForRead)) {
        (void)record->getName(name);
        (void)record->close();
    }
    mAuditInfo->errorsFound(1);
    const KtString message =
            ktdbFormatErrMessage(L"Reference to block %ls is cyclic", name.kwszPtr());
    mAuditInfo->printError(reference, message.kwszPtr(), L"Invalid", L"Removed");
    if (fix && reference->erase(true) == Tavo::eOk)
        mAuditInfo->errorsFixed(1);
    (void)reference->close();
}
