// What a wblock repairs after cloning (current annotation scale, UCS, draw order, overall
// viewports), the event scope and the one-object clone it shares with insert, the accessors it
// uses and the facade's forwards.

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbObjectContext.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbSortentsTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbWblockClone.h"
#include "KtGeMatrix3d.h"
#include "KtRxEvent.h"

#include <memory>
#include <vector>

namespace {

// Looks up one entry of the material dictionary by key, for the two accessors below. A null id is
// the answer both when the dictionary can't be opened and when the key is absent, so callers can't
// tell the two apart.
KtDbObjectId wblockMaterialEntry(const KtDbImpDatabase &db, const wchar_t *key)
{
    KtDbDictionary *dict = nullptr;
    KtDbObjectId id;
    if (ktdbOpenObjectAs(db.materialDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
        return id;
    // A failed lookup resets the id explicitly, so the result doesn't depend on what getAt leaves
    // in its output argument. The dictionary is closed on both outcomes.
    if (dict->getAt(key, id) != Tavo::eOk)
        id.setNull();
    (void)dict->close();
    return id;
}

} // namespace

// ---- Accessors ----------------------------------------------------------------------------------

KtDbObjectId KtDbImpDatabase::byBlockMaterial() const
{
    return wblockMaterialEntry(*this, L"ByBlock");
}

KtDbObjectId KtDbImpDatabase::globalMaterial() const
{
    return wblockMaterialEntry(*this, L"Global");
}

// Reads the scale list straight from the named objects dictionary. As with the materials, a null
// id covers both an unopenable dictionary and a missing entry.
KtDbObjectId KtDbImpDatabase::scaleListDictionaryId() const
{
    KtDbDictionary *dict = nullptr;
    KtDbObjectId id;
    if (ktdbOpenObjectAs(namedObjectsDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
        return id;
    if (dict->getAt(L"ACAD_SCALELIST", id) != Tavo::eOk)
        id.setNull();
    (void)dict->close();
    return id;
}

// On success the table is handed back still open in the requested mode, and closing it is up to
// the caller.
Tavo::ErrorStatus KtDbImpDatabase::getLayerTable(KtDbLayerTable *&table, KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(layerTableId(), table, mode);
}

Tavo::ErrorStatus KtDbImpDatabase::getRegAppTable(KtDbRegAppTable *&table,
                                                  KtDb::OpenMode mode) const
{
    return ktdbOpenObjectAs(regAppTableId(), table, mode);
}

// Null when the database has no undo controller, so the result needs a check before use.
KtDbTransactionManager *KtDbImpDatabase::transactionManager() const
{
    return m_pUndoController ? m_pUndoController->transactionManager() : nullptr;
}

Tavo::ErrorStatus KtDbImpDatabase::wblock(KtDbDatabase *, const KtArray<KtDbObjectId> &,
                                          const KtGePoint3d &, KtDb::DuplicateRecordCloning)
{
    return Tavo::eNotImplementedYet;
}

// ---- Facade ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDatabase::wblock(KtDbDatabase *&output, const KtArray<KtDbObjectId> &ids,
                                       const KtGePoint3d &basePoint)
{
    return m_pImpl->wblock(output, ids, basePoint);
}

Tavo::ErrorStatus KtDbDatabase::wblock(KtDbDatabase *&output, KtDbObjectId block)
{
    return m_pImpl->wblock(output, block);
}

Tavo::ErrorStatus KtDbDatabase::wblock(KtDbDatabase *&output)
{
    return m_pImpl->wblock(output);
}

Tavo::ErrorStatus KtDbDatabase::wblock(KtDbDatabase *output, const KtArray<KtDbObjectId> &ids,
                                       const KtGePoint3d &basePoint,
                                       KtDb::DuplicateRecordCloning duplicateRule)
{
    return m_pImpl->wblock(output, ids, basePoint, duplicateRule);
}

void KtDbDatabase::forceWblockDatabaseCopy()
{
    m_pImpl->forceWblockDatabaseCopy();
}

// ---- Event scope and one-object clone ------------------------------------------------------------

KtDbWblockCloneEvent::~KtDbWblockCloneEvent()
{
    KtDbEventImp *event = ktdbEventImp();
    if (!event)
        return;
    // The flag decides the outcome reported to listeners: if it is still set when the scope ends,
    // early returns included, the operation counts as aborted. It must be cleared before then for
    // the end events to fire. In both branches the deep clone notification comes before the wblock
    // one.
    if (m_pending) {
        event->fire_abortDeepClone(m_idMap);
        event->fire_abortWblock(m_pDestination);
    } else {
        event->fire_endDeepClone(m_idMap);
        event->fire_endWblock(m_pDestination);
    }
}

// Clones one object under the given owner, which is opened for write here and closed again before
// returning. A new clone is returned without being closed. Status starts as eOk and changes only
// when wblockClone reports an error, so a null return with eOk means that no separate clone came
// back, not that wblockClone failed.
KtDbObject *KtDbClone::Wblock::clone(const KtDbObject *object, KtDbIdMapping &idMap,
                                     const KtDbObjectId &owner, Tavo::ErrorStatus *status)
{
    if (status)
        *status = Tavo::eOk;
    if (!object)
        return nullptr;
    KtDbIdPair ownerPair(object->ownerId(), KtDbObjectId(), false);
    // The source owner needs a destination in the map before cloning, so that references to it can
    // be translated. If the map already gives it a non-null value, that mapping is kept, even when
    // it differs from the owner passed in.
    if (!object->ownerId().isNull() && (!idMap.compute(ownerPair) || ownerPair.value().isNull())) {
        const KtDbIdPair mapped(object->ownerId(), owner, false, false, true);
        // A pair can exist with a null value, so the existing entry is changed in that case and a
        // new one is assigned only when the key is missing.
        if (idMap.compute(ownerPair))
            (void)idMap.change(mapped);
        else
            (void)idMap.assign(mapped);
    }
    KtDbObject *ownerObject = nullptr;
    if (ktdbOpenKtDbObject(ownerObject, owner, KtDb::kForWrite) != Tavo::eOk || !ownerObject)
        return nullptr;
    KtDbObject *clone = nullptr;
    const Tavo::ErrorStatus es = object->wblockClone(ownerObject, clone, idMap, true);
    if (es != Tavo::eOk) {
        clone = nullptr;
        if (status)
            *status = es;
    }
    // wblockClone may hand back the owner itself. It is closed just below, so returning it would
    // give the caller a pointer to an object that is no longer open.
    if (clone == ownerObject)
        clone = nullptr;
    (void)ownerObject->close();
    return clone;
}

// ---- Repairs after cloning ---------------------------------------------------------------------

void KtDbImpDatabase::wblockCloneById(KtDbObjectId objectId, KtDbObjectId ownerId,
                                      KtDbIdMapping &idMap)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, objectId, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    KtDbObject *owner = nullptr;
    if (ktdbOpenKtDbObject(owner, ownerId, KtDb::kForRead) != Tavo::eOk || !owner) {
        (void)object->close();
        return;
    }
    KtDbObject *clone = nullptr;
    (void)object->wblockClone(owner, clone, idMap, false);
    // The clone pointer may be the source object or the owner, which the next two closes already
    // deal with. Closing only a distinct clone keeps each object to a single close.
    if (clone && clone != object && clone != owner)
        (void)clone->close();
    (void)owner->close();
    (void)object->close();
}

// Makes the source's current annotation scale current in the destination too. The match is by
// name, because the destination must use the context object from its own collection, not the one
// belonging to the source. If the destination has no scale of that name, its current scale stays
// as it was.
void KtDbImpDatabase::wblockPostXLateObjects(KtDbDatabase *source, KtDbDatabase *destination)
{
    if (!source || !destination)
        return;
    // The scale returned here is owned by this function, and the smart pointer frees it on every
    // early return.
    std::unique_ptr<KtDbAnnotationScale> current(source->cannoscale());
    if (!current)
        return;
    KtString name;
    if (current->getName(name) != Tavo::eOk)
        return;
    KtDbObjectContextManager *manager = destination->objectContextManager();
    KtDbObjectContextCollection *scales =
            manager ? manager->contextCollection(KtString(L"ACDB_ANNOTATIONSCALES")) : nullptr;
    if (!scales)
        return;
    KtDbObjectContext *context = scales->getContext(name);
    if (!context)
        return;
    if (KtDbAnnotationScale *scale = KtDbAnnotationScale::cast(context))
        (void)destination->setCannoscale(scale);
    (void)scales->setCurrentContext(context);
}

// Moves the entities in the destination's model space so that coordinates measured in the source's
// active UCS become world coordinates. It needs the clones to be in place already and must run
// once per wblock, since a second run would apply the transform again.
void KtDbImpDatabase::wblockTransformUcs(KtDbIdMapping &idMap)
{
    // The world frame is the starting value. If no active viewport is found, these values survive
    // and the identity test further down ends the function without touching an entity.
    KtGePoint3d origin = KtGePoint3d::kOrigin;
    KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    KtDbDatabase *source = nullptr;
    (void)idMap.origDb(source);
    KtDbImpDatabase *sourceImp = of(source);
    if (!sourceImp)
        return;
    // With tilemode on, the UCS comes from the active record in the viewport table; otherwise it
    // comes from the active viewport of the current paper space layout.
    if (sourceImp->headerVar().tilemode()) {
        const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
        KtDbViewportTable *table = nullptr;
        if (services
            && ktdbOpenObjectAs(sourceImp->viewportTableId(), table, KtDb::kForRead) == Tavo::eOk) {
            KtDbSymbolTableIterator *it = nullptr;
            if (table->newIterator(it) == Tavo::eOk && it) {
                for (; !it->done(); it->step()) {
                    KtDbSymbolTableRecord *record = nullptr;
                    if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                        continue;
                    const wchar_t *name = nullptr;
                    const bool active = record->getName(name) == Tavo::eOk && name
                                        && services->isViewportActiveName(name);
                    if (active) {
                        if (auto *view = KtDbViewportTableRecord::cast(record))
                            (void)view->getUcs(origin, xAxis, yAxis);
                    }
                    (void)record->close();
                    // Several records can carry the active name when the screen is tiled, and the
                    // first one met supplies the UCS. The break comes after the close so that the
                    // record isn't left open.
                    if (active)
                        break;
                }
            }
            // The iterator belongs to this function, and it is deleted while the table it walks is
            // still open.
            delete it;
            (void)table->close();
        }
    } else {
        // The path runs from paper space block to layout to active viewport. Only ids are carried
        // from one step to the next, so each object is closed before the next is opened.
        const KtDbObjectId paperSpaceId = sourceImp->paperSpace();
        KtDbBlockTableRecord *block = nullptr;
        KtDbObjectId layoutId;
        if (ktdbOpenObjectAs(paperSpaceId, block, KtDb::kForRead) == Tavo::eOk) {
            layoutId = block->getLayoutId();
            (void)block->close();
        }
        KtDbLayout *layout = nullptr;
        KtDbObjectId viewportId;
        if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) == Tavo::eOk) {
            viewportId = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                                 ->activeViewportId();
            (void)layout->close();
        }
        KtDbViewport *viewport = nullptr;
        if (ktdbOpenObjectAs(viewportId, viewport, KtDb::kForRead) == Tavo::eOk) {
            (void)viewport->getUcs(origin, xAxis, yAxis);
            (void)viewport->close();
        }
    }
    if (origin.isEqualTo(KtGePoint3d::kOrigin) && xAxis.isEqualTo(KtGeVector3d::kXAxis)
        && yAxis.isEqualTo(KtGeVector3d::kYAxis))
        return;
    // A zero-length axis has no direction to normalize, and no usable frame could be built from
    // it.
    if (xAxis.isZeroLength() || yAxis.isZeroLength())
        return;
    xAxis.normalize();
    yAxis.normalize();
    // The cross product taken in x, y order gives a right-handed frame.
    const KtGeVector3d zAxis = xAxis.crossProduct(yAxis).normal();
    KtGeMatrix3d toWorld;
    // Maps the UCS frame onto the world frame. With origin (10,0,0) and unrotated axes, an entity
    // at (12,3,0) ends up at (2,3,0). With the origin at zero, x axis (0,1,0) and y axis (-1,0,0),
    // a point at (0,5,0) ends up at (5,0,0).
    toWorld.setToAlignCoordSys(origin, xAxis, yAxis, zAxis, KtGePoint3d::kOrigin,
                               KtGeVector3d::kXAxis, KtGeVector3d::kYAxis, KtGeVector3d::kZAxis);

    KtDbDatabase *destination = nullptr;
    (void)idMap.destDb(destination);
    KtDbImpDatabase *destinationImp = of(destination);
    if (!destinationImp)
        return;
    // The ids are gathered for the whole model space block, so whatever it holds is moved, not
    // just entities listed in the map. One that can't be opened for write is skipped and the rest
    // still move.
    for (const KtDbObjectId &id : ktdbWblockBlockEntities(destinationImp->modelSpace())) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk)
            continue;
        (void)entity->transformBy(toWorld);
        (void)entity->close();
    }
}

void KtDbImpDatabase::updateOverallViewport(KtDbIdMapping &idMap, KtDbLayout *layout)
{
    KtDbDatabase *source = nullptr;
    (void)idMap.origDb(source);
    KtDbImpDatabase *sourceImp = of(source);
    // The layout is compared with the source's model space, so a source layout is expected here.
    // The model space layout is left alone.
    if (!sourceImp || !layout || layout->getBlockTableRecordId() == sourceImp->modelSpace())
        return;
    const KtDbObjectId overall =
            static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout))
                    ->overallVportId();
    // The map translates the source's overall viewport to its clone. A layout without such a
    // viewport, or one whose viewport wasn't cloned, needs nothing more.
    KtDbIdPair pair(overall, KtDbObjectId(), false);
    if (overall.isNull() || !idMap.compute(pair) || pair.value().isNull())
        return;
    KtDbObject *clone = nullptr;
    if (ktdbOpenKtDbObject(clone, pair.value(), KtDb::kForWrite) != Tavo::eOk || !clone)
        return;
    if (clone->downgradeOpen() != Tavo::eOk)
        return;
    (void)clone->close();
}

// Carries a block's custom draw order over to its clone. It depends on the map already pairing the
// source entities with their clones, and on the destination block already having a sortents table.
void KtDbImpDatabase::updateSortentsTable(KtDbIdMapping &idMap, const KtDbObjectId &sourceBlock,
                                          const KtDbObjectId &destinationBlock)
{
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(sourceBlock, block, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbObject *tableObject = nullptr;
    (void)block->getSortentsTable(tableObject, KtDb::kForRead, false);
    (void)block->close();
    KtDbSortentsTable *table = KtDbSortentsTable::cast(tableObject);
    if (!table) {
        // An object that isn't a sortents table was still opened, so it has to be closed before
        // leaving.
        if (tableObject)
            (void)tableObject->close();
        return;
    }
    KtArray<KtDbObjectId> order;
    (void)table->getFullDrawOrder(order, 0);
    (void)table->close();
    if (order.isEmpty())
        return;

    // The stretch of the draw order that differs from the block order: from the first
    // position where they part to the last.
    const std::vector<KtDbObjectId> entities = ktdbWblockBlockEntities(sourceBlock);
    const int count = order.length();
    const int entityCount = static_cast<int>(entities.size());
    int first = 0;
    while (first < count && first < entityCount
           && entities[static_cast<std::size_t>(first)] == order[first])
        ++first;
    // Say the block order is A B C D E and the draw order is A D C B E. The first loop stops at 1
    // and the second leaves last at 3, so D, C and B are taken. C is included although it matches
    // at position 2, because its place relative to D and B matters.
    int last = first;
    for (int i = first; i < count && i < entityCount; ++i) {
        if (entities[static_cast<std::size_t>(i)] != order[i])
            last = i;
    }
    // Two orderings of the same entities can't differ at just one position, so last equal to first
    // means there is no reordering to carry over.
    if (last <= first)
        return;

    KtArray<KtDbObjectId> clones;
    // Walking the stretch in draw order is what puts the clones in the wanted order. Entities that
    // have no clone are dropped without disturbing the sequence of the others.
    for (int i = first; i <= last; ++i) {
        KtDbIdPair pair(order[i], KtDbObjectId(), false);
        if (!idMap.compute(pair) || pair.value().isNull())
            continue;
        KtDbObject *clone = nullptr;
        if (ktdbOpenKtDbObject(clone, pair.value(), KtDb::kForRead) != Tavo::eOk || !clone)
            continue;
        // A mapped entity may have ended up in another block, and the destination's table should
        // order only entities of its own block.
        if (clone->ownerId() == destinationBlock)
            clones.append(pair.value());
        (void)clone->close();
    }

    KtDbBlockTableRecord *destination = nullptr;
    if (ktdbOpenObjectAs(destinationBlock, destination, KtDb::kForRead) != Tavo::eOk)
        return;
    KtDbObject *destinationTable = nullptr;
    (void)destination->getSortentsTable(destinationTable, KtDb::kForWrite, false);
    (void)destination->close();
    // Without a table in the destination there is nowhere to record the order, and the clones keep
    // their block order.
    if (!destinationTable)
        return;
    if (KtDbSortentsTable *sortents = KtDbSortentsTable::cast(destinationTable))
        (void)sortents->setRelativeDrawOrder(clones);
    (void)destinationTable->close();
}
