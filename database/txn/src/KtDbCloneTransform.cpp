// Transforming cloned entities: in place, by a transformed copy that takes the clone's id, or by
// the transformed pieces of an explode.

#include "KtDbCloneTransform.h"

#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"

#include <map>

namespace {

// Deletes every piece of an explode that is still in the array and empties it.
void ctDeletePieces(KtArray<void *> &pieces)
{
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<KtDbEntity *>(pieces[i]);
    pieces.setLogicalLength(0);
}

// Lets copy take the place of clone (open for write): clone's id, extended data and extension
// dictionary go to copy, clone is deleted and copy closed unless keepOpen. False, nothing
// changed, when the hand-over is refused.
bool ctReplace(KtDbObject *clone, KtDbObject *copy, bool keepOpen = false)
{
    if (clone->handOverTo(copy, true, true) != Tavo::eObjectToBeDeleted)
        return false;
    delete clone;
    if (!keepOpen)
        (void)copy->close();
    return true;
}

void ctEraseAndClose(KtDbObject *object)
{
    (void)object->erase(true);
    (void)object->close();
}

// The transformed copy of piece; the piece itself is deleted when a copy took over. Null when the
// copy fails (the piece is deleted then too).
KtDbEntity *ctTransformedPiece(KtDbEntity *piece, const KtGeMatrix3d &xform)
{
    KtDbEntity *copy = nullptr;
    const Tavo::ErrorStatus es = piece->getTransformedCopy(xform, copy);
    if (es == Tavo::eOk && copy) {
        if (copy != piece)
            delete piece;
        return copy;
    }
    if (copy != piece)
        delete copy;
    delete piece;
    return nullptr;
}

// An exploded block reference: its transformed pieces go into a new anonymous block that a new
// reference under the clone's id shows. True when the clone was replaced or re-appended.
bool ctReplaceByAnonymousBlock(KtDbEntity *clone, KtArray<KtRxObject *> &pieces,
                               const KtGeMatrix3d &xform, KtDbBlockTable *table,
                               KtDbBlockTableRecord *block)
{
    auto *anonymous = new KtDbBlockTableRecord;
    (void)anonymous->setName(L"*E");
    KtDbObjectId anonymousId;
    if (table->add(anonymousId, anonymous) != Tavo::eOk) {
        ktdbDiscardNewObject(anonymous);
        for (int i = 0; i < pieces.length(); ++i)
            delete pieces[i];
        ctEraseAndClose(clone);
        return false;
    }
    int appended = 0;
    for (int i = 0; i < pieces.length(); ++i) {
        KtDbEntity *piece = KtDbEntity::cast(pieces[i]);
        if (!piece) {
            delete pieces[i];
            continue;
        }
        KtDbEntity *copy = ctTransformedPiece(piece, xform);
        if (!copy)
            continue;
        if (anonymous->appendKtDbEntity(copy) == Tavo::eOk) {
            (void)copy->close();
            ++appended;
        } else {
            delete copy;
        }
    }
    if (appended == 0) {
        ctEraseAndClose(anonymous);
        ctEraseAndClose(clone);
        return false;
    }
    (void)anonymous->close();
    auto *reference = new KtDbBlockReference;
    if (!ctReplace(clone, reference, true)) {
        ctEraseAndClose(clone);
        if (block->appendKtDbEntity(reference) != Tavo::eOk) {
            delete reference;
            return false;
        }
    }
    (void)reference->setBlockTableRecord(anonymousId);
    (void)reference->close();
    return true;
}

// Any other exploded entity: the first transformed piece takes the clone's place, the others go
// into block beside it. True when anything was placed.
bool ctReplaceByPieces(KtDbEntity *clone, KtArray<KtRxObject *> &pieces, const KtGeMatrix3d &xform,
                       KtDbBlockTableRecord *block)
{
    KtDbEntity *first = nullptr;
    bool placed = false;
    for (int i = 0; i < pieces.length(); ++i) {
        KtDbEntity *piece = KtDbEntity::cast(pieces[i]);
        if (!piece) {
            delete pieces[i];
            continue;
        }
        KtDbEntity *copy = ctTransformedPiece(piece, xform);
        if (!copy)
            continue;
        if (!first) {
            first = copy;
            continue;
        }
        if (block->appendKtDbEntity(copy) == Tavo::eOk) {
            (void)copy->close();
            placed = true;
        } else {
            delete copy;
        }
    }
    if (!first) {
        if (!placed)
            ctEraseAndClose(clone);
        else
            (void)clone->close();
        return placed;
    }
    if (ctReplace(clone, first))
        return true;
    ctEraseAndClose(clone);
    if (block->appendKtDbEntity(first) == Tavo::eOk) {
        (void)first->close();
        return true;
    }
    delete first;
    return placed;
}

// One clone (open for write) transformed by xform where it cannot be in place. True when it was
// replaced or re-appended; the clone is closed, deleted or erased on return.
bool ctTransformByCopy(KtDbEntity *clone, const KtGeMatrix3d &xform, KtDbBlockTable *table,
                       KtDbBlockTableRecord *block)
{
    KtDbEntity *copy = nullptr;
    if (clone->getTransformedCopy(xform, copy) == Tavo::eOk) {
        if (!copy || copy == clone) {
            (void)clone->close();
            return false;
        }
        if (ctReplace(clone, copy))
            return true;
        ctEraseAndClose(clone);
        delete copy;
        return false;
    }
    if (copy != clone)
        delete copy;
    KtArray<KtRxObject *> pieces;
    if (clone->explode(pieces) != Tavo::eOk || pieces.isEmpty()) {
        for (int i = 0; i < pieces.length(); ++i)
            delete pieces[i];
        ctEraseAndClose(clone);
        return false;
    }
    if (KtDbBlockReference::cast(clone))
        return ctReplaceByAnonymousBlock(clone, pieces, xform, table, block);
    return ctReplaceByPieces(clone, pieces, xform, block);
}

// The anonymous block of a listed-entity transform and the reference that shows it.
struct CtAnonymousTarget
{
    KtDbBlockTableRecord *block = nullptr;
    KtDbBlockReference *reference = nullptr;
};

// A new reference with default placement appended to target; its id goes into appended.
KtDbBlockReference *ctAppendReference(KtDbBlockTableRecord *target, KtDbBlob *appended)
{
    auto *reference = new KtDbBlockReference;
    KtDbObjectId id;
    if (target->appendKtDbEntity(id, reference) != Tavo::eOk) {
        delete reference;
        return nullptr;
    }
    if (appended)
        (void)appended->wrObjectId(id);
    return reference;
}

// The anonymous block and what it holds are erased, and so is a reference to it; nothing shows
// them.
void ctDropAnonymous(CtAnonymousTarget &anonymous)
{
    if (anonymous.block) {
        KtDbBlockTableRecordIterator *it = nullptr;
        if (anonymous.block->newIterator(it) == Tavo::eOk && it) {
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForWrite) == Tavo::eOk && entity)
                    ctEraseAndClose(entity);
            }
        }
        delete it;
        ctEraseAndClose(anonymous.block);
        anonymous.block = nullptr;
    }
    if (anonymous.reference) {
        ctEraseAndClose(anonymous.reference);
        anonymous.reference = nullptr;
    }
}

// The transformed pieces of a listed entity that could not be transformed whole: a block
// reference of a selection that lies in the plane of normal gives its own transformed copy as
// one piece, anything else its exploded pieces.
bool ctListedPieces(KtDbEntity *entity, const KtGeMatrix3d &xform, const KtDbIdMapping *idMap,
                    const KtGeVector3d *normal, KtArray<void *> &pieces)
{
    constexpr int kCopyCloneContext = 1;
    auto *reference = KtDbBlockReference::cast(entity);
    if (reference && idMap && normal && idMap->deepCloneContext() == kCopyCloneContext
        && reference->normal().isParallelTo(*normal)) {
        auto *imp = static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(entity));
        KtDbEntity *copy = nullptr;
        if (imp->getTransformedCopy(xform, copy) != Tavo::eOk || !copy || copy == entity) {
            if (copy != entity)
                delete copy;
            return false;
        }
        pieces.append(static_cast<KtRxObject *>(copy));
        return true;
    }
    return transform_via_explode(entity, xform, pieces);
}

} // namespace

bool ktdbCanTransformInPlace(const KtGeMatrix3d &xform)
{
    return xform.isUniScaledOrtho() && xform.det() > 0.0;
}

Tavo::ErrorStatus transform_via_copy(KtDbEntity *entity, const KtGeMatrix3d &xform,
                                     KtDbEntity *&result)
{
    result = nullptr;
    if (!entity)
        return Tavo::eNullEntityPointer;
    if (ktdbCanTransformInPlace(xform)) {
        const Tavo::ErrorStatus es = entity->transformBy(xform);
        if (es == Tavo::eOk)
            result = entity;
        return es;
    }
    KtDbEntity *copy = nullptr;
    const Tavo::ErrorStatus es = entity->getTransformedCopy(xform, copy);
    if (es != Tavo::eOk) {
        if (copy != entity)
            delete copy;
        return es;
    }
    result = copy;
    return Tavo::eOk;
}

bool transform_via_explode(KtDbEntity *entity, const KtGeMatrix3d &xform, KtArray<void *> &pieces)
{
    if (!entity)
        return false;
    KtArray<KtRxObject *> exploded;
    (void)entity->explode(exploded);
    for (int i = 0; i < exploded.length(); ++i)
        pieces.append(exploded[i]);
    if (pieces.isEmpty())
        return false;
    const bool inPlace = ktdbCanTransformInPlace(xform);
    for (int i = 0; i < pieces.length(); ++i) {
        KtDbEntity *piece = KtDbEntity::cast(static_cast<KtRxObject *>(pieces[i]));
        if (!piece) {
            ctDeletePieces(pieces);
            return false;
        }
        if (inPlace) {
            if (piece->transformBy(xform) != Tavo::eOk) {
                ctDeletePieces(pieces);
                return false;
            }
            continue;
        }
        KtDbEntity *copy = nullptr;
        if (piece->getTransformedCopy(xform, copy) != Tavo::eOk || !copy) {
            if (copy != piece)
                delete copy;
            ctDeletePieces(pieces);
            return false;
        }
        if (copy != piece) {
            delete piece;
            pieces[i] = static_cast<KtRxObject *>(copy);
        }
    }
    return true;
}

void copyXdataToArrayTail(KtDbEntity *entity, const KtArray<void *> &entities)
{
    if (!entity || entities.length() < 2)
        return;
    KtDbDwgCopyFiler filer;
    if (KtDbSystemInternals::getImpObject(entity)->dwgOutXData(&filer) != Tavo::eOk)
        return;
    for (int i = 1; i < entities.length(); ++i) {
        KtDbEntity *target = KtDbEntity::cast(static_cast<KtRxObject *>(entities[i]));
        if (!target)
            continue;
        (void)filer.seek(0, 0);
        (void)KtDbSystemInternals::getImpObject(target)->dwgInXData(&filer);
    }
}

void appendToBlock(KtDbBlockTableRecord *block, const KtArray<void *> &entities, KtDbBlob *ids)
{
    if (!block)
        return;
    for (int i = 0; i < entities.length(); ++i) {
        KtDbEntity *entity = KtDbEntity::cast(static_cast<KtRxObject *>(entities[i]));
        if (!entity)
            continue;
        KtDbObjectId id;
        if (block->appendKtDbEntity(id, entity) != Tavo::eOk) {
            if (entity->objectId().isNull())
                delete entity;
            else
                (void)entity->close();
            continue;
        }
        if (ids)
            (void)ids->wrObjectId(id);
        (void)entity->close();
    }
}

Tavo::ErrorStatus ktdbApplyTransformToClonedEntities(const KtGeMatrix3d &xform,
                                                     KtDbBlockTableRecord *block,
                                                     KtDbIdMapping &idMap)
{
    if (!block)
        return Tavo::eNullObjectPointer;
    const bool inPlace = ktdbCanTransformInPlace(xform);
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(block->ownerId(), table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    const KtDbObjectId blockId = block->objectId();
    int changed = 0;
    KtDbIdMappingIter it(idMap);
    for (it.start(); !it.done(); it.next()) {
        KtDbIdPair pair;
        if (!it.getMap(pair))
            break;
        if (pair.value().isNull() || !pair.isCloned() || pair.value().isErased())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, pair.value(), KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbEntity *clone = KtDbEntity::cast(object);
        if (object->ownerId() != blockId || !clone || object->upgradeOpen() != Tavo::eOk) {
            (void)object->close();
            continue;
        }
        if (inPlace) {
            if (clone->transformBy(xform) == Tavo::eOk)
                ++changed;
            else
                (void)clone->erase(true);
            (void)clone->close();
            continue;
        }
        if (ctTransformByCopy(clone, xform, table, block))
            ++changed;
    }
    (void)table->close();
    return changed > 0 ? Tavo::eOk : Tavo::eCannotScaleNonUniformly;
}

bool ktdbTransformThenAppendEntities(KtDbBlob &entities, KtDbBlockTableRecord *block,
                                     const KtGeMatrix3d &xform, KtDbBlob *appended,
                                     KtDbIdMapping *idMap, KtGeVector3d *normal)
{
    if (!block || !block->database())
        return false;
    KtDbDatabase *db = block->database();
    CtAnonymousTarget anonymous;
    bool started = false;
    std::map<KtDbObjectId, KtDbObjectId> replaced;

    // An entity that cannot be placed goes unchanged into the anonymous block, made on first
    // need and shown by a reference once something was placed directly.
    auto toAnonymous = [&](KtDbEntity *entity) {
        if (!anonymous.block) {
            anonymous.block = new KtDbBlockTableRecord;
            (void)anonymous.block->setName(L"*E");
            KtDbObjectId anonymousId;
            if (db->addKtDbObject(anonymousId, anonymous.block) != Tavo::eOk) {
                delete anonymous.block;
                anonymous.block = nullptr;
            } else if (started) {
                anonymous.reference = ctAppendReference(block, appended);
            }
        }
        if (!anonymous.block || anonymous.block->appendKtDbEntity(entity) != Tavo::eOk)
            (void)entity->erase(true);
    };

    (void)entities.seek(0, 0);
    while (!entities.isEof()) {
        const auto before = entities.tell();
        const KtDbObjectId id = entities.rdObjectId();
        if (entities.tell() == before)
            break;
        KtDbEntity *entity = nullptr;
        if (id.isNull() || ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk)
            continue;
        entity->setOwnerId(KtDbObjectId());

        KtDbEntity *placed = nullptr;
        KtArray<void *> pieces;
        const bool whole = transform_via_copy(entity, xform, placed) == Tavo::eOk && placed;
        if (!whole && !ctListedPieces(entity, xform, idMap, normal, pieces)) {
            toAnonymous(entity);
            (void)entity->close();
            continue;
        }
        if (!started) {
            started = true;
            if (anonymous.block)
                anonymous.reference = ctAppendReference(block, appended);
        }
        if (whole) {
            KtDbObjectId placedId;
            if (block->appendKtDbEntity(placedId, placed) != Tavo::eOk) {
                if (placed != entity)
                    delete placed;
                toAnonymous(entity);
            } else {
                if (appended)
                    (void)appended->wrObjectId(placedId);
                if (placed != entity) {
                    // The copy stands for the entity from now on.
                    if (idMap)
                        replaced[id] = placedId;
                    (void)placed->close();
                    (void)entity->erase(true);
                }
            }
            (void)entity->close();
            continue;
        }
        // The first piece takes the entity's id; the others carry its extended data.
        copyXdataToArrayTail(entity, pieces);
        KtDbEntity *first = KtDbEntity::cast(static_cast<KtRxObject *>(pieces[0]));
        if (first && entity->handOverTo(first, true, true) == Tavo::eObjectToBeDeleted) {
            delete entity;
            appendToBlock(block, pieces, appended);
            continue;
        }
        (void)entity->erase(true);
        appendToBlock(block, pieces, appended);
        if (first && idMap && !first->objectId().isNull())
            replaced[id] = first->objectId();
        (void)entity->close();
    }

    bool result = started;
    if (anonymous.block) {
        bool shown = false;
        if (started && anonymous.reference
            && anonymous.reference->setBlockTransform(xform) == Tavo::eOk) {
            KtDbBlockTable *table = nullptr;
            KtDbObjectId anonymousId;
            if (ktdbOpenObjectAs(block->ownerId(), table, KtDb::kForWrite) == Tavo::eOk) {
                shown = table->add(anonymousId, anonymous.block) == Tavo::eOk;
                (void)table->close();
            }
            if (shown)
                (void)anonymous.reference->setBlockTableRecord(anonymousId);
        } else if (started) {
            result = false;
        }
        if (shown) {
            (void)anonymous.block->close();
            (void)anonymous.reference->close();
        } else {
            ctDropAnonymous(anonymous);
        }
    } else if (anonymous.reference) {
        (void)anonymous.reference->close();
    }

    if (idMap && !replaced.empty()) {
        KtArray<KtDbIdPair> changes;
        KtDbIdMappingIter it(*idMap);
        for (it.start(); !it.done(); it.next()) {
            KtDbIdPair pair;
            if (!it.getMap(pair))
                break;
            const auto found = replaced.find(pair.value());
            if (found == replaced.end())
                continue;
            pair.setValue(found->second);
            changes.append(pair);
        }
        for (int i = 0; i < changes.length(); ++i)
            (void)idMap->change(changes[i]);
    }
    return result;
}

void postProcessBlk(KtDbDatabase *, KtDbObjectId &blockId, const KtGeMatrix3d &xform)
{
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId entityId;
            if (it->getEntityId(entityId) != Tavo::eOk)
                continue;
            KtDbObject *object = nullptr;
            Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, entityId, KtDb::kForWrite);
            if (es == Tavo::eOnLockedLayer)
                es = ktdbOpenKtDbObjectEx(object, entityId, KtDb::kForWrite, false, true);
            if (es != Tavo::eOk || !object)
                continue;
            if (KtDbEntity *entity = KtDbEntity::cast(object))
                (void)entity->transformBy(xform);
            (void)object->close();
        }
    }
    delete it;
    (void)block->close();
}
