// The VX table kept in step with the viewport entities of paper space: records added for new
// viewports, built after loading, rebuilt before older saves, and paper extents from them.

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTable.h"
#include "KtDbVXTableHooks.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewportTableImp.h"

#include <algorithm>

// ---- The seam -------------------------------------------------------------------------------

namespace {
// Ties viewport entities and VX table records together in both directions: the record holds the
// viewport's id and the viewport holds the record's id. Viewport data is reached through the
// installed hooks, so without them reads fail and stores do nothing. The first table entry is a
// placeholder without a viewport, which the adding code creates and the walks step over.
// updateVxTable first rebuilds the pairing and then chains the records, and the second pass relies
// on the ids stored by the first.
KtDbVXTableHooks &vxTableInstalledHooks()
{
    static KtDbVXTableHooks hooks;
    return hooks;
}

/// The values of the viewport object; false when there are no hooks or it is another kind.
bool vxTableReadViewport(const KtDbObject *viewport, KtDbVXViewportValues &values)
{
    const KtDbVXTableHooks &hooks = KtDbVXTableHooks::current();
    // Callers that ignore a false result go on with whatever values holds, which without a hook is
    // its default state.
    return viewport != nullptr && hooks.readViewport != nullptr
           && hooks.readViewport(viewport, values);
}

void vxTableStoreRecordId(KtDbObject *viewport, const KtDbObjectId &recordId)
{
    const KtDbVXTableHooks &hooks = KtDbVXTableHooks::current();
    if (hooks.setVxTableRecordId != nullptr)
        hooks.setVxTableRecordId(viewport, recordId);
}

Tavo::ErrorStatus vxTableOpenRecord(KtDbVXTableRecord *&record, KtDbObjectId id,
                                    KtDb::OpenMode mode, bool openErased = false)
{
    // Stays null on every failure path, which the reuse loop in updateVxTable relies on to keep
    // walking.
    record = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbVXTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

/// Gives back a record the table refused: deleted while it is no database object, erased
/// and closed once it is one.
void vxTableDropRefused(KtDbVXTableRecord *record)
{
    // The id tells who owns the record. With a null id it is still plain heap memory of the
    // caller; with an id the database refers to it, and deleting it would leave a dangling pointer
    // there.
    if (record->objectId().isNull()) {
        delete record;
        return;
    }
    (void)record->erase();
    (void)record->close();
}

/// Grows the extents held by minimum and maximum by point; invalid extents (minimum above
/// maximum somewhere) become the point.
void vxTableExtend(KtGePoint3d &minimum, KtGePoint3d &maximum, const KtGePoint3d &point)
{
    // One inverted axis is enough to discard the whole box. Minimum (1, 1, 1) and maximum (-1, -1,
    // -1) extended by (3, 4, 0) both become (3, 4, 0), so the first point starts a fresh box and
    // later ones widen it.
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z) {
        minimum = point;
        maximum = point;
        return;
    }
    minimum.set(std::min(minimum.x, point.x), std::min(minimum.y, point.y),
                std::min(minimum.z, point.z));
    maximum.set(std::max(maximum.x, point.x), std::max(maximum.y, point.y),
                std::max(maximum.z, point.z));
}
} // namespace

const KtDbVXTableHooks &KtDbVXTableHooks::current()
{
    return vxTableInstalledHooks();
}

KtDbVXTableHooks KtDbVXTableHooks::install(const KtDbVXTableHooks *hooks)
{
    KtDbVXTableHooks &installed = vxTableInstalledHooks();
    const KtDbVXTableHooks former = installed;
    // Null puts back an empty set, which turns the hooks off. The former set is returned by value,
    // so a caller can install its own for a while and restore the old one by passing the address
    // of that copy.
    installed = hooks ? *hooks : KtDbVXTableHooks();
    return former;
}

// ---- Adding and building --------------------------------------------------------------------

Tavo::ErrorStatus KtDbVXTableImp::createAndAddVXTableRecord(KtDbObjectId &id, KtDbObject *viewport)
{
    id = KtDbObjectId();
    if (viewport == nullptr)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = Tavo::eOk;
    // Decided before anything is added, because the first _add changes the count. An empty table
    // goes from 0 to 2 records in this call: the placeholder, then the viewport's record, which is
    // given the name 1. A table that already has records gains just one, with no name set here.
    const bool placeholder = listCount() == 0;
    if (placeholder) {
        auto *first = new KtDbVXTableRecord;
        first->setViewportOn(true);
        KtDbObjectId firstId;
        if ((es = _add(firstId, first, false, true)) != Tavo::eOk) {
            vxTableDropRefused(first);
            return es;
        }
        (void)first->close();
    }
    KtDbVXViewportValues values;
    (void)vxTableReadViewport(viewport, values);
    auto *record = new KtDbVXTableRecord;
    record->setViewportOn(values.on);
    record->setViewportEntityId(viewport->objectId());
    if (placeholder)
        (void)record->setName(L"1");
    KtDbObjectId recordId;
    if ((es = _add(recordId, record, false, true)) != Tavo::eOk) {
        vxTableDropRefused(record);
        return es;
    }
    (void)record->close();
    // The id was cleared at entry and is filled in only after the add has succeeded, so each
    // failure path leaves the caller with a null id.
    id = recordId;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVXTableImp::buildVXTableRecords(KtDbObject *viewport,
                                                      KtDbObjectId activeViewportId,
                                                      KtDbObjectId previousId, KtDbObjectId otherId)
{
    KtDbObjectId recordId;
    const Tavo::ErrorStatus es = createAndAddVXTableRecord(recordId, viewport);
    if (es != Tavo::eOk)
        return es;
    // Remembers whether this call raised the open mode, so that a viewport the caller already had
    // open for write is not downgraded behind its back.
    const bool upgraded = !viewport->isWriteEnabled() && viewport->upgradeOpen() == Tavo::eOk;
    vxTableStoreRecordId(viewport, recordId);
    if (upgraded)
        (void)viewport->downgradeOpen();

    KtDbVXTableRecord *record = nullptr;
    // For the active viewport the header points to the new record and the record points on to
    // previousId. For another viewport the link is made from the other side: the record otherId is
    // changed to point to the new one, and with a null otherId no link is made.
    if (viewport->objectId() == activeViewportId) {
        if (KtDbDatabase *db = database())
            KtDbSystemInternals::getImpDatabase(db)->headerVar()._settopvpind(recordId);
        if (vxTableOpenRecord(record, recordId, KtDb::kForWrite) == Tavo::eOk) {
            record->setPrevActiveRecordId(previousId);
            (void)record->close();
        }
    } else if (!otherId.isNull()
               && vxTableOpenRecord(record, otherId, KtDb::kForWrite) == Tavo::eOk) {
        record->setPrevActiveRecordId(recordId);
        (void)record->close();
    }
    return Tavo::eOk;
}

// ---- Rebuilding before older saves ----------------------------------------------------------

void KtDbVXTable::updateVxTable(KtDbDatabase *db)
{
    const KtDbVXTableHooks &hooks = KtDbVXTableHooks::current();
    KtDbObjectIdArray viewportIds;
    // The ids are asked for before the table is opened, so a database for which they can't be had
    // is left untouched, without even an empty table being created.
    if (db == nullptr || hooks.paperLayoutViewportIds == nullptr
        || !hooks.paperLayoutViewportIds(db, viewportIds))
        return;
    KtDbVXTable *table = nullptr;
    if (db->getVXTable(table, KtDb::kForWrite) != Tavo::eOk || table == nullptr) {
        table = new KtDbVXTable;
        KtDbObjectId tableId;
        if (db->addKtDbObject(tableId, table) != Tavo::eOk) {
            delete table;
            return;
        }
        KtDbSystemInternals::getImpDatabase(db)->headerVar()._setvxTable(tableId);
    }
    table->disableUndoRecording(true);
    // A layout without viewports leaves the existing records as they are, since the erasing pass
    // further down is not reached.
    if (viewportIds.isEmpty()) {
        (void)table->close();
        return;
    }
    auto *tableImp = static_cast<KtDbVXTableImp *>(table->imp());

    // The walk over the records after the placeholder, erased ones included.
    int cursor = 1;
    // Taken once before any record is added, so the walk covers just the old entries and does not
    // pick up one made in this call. With 4 entries and 2 viewports, entries 1 and 2 are reused
    // and entry 3 is erased. With 5 viewports, entries 1 to 3 are reused and two records are
    // added.
    const int count = tableImp->listCount();
    if (count == 0) {
        KtDbObjectId placeholderId;
        auto *placeholder = new KtDbVXTableRecord;
        if (tableImp->_add(placeholderId, placeholder, false, true) == Tavo::eOk)
            (void)placeholder->close();
        else
            vxTableDropRefused(placeholder);
        cursor = count;
    }

    for (int i = 0; i < viewportIds.length(); ++i) {
        KtDbObject *viewport = nullptr;
        if (ktdbOpenKtDbObject(viewport, viewportIds[i], KtDb::kForWrite) != Tavo::eOk)
            continue;
        KtDbVXTableRecord *record = nullptr;
        // The cursor moves on before the result is known, so an entry that does not open as a
        // record is passed over and not tried again. An erased entry is brought back and reused,
        // which keeps the table from growing at each rebuild.
        while (record == nullptr && cursor < count) {
            if (vxTableOpenRecord(record, tableImp->listEntry(cursor++), KtDb::kForWrite, true)
                == Tavo::eOk) {
                if (record->isErased())
                    (void)record->erase(false);
            }
        }
        if (record == nullptr) {
            record = new KtDbVXTableRecord;
            KtDbObjectId newId;
            if (tableImp->_add(newId, record, false, true) != Tavo::eOk) {
                vxTableDropRefused(record);
                (void)viewport->close();
                continue;
            }
        }
        record->disableUndoRecording(true);
        KtDbVXViewportValues values;
        (void)vxTableReadViewport(viewport, values);
        record->setViewportEntityId(viewport->objectId());
        record->setViewportOn(values.on);
        // The chaining pass finds the record through this id, so it has to be stored while the
        // viewport is still open for write.
        vxTableStoreRecordId(viewport, record->objectId());
        (void)record->close();
        (void)viewport->close();
    }

    // Records the walk has not come to stand for no viewport any more.
    for (; cursor < count; ++cursor) {
        KtDbVXTableRecord *left = nullptr;
        // Erased records are not asked for here, so only live leftovers are opened and erased.
        if (vxTableOpenRecord(left, tableImp->listEntry(cursor), KtDb::kForWrite) == Tavo::eOk) {
            (void)left->erase();
            (void)left->close();
        }
    }

    // Chain the records in the layout's order.
    viewportIds.setLogicalLength(0);
    (void)hooks.paperLayoutViewportIds(db, viewportIds);
    // The last record linked so far, kept open for write until its successor is known. Records A,
    // B and C give A pointing to B and B pointing to C. A viewport whose record does not open is
    // left out, and the chain closes over the gap.
    KtDbVXTableRecord *held = nullptr;
    for (int i = 0; i < viewportIds.length(); ++i) {
        KtDbObject *viewport = nullptr;
        if (ktdbOpenKtDbObject(viewport, viewportIds[i], KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbVXViewportValues values;
        (void)vxTableReadViewport(viewport, values);
        (void)viewport->close();
        KtDbVXTableRecord *record = nullptr;
        if (vxTableOpenRecord(record, values.vxTableRecordId, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (held != nullptr) {
            held->setPrevActiveRecordId(record->objectId());
            (void)held->close();
        }
        held = record;
    }
    if (held != nullptr) {
        // A reused record can still carry a link from an earlier build, so the last one is set to
        // null to end the chain.
        held->setPrevActiveRecordId(KtDbObjectId());
        (void)held->close();
    }
    (void)table->close();
}

// ---- Viewports and their records ------------------------------------------------------------

Tavo::ErrorStatus KtDbVxTableRecordUtil::getVxTableRecordByKtDbViewportId(
        KtDbVXTableRecord *&record, KtDbObjectId viewportId, KtDb::OpenMode mode)
{
    record = nullptr;
    KtDbObject *viewport = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbVXViewportValues values;
    // The answer is kept so that the viewport can be closed on both paths before the record is
    // opened. The caller then has just the record to close.
    const bool isViewport = vxTableReadViewport(viewport, values);
    (void)viewport->close();
    if (!isViewport)
        return Tavo::eNotThatKindOfClass;
    if (values.vxTableRecordId.isNull())
        return Tavo::eNullObjectId;
    return vxTableOpenRecord(record, values.vxTableRecordId, mode);
}

Tavo::ErrorStatus KtDbVxTableRecordUtil::syncViewportToVxSymbolTableRecord(KtDbObjectId viewportId,
                                                                           bool createIfMissing)
{
    if (viewportId.isNull())
        return Tavo::eNullObjectId;
    KtDbObject *viewport = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    KtDbVXViewportValues values;
    if (!vxTableReadViewport(viewport, values)) {
        (void)viewport->close();
        return Tavo::eNotThatKindOfClass;
    }
    // A stored id decides the branch even when its record does not open: that error is returned
    // and no replacement is made, whatever createIfMissing says. With no stored id and
    // createIfMissing false, nothing changes and the result is eOk.
    if (!values.vxTableRecordId.isNull()) {
        KtDbVXTableRecord *record = nullptr;
        es = vxTableOpenRecord(record, values.vxTableRecordId, KtDb::kForWrite);
        if (es == Tavo::eOk) {
            record->setViewportEntityId(viewportId);
            record->setViewportOn(values.on);
            vxTableStoreRecordId(viewport, record->objectId());
            (void)record->close();
        }
    } else if (createIfMissing) {
        KtDbVXTable *table = nullptr;
        KtDbDatabase *db = viewport->database();
        es = db != nullptr ? db->getVXTable(table, KtDb::kForWrite) : Tavo::eNoDatabase;
        if (es == Tavo::eOk) {
            KtDbObjectId recordId;
            auto *tableImp =
                    static_cast<KtDbVXTableImp *>(KtDbSystemInternals::getImpObject(table));
            // The call already puts the viewport's id and on state into the new record, so only
            // the link from the viewport back to the record remains to be stored.
            es = tableImp->createAndAddVXTableRecord(recordId, viewport);
            if (es == Tavo::eOk)
                vxTableStoreRecordId(viewport, recordId);
            (void)table->close();
        }
    }
    (void)viewport->close();
    return es;
}

Tavo::ErrorStatus KtDbVxTableRecordUtil::syncKtDbViewportInVxTableExtToHeader(KtDbDatabase *db)
{
    if (db == nullptr)
        return Tavo::eNoDatabase;
    KtDbVXTable *table = nullptr;
    Tavo::ErrorStatus es = db->getVXTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbVXTableIterator *iterator = nullptr;
    es = table->newIterator(iterator, true, true);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    // The placeholder and the paper-space viewport do not count.
    for (int skipped = 0; skipped < 2 && !iterator->done(); ++skipped)
        iterator->step();
    for (; !iterator->done(); iterator->step()) {
        KtDbVXTableRecord *record = nullptr;
        // A record that can't be opened ends the run with its error, while a viewport that can't
        // be opened is passed over. Extents already written for earlier records stay in the
        // header.
        if ((es = iterator->getRecord(record, KtDb::kForRead)) != Tavo::eOk) {
            delete iterator;
            return es;
        }
        const KtDbObjectId viewportId = record->viewportEntityId();
        (void)record->close();
        KtDbObject *viewport = nullptr;
        if (ktdbOpenKtDbObject(viewport, viewportId, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbVXViewportValues values;
        if (vxTableReadViewport(viewport, values)) {
            // Read from the header again for each viewport, so the box widens from one to the next
            // and valid extents do not shrink. A center of (6, 4) with width 12 and height 8 adds
            // the corners (0, 0) and (12, 8) at the center's z.
            KtGePoint3d minimum = db->pextmin();
            KtGePoint3d maximum = db->pextmax();
            const KtGePoint3d &c = values.centerPoint;
            vxTableExtend(minimum, maximum,
                          KtGePoint3d(c.x - values.width / 2, c.y - values.height / 2, c.z));
            vxTableExtend(minimum, maximum,
                          KtGePoint3d(c.x + values.width / 2, c.y + values.height / 2, c.z));
            (void)db->setPextmax(maximum);
            (void)db->setPextmin(minimum);
        }
        (void)viewport->close();
    }
    delete iterator;
    return Tavo::eOk;
}
