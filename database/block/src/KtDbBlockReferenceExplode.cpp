// Exploding a block reference: copies of the block's entities, placed by the block transform, in
// the owner's record or in a given record.

#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"

namespace {

const KtDbBlockReferenceImp *explodeImpOf(const KtDbBlockReference *reference)
{
    return static_cast<const KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(reference));
}

/// The ids of the live entities of the record recordId in list order; the open's or the
/// iterator's failure, eNotThatKindOfClass for an object that is no record,
/// eCannotExplodeEntity for a record that may not be exploded and eNotInDatabase, before any
/// iterator is made, for a reference outside a database (inDatabase false).
Tavo::ErrorStatus explodeSourceIds(KtDbObjectId recordId, bool inDatabase,
                                   KtArray<KtDbObjectId> &ids)
{
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, recordId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    const KtDbBlockTableRecord *inserted = KtDbBlockTableRecord::cast(object);
    KtDbBlockTableRecordIterator *it = nullptr;
    if (!inserted)
        es = Tavo::eNotThatKindOfClass;
    else if (!inserted->explodable())
        es = Tavo::eCannotExplodeEntity;
    else if (!inDatabase)
        es = Tavo::eNotInDatabase;
    else
        es = inserted->newIterator(it, true, true);
    if (es == Tavo::eOk && it) {
        for (; !it->done(); it->step(true, true)) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                ids.append(id);
        }
    }
    delete it;
    (void)object->close();
    return es;
}

} // namespace

Tavo::ErrorStatus KtDbBlockReferenceImp::explodeToOwnerSpace() const
{
    assertReadEnabled();
    if (!m_scale.isProportional())
        return Tavo::eNotApplicable;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eInvalidOwnerObject;
    KtDbBlockTableRecord *record = KtDbBlockTableRecord::cast(owner);
    const Tavo::ErrorStatus es = record ? explodeToBlock(record) : Tavo::eInvalidOwnerObject;
    (void)owner->close();
    return es;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::explodeToBlock(KtDbBlockTableRecord *record) const
{
    assertReadEnabled();
    if (!record)
        return Tavo::eNullObjectPointer;
    KtDbDatabase *db = database();
    KtArray<KtDbObjectId> sources;
    Tavo::ErrorStatus es = explodeSourceIds(m_blockRecordId, db != nullptr, sources);
    if (es != Tavo::eOk)
        return es;

    // One clone operation for all of them: what the copies own gets clones of its own, their
    // references are translated to each other's copies, and a failure erases what was made.
    KtDbIdMapping idMap;
    es = KtDbImpDatabase::of(db)->deepCloneObjects(sources, record, idMap, false);
    if (es != Tavo::eOk)
        return es;

    const KtGeMatrix3d xform = blockTransform();
    if (!xform.isUniScaledOrtho())
        return Tavo::eInvalidInput;
    // The clones of the listed entities are placed; what they own (vertices, attributes) moves
    // with them, so placing those clones as well would move them twice.
    for (const KtDbObjectId &source : sources) {
        KtDbIdPair pair(source, KtDbObjectId(), false);
        if (!idMap.compute(pair) || !pair.isCloned() || pair.value().isNull())
            continue;
        // A copy on a locked layer is placed too, or it would stay where the block keeps it.
        KtDbObject *clone = nullptr;
        if (ktdbForceOpenObjectOnLockedLayer(clone, pair.value(), KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (KtDbEntity *entity = KtDbEntity::cast(clone))
            (void)entity->transformBy(xform);
        (void)clone->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReference::explodeToOwnerSpace() const
{
    return explodeImpOf(this)->explodeToOwnerSpace();
}

Tavo::ErrorStatus KtDbBlockReference::explodeToBlock(KtDbBlockTableRecord *record) const
{
    return explodeImpOf(this)->explodeToBlock(record);
}
