// Wblock of a set of objects, of one block and of the whole drawing into a new database, and the
// preparation of that database.

#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAnnotationScale.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDeepClone.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTransactionManager.h"
#include "KtDbViewportTable.h"
#include "KtDbWblockClone.h"
#include "KtRxEvent.h"
#include "PvDbCaughtStatus.h"

#include <cwchar>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The clone kind and duplicate-record rule of every wblock.
constexpr KtDb::DeepCloneType kWblockContext = KtDb::kDcWblock;
// Both constants are used only by wblockSetUpMapping, so the three wblock forms give their mapping
// the same clone kind and the same duplicate rule. A change here reaches all three.
constexpr KtDb::DuplicateRecordCloning kWblockRule = KtDb::kDrcReplace;

// The transaction the preparation started on the new database: closed on every exit of the
// wblock, aborted only when an exception leaves it, and the undo recording switched back on.
class WblockTransactionScope
{
public:
    // The count of exceptions in flight is stored, not just whether there is one, so a scope
    // opened while another exception unwinds is judged correctly. With 1 in flight at
    // construction, leaving at 1 ends the transaction and leaving at 2 aborts it.
    explicit WblockTransactionScope(KtDbDatabase *db)
        : m_pDb(db), m_exceptions(std::uncaught_exceptions())
    {}

    // A return with an error status is not an exception, so it ends the transaction rather than
    // aborting it. After an explicit close() the destructor finds no database and does nothing.
    ~WblockTransactionScope() { close(std::uncaught_exceptions() > m_exceptions); }

    // Copies are forbidden because two scopes on one database would each close a transaction, and
    // the second close would hit one it did not start.
    WblockTransactionScope(const WblockTransactionScope &) = delete;
    WblockTransactionScope &operator=(const WblockTransactionScope &) = delete;

    // Closes at most once: the database pointer is cleared at the end, so the success path may
    // call this early and still let the destructor run.
    void close(bool abort)
    {
        if (!m_pDb)
            return;
        if (KtDbTransactionManager *manager = m_pDb->transactionManager()) {
            // With no active transaction there is nothing to end or abort, but undo recording is
            // still switched back on below.
            if (manager->numActiveTransactions() > 0)
                (void)(abort ? manager->abortTransaction() : manager->endTransaction());
        }
        m_pDb->disableUndoRecording(false);
        m_pDb = nullptr;
    }

private:
    KtDbDatabase *m_pDb;
    int m_exceptions;
};

// The mapping every wblock form starts from.
void wblockSetUpMapping(KtDbIdMapping &idMap, KtDbDatabase *origin)
{
    // The setters used here are on the implementation object, not on the public mapping. The
    // origin must be set before startWblockCloneDatabaseTransaction runs, because that method
    // reads the source database back from the mapping and gives up when there is none.
    KtDbImpIdMapping *imp = KtDbSystemInternals::getImpIdMapping(&idMap);
    if (!imp)
        return;
    imp->setOrigDb(origin);
    imp->setDeepCloneContext(kWblockContext);
    imp->setDuplicateRecordCloning(kWblockRule);
}

// The value idMap holds for id; null when none.
KtDbObjectId wblockCloneOf(const KtDbIdMapping &idMap, KtDbObjectId id)
{
    // The pair serves as a search key: compute() looks up its key and fills in the rest. The value
    // is returned whether or not the pair is flagged as cloned, so callers that need a real clone
    // use wblockIsCloned instead.
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (id.isNull() || !idMap.compute(pair))
        return KtDbObjectId();
    return pair.value();
}

// Whether idMap holds id as cloned.
bool wblockIsCloned(const KtDbIdMapping &idMap, KtDbObjectId id, KtDbObjectId *value = nullptr)
{
    // A pair can be in the mapping without being cloned, which is why isCloned() is tested in
    // addition to the lookup. The value argument is written only when the result is true; on false
    // the caller's variable keeps what it had.
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (id.isNull() || !idMap.compute(pair) || !pair.isCloned())
        return false;
    if (value)
        *value = pair.value();
    return true;
}

// The ids of a dictionary's entries in its order; empty when it does not open.
std::vector<KtDbObjectId> wblockDictionaryEntries(KtDbObjectId dictionaryId)
{
    // The ids are gathered first and the dictionary is closed before the caller sees them, so
    // callers can open or clone the entries without the dictionary being held open by this walk.
    std::vector<KtDbObjectId> ids;
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(dictionaryId, dict, KtDb::kForRead) != Tavo::eOk)
        return ids;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next())
        ids.push_back(it->objectId());
    (void)dict->close();
    return ids;
}

// The ids of a symbol table's records in iterator order, with null ids left out. It is empty when
// the table does not open, so a caller cannot tell that case from a table without records.
std::vector<KtDbObjectId> wblockTableRecords(KtDbObjectId tableId)
{
    std::vector<KtDbObjectId> ids;
    KtDbSymbolTable *table = nullptr;
    if (ktdbOpenObjectAs(tableId, table, KtDb::kForRead) != Tavo::eOk)
        return ids;
    // The iterator is a raw pointer owned here. It stays null when none is made, and deleting null
    // is harmless, so the one delete below covers both cases.
    KtDbSymbolTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getRecordId(id) == Tavo::eOk && !id.isNull())
                ids.push_back(id);
        }
    }
    delete it;
    (void)table->close();
    return ids;
}

// The cached viewport lists of every cloned layout are rebuilt when next asked for.
void wblockInvalidateClonedLayouts(KtDbIdMapping &idMap, KtDbImpDatabase &source)
{
    // The walk goes over the source's layouts and maps each to its clone, so a layout of the new
    // database that has no source counterpart is not touched. The set and block forms call this
    // before the references are translated.
    for (const KtDbObjectId &layoutId : wblockDictionaryEntries(source.layoutDictionaryId())) {
        KtDbObjectId cloneId;
        if (!wblockIsCloned(idMap, layoutId, &cloneId))
            continue;
        KtDbLayout *clone = nullptr;
        if (ktdbOpenObjectAs(cloneId, clone, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The cached lists sit in the implementation object, so the clone is opened only to reach
        // it.
        static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(clone))->invalidateLists();
        (void)clone->close();
    }
}

// Hands each source layout that opens to updateOverallViewport together with the mapping. No test
// for a clone is made here, unlike in the two neighbouring walks. It runs after translation, when
// the mapping is complete.
void wblockUpdateOverallViewports(KtDbIdMapping &idMap, KtDbImpDatabase &source)
{
    for (const KtDbObjectId &layoutId : wblockDictionaryEntries(source.layoutDictionaryId())) {
        KtDbLayout *layout = nullptr;
        if (ktdbOpenObjectAs(layoutId, layout, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbImpDatabase::updateOverallViewport(idMap, layout);
        (void)layout->close();
    }
}

// Brings the draw order table of each cloned block in line with its clone. It runs after
// translation. In the block form the written-out block is mapped to the target space, so its pair
// here is the block and that space.
void wblockUpdateClonedSortents(KtDbIdMapping &idMap, KtDbImpDatabase &source)
{
    for (const KtDbObjectId &recordId : wblockTableRecords(source.blockTableId())) {
        KtDbObjectId cloneId;
        if (wblockIsCloned(idMap, recordId, &cloneId) && !cloneId.isNull())
            KtDbImpDatabase::updateSortentsTable(idMap, recordId, cloneId);
    }
}

// Translation of every clone's references, with the events around it.
void wblockTranslate(KtDbIdMapping &idMap, KtDbDatabase *destination, KtDbDatabase *source)
{
    // Listeners are told before xlateObjects runs, so they see a filled mapping while the clones
    // still hold source ids. An object they add to the mapping at this point can still take part
    // in the translation.
    if (KtDbEventImp *event = ktdbEventImp()) {
        event->fire_otherWblock(destination, idMap, source);
        event->fire_beginDeepCloneXlation(idMap, nullptr);
    }
    xlateObjects(idMap);
}

// Wblock-clones object into owner (both open) and closes the clone; the clone's status.
Tavo::ErrorStatus wblockCloneInto(KtDbObject *object, KtRxObject *owner, KtDbIdMapping &idMap,
                                  bool primary)
{
    // The clone starts as null because wblockClone may succeed without making one, for instance
    // when the object was cloned earlier.
    KtDbObject *clone = nullptr;
    const Tavo::ErrorStatus es = object->wblockClone(owner, clone, idMap, primary);
    // Only a newly made object is closed here. If the call hands back the source object or the
    // owner, those are still in use by the caller, which closes them itself; closing them here
    // would close them twice.
    if (clone && clone != object && clone != KtDbObject::cast(owner))
        (void)clone->close();
    return es;
}

} // namespace

// Builds the destination in a fixed order: new database and transaction, header with what it
// refers to, translation of the header's ids, active viewports, world UCS, then scales, materials
// and the Standard multiline style. Later steps look up clones made by earlier ones, so the order
// matters. On true the caller receives the database with its transaction open and must close that
// transaction, which the wblock forms do through WblockTransactionScope.
bool KtDbImpDatabase::startWblockCloneDatabaseTransaction(KtDbDatabase *&output,
                                                          KtDbIdMapping &idMap)
{
    // Cleared first, so every return of false leaves the caller with null and not with a database
    // from an earlier call.
    output = nullptr;
    KtDbDatabase *origin = nullptr;
    (void)idMap.origDb(origin);
    KtDbImpDatabase *originImp = of(origin);
    if (!originImp)
        return false;

    // The new database is held only by this local until the last step hands it out; until then a
    // failure has to go through discard below.
    auto *db = new KtDbDatabase(false, true);
    KtDbImpDatabase *dbImp = of(db);
    (void)db->setMeasurement(origin->measurement());
    // Started before anything is cloned, so the clones made during the preparation fall inside the
    // transaction the caller later closes.
    if (KtDbTransactionManager *manager = db->transactionManager())
        (void)manager->startTransaction();
    if (KtDbEventImp *event = ktdbEventImp())
        event->fire_wblockNotice(db);
    (void)idMap.setDestDb(db);

    // A destination that cannot be prepared is not handed out.
    const auto discard = [&]() {
        // The transaction goes with the database: a shared controller keeps none open.
        if (KtDbTransactionManager *manager = db->transactionManager()) {
            if (manager->numActiveTransactions() > 0)
                (void)manager->endTransaction();
        }
        (void)idMap.setDestDb(nullptr);
        // The mapping is told to forget the destination before the delete, as it would otherwise
        // keep a pointer to a destroyed database.
        delete db;
        return false;
    };

    // A header the filers fail to carry (damaged data throws) leaves no destination.
    try {
        // The header and what it refers to by hard pointer or hard ownership.
        {
            // The filer acts as a buffer: the origin's header is written to it, the position goes
            // back to the start, and the new header reads the same data. Without the seek the read
            // would begin where the writing stopped.
            KtDbWblockCloneFiler filer;
            auto *filerImp = static_cast<KtDbWblockCloneFilerImp *>(
                    KtDbSystemInternals::getImpCloneFiler(&filer));
            // The mapping has to be attached before the header is written, so that the filer works
            // with it from the first reference on.
            if (filerImp)
                filerImp->setIdMapping(&idMap);
            (void)originImp->headerVar().pvdwgOut(&filer);
            (void)filer.seek(0, 0);
            (void)dbImp->headerVar().pvdwgIn(&filer);
            // After the read the new header still holds the origin's ids. This step clones what
            // they refer to and so fills the mapping that the translation below depends on.
            if (filerImp)
                (void)filerImp->defaultProcessReferences(idMap);
        }
        // Every id of the new header becomes its clone's; one without clone becomes null.
        {
            KtDbXlateFilerImp xlate(&idMap);
            // The filer's database follows the ids: the origin while the header is written out
            // with origin ids, the new database when the translated ids are read back in.
            xlate.setDatabase(origin);
            (void)dbImp->headerVar().pvdwgOut(&xlate);
            (void)xlate.seek(0, 0);
            xlate.setDatabase(db);
            (void)dbImp->headerVar().pvdwgIn(&xlate);
        }
    } catch (const PvException &) {
        return discard();
    }

    KtDbSymbolTable *originViewports = nullptr;
    KtDbSymbolTable *viewports = nullptr;
    // Both ids come from headers, and the new one is already translated, so a table that was
    // cloned opens in the new database. The database test below is reached only when both tables
    // opened, so viewports is never null there.
    const Tavo::ErrorStatus originOpen =
            ktdbOpenObjectAs(originImp->viewportTableId(), originViewports, KtDb::kForRead);
    const Tavo::ErrorStatus newOpen =
            ktdbOpenObjectAs(dbImp->viewportTableId(), viewports, KtDb::kForRead);
    // A header whose tables were not cloned still names the origin's: no destination.
    if (originOpen != Tavo::eOk || newOpen != Tavo::eOk || viewports->database() != db) {
        // Either table may have opened while the other failed, so each is tested and closed on its
        // own before the database is discarded.
        if (originViewports)
            (void)originViewports->close();
        if (viewports)
            (void)viewports->close();
        return discard();
    }
    const KtDbSymbolUtilities::Services *services = ktdbGetSymbolSvc();
    KtDbSymbolTableIterator *it = nullptr;
    // Without symbol services no name can be recognised as the active one, so the loop is skipped
    // and the preparation goes on without these viewports.
    if (services && originViewports->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbSymbolTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk || !record)
                continue;
            const wchar_t *name = nullptr;
            // The loop does not stop at the first match: several records may carry the active
            // name, one for each tile of the screen, and all of them are cloned into the new
            // table.
            if (record->getName(name) == Tavo::eOk && name
                && services->isViewportActiveName(name)) {
                KtDbObject *clone = nullptr;
                (void)record->wblockClone(viewports, clone, idMap, true);
                // When wblockClone hands back the record itself there is no new object to change,
                // and the record is closed once at the end of the pass.
                if (clone && clone != record) {
                    if (auto *view = KtDbAbstractViewTableRecord::cast(clone))
                        (void)view->setUcsToWorld();
                    (void)clone->close();
                }
            }
            (void)record->close();
        }
    }
    delete it;
    (void)originViewports->close();
    (void)viewports->close();

    // Model space and paper space both start with the world UCS: origin at 0,0,0 and the X and Y
    // axes of the world. This matches the active viewports, whose clones were set to world above.
    KtDbHeaderVar &header = dbImp->headerVar();
    const KtGePoint3d worldOrigin = KtGePoint3d::kOrigin;
    const KtGeVector3d xAxis = KtGeVector3d::kXAxis;
    const KtGeVector3d yAxis = KtGeVector3d::kYAxis;
    (void)header._setUcsorg(&worldOrigin);
    (void)header._setUcsxdir(&xAxis);
    (void)header._setUcsydir(&yAxis);
    (void)header._setPucsorg(&worldOrigin);
    (void)header._setPucsxdir(&xAxis);
    (void)header._setPucsydir(&yAxis);

    // The clones of the origin's dictionaries stand for the new ones until the owners are
    // translated; the new header's ids when they were not cloned.
    const auto destinationOf = [&idMap](KtDbObjectId originId, KtDbObjectId fallback) {
        // The lookup is made at each call and not stored, since the dictionary may enter the
        // mapping only through the clone call just before.
        const KtDbObjectId clone = wblockCloneOf(idMap, originId);
        return clone.isNull() ? fallback : clone;
    };
    const KtDbObjectId originScales = originImp->scaleListDictionaryId();
    wblockCloneById(originScales, dbImp->namedObjectsDictionaryId(), idMap);
    // cannoscale() hands over an object the caller has to free, hence the unique_ptr. A scale
    // without an id is not stored in the drawing and has nothing to clone.
    std::unique_ptr<KtDbAnnotationScale> current(origin->cannoscale());
    if (current && !current->scaleId().isNull()) {
        // The scale goes into the clone of the scale list, so the list itself has to be cloned
        // first, as the line above does.
        wblockCloneById(current->scaleId(),
                        destinationOf(originScales, dbImp->scaleListDictionaryId()), idMap);
    }

    wblockCloneById(originImp->materialDictionaryId(), dbImp->namedObjectsDictionaryId(), idMap);
    // Looked up only after the material dictionary has been cloned; before that the mapping might
    // hold no clone and the fallback would be taken. The three materials below all go into this
    // one owner.
    const KtDbObjectId materials =
            destinationOf(originImp->materialDictionaryId(), dbImp->materialDictionaryId());
    wblockCloneById(originImp->byLayerMaterial(), materials, idMap);
    wblockCloneById(originImp->byBlockMaterial(), materials, idMap);
    wblockCloneById(originImp->globalMaterial(), materials, idMap);

    KtDbDictionary *styles = nullptr;
    // Only the style named Standard is cloned explicitly here. Its id is read and the dictionary
    // closed before the clone starts, so the source dictionary is not held open during it.
    if (ktdbOpenObjectAs(originImp->mLStyleDictionaryId(), styles, KtDb::kForRead) == Tavo::eOk) {
        KtDbObjectId standard;
        const bool has = styles->getAt(L"Standard", standard) == Tavo::eOk;
        (void)styles->close();
        if (has) {
            wblockCloneById(
                    standard,
                    destinationOf(originImp->mLStyleDictionaryId(), dbImp->mLStyleDictionaryId()),
                    idMap);
        }
    }

    // Assigned last, so a caller never sees a database that is only partly prepared.
    output = db;
    return true;
}

// Clones the listed entities into the new model space. Ids that do not open are skipped. An object
// that is not an entity is accepted only when the mapping already holds it with its owner
// translated; otherwise the call returns eIllegalEntityType. That makes the order of ids matter:
// such an object must come after the entity that brings it in. The output is set before the
// copying, so an error status can come with a non-null output.
Tavo::ErrorStatus KtDbImpDatabase::wblock(KtDbDatabase *&output, const KtArray<KtDbObjectId> &ids,
                                          const KtGePoint3d &basePoint)
{
    KtDbIdMapping idMap;
    wblockSetUpMapping(idMap, m_pOwner);
    if (!startWblockCloneDatabaseTransaction(output, idMap))
        return Tavo::eNullPtr;
    // Declared before cloneEvent, so on an early return the event object is destroyed first, while
    // the transaction is still open. The success path below closes the two explicitly.
    WblockTransactionScope transaction(output);
    KtDbWblockCloneEvent cloneEvent(output, m_pOwner, idMap);
    if (KtDbEventImp *event = ktdbEventImp()) {
        event->fire_beginDeepClone(output, idMap);
        const KtGePoint3d *base = &basePoint;
        event->fire_beginWblock(output, m_pOwner, base);
    }

    // Model space was cloned with the header during the preparation, so its clone can already be
    // looked up here.
    const KtDbObjectId modelSpaceClone = wblockCloneOf(idMap, modelSpace());
    const KtDbClone::Clone<KtDbClone::Wblock> cloneIntoModelSpace(modelSpaceClone, idMap);
    for (int i = 0; i < ids.length(); ++i) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, ids[i], KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        // The object is opened only to learn its kind. It is closed again before the clone, which
        // works from the id.
        if (KtDbEntity::cast(object)) {
            (void)object->close();
            // An object whose copy fails fails the wblock, as a refused object does.
            const Tavo::ErrorStatus es = cloneIntoModelSpace(ids[i]);
            if (es != Tavo::eOk)
                return es;
            continue;
        }
        // Only an object an earlier clone pulled in may follow it into its owner's clone.
        KtDbIdPair pair(ids[i], KtDbObjectId(), false);
        if (!idMap.compute(pair) || !pair.isOwnerXlated()) {
            (void)object->close();
            return Tavo::eIllegalEntityType;
        }
        KtDbObject *owner = nullptr;
        Tavo::ErrorStatus es = Tavo::eOk;
        // An owner without a clone, or one whose clone does not open, leaves the status at eOk:
        // the object is passed over and the walk goes on with the next id.
        if (ktdbOpenKtDbObject(owner, wblockCloneOf(idMap, object->ownerId()), KtDb::kForNotify)
                    == Tavo::eOk
            && owner) {
            // Cloned as not primary, since it follows an owner that was copied and was not the
            // starting point of a copy itself.
            es = wblockCloneInto(object, owner, idMap, false);
            (void)owner->close();
        }
        (void)object->close();
        if (es != Tavo::eOk)
            return es;
    }

    // The tail has a fixed order: layout caches first, then the translation of references, then
    // the steps that need translated clones, such as the draw order update.
    wblockInvalidateClonedLayouts(idMap, *this);
    wblockTranslate(idMap, output, m_pOwner);
    wblockPostXLateObjects(m_pOwner, output);
    (void)output->setInsbase(basePoint);
    // Only model space received entities in this form, so its draw order table is the only one
    // updated.
    updateSortentsTable(idMap, modelSpace(), modelSpaceClone);
    wblockTransformUcs(idMap);

    // The transaction ends before the clone event is cleared. Every earlier return skips both
    // lines and leaves the work to the destructors.
    transaction.close(false);
    cloneEvent.clear();
    return Tavo::eOk;
}

// Writes the contents of one block into a space of the new drawing. The block record is not copied
// as a block: the target space takes over its object data, its extension dictionary and its
// entities, and the mapping sends references to the block to that space.
Tavo::ErrorStatus KtDbImpDatabase::wblock(KtDbDatabase *&output, KtDbObjectId block)
{
    // A block of another database is refused before anything is created, so output is not touched
    // on this return or the next.
    if (block.database() != m_pOwner)
        return Tavo::eOwnerNotSet;
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(block, record, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eInvalidInput;
    // The name is copied because the pointer belongs to the record, which is closed before the
    // name is used.
    KtString blockName;
    {
        const wchar_t *name = nullptr;
        if (record->getName(name) == Tavo::eOk && name)
            blockName = name;
    }
    const KtDbObjectId extensionDictionary = record->extensionDictionary();
    (void)record->close();
    // Only the exact name counts, in any letter case. "*PAPER_SPACE" selects paper space, while
    // "*Paper_Space0" differs by one character and goes to model space like any ordinary block.
    const bool isPaperSpace =
            !blockName.isEmpty() && ::wcscasecmp(blockName.kwszPtr(), L"*Paper_Space") == 0;

    KtDbIdMapping idMap;
    wblockSetUpMapping(idMap, m_pOwner);
    if (!startWblockCloneDatabaseTransaction(output, idMap))
        return Tavo::eNullPtr;
    WblockTransactionScope transaction(output);
    KtDbWblockCloneEvent cloneEvent(output, m_pOwner, idMap);
    if (KtDbEventImp *event = ktdbEventImp()) {
        event->fire_beginDeepClone(output, idMap);
        event->fire_beginWblock(output, m_pOwner, block);
    }

    const KtDbObjectId target = wblockCloneOf(idMap, isPaperSpace ? paperSpace() : modelSpace());
    const KtDbObjectId destinationTable = wblockCloneOf(idMap, blockTableId());
    // For model space and paper space the header clone already pairs the block with its own copy,
    // so there is no name to remove and no pair to redirect.
    if (block != modelSpace() && block != paperSpace() && !destinationTable.isNull()) {
        // The block becomes the target space: the new drawing keeps no record of its name.
        KtDbBlockTable *table = nullptr;
        if (ktdbOpenObjectAs(destinationTable, table, KtDb::kForWrite) == Tavo::eOk) {
            auto *tableImp =
                    static_cast<KtDbBlockTableImp *>(KtDbSystemInternals::getImpObject(table));
            int indexPosition = 0;
            int listPosition = 0;
            (void)tableImp->_removeAt(blockName.kwszPtr(), indexPosition, listPosition);
            (void)table->close();
        }
        KtDbIdPair pair(block, KtDbObjectId(), false);
        // The block may already be in the mapping, for example because something cloned with the
        // header refers to it. Then its pair is changed; otherwise a new one is added.
        const bool known = idMap.compute(pair);
        // With this pair a reference to the block translates to the target space, and
        // wblockIsCloned reports the block as cloned, which the later draw order update relies on.
        const KtDbIdPair mapped(block, target, true, true, true);
        if (known)
            (void)idMap.change(mapped);
        else
            (void)idMap.assign(mapped);
    }

    // The object part of the record (owner, reactors, extension dictionary) onto the target.
    // A part the filers fail to carry (damaged data throws) fails the wblock.
    Tavo::ErrorStatus copied = Tavo::eOk;
    KtDbObject *targetObject = nullptr;
    if (ktdbOpenKtDbObject(targetObject, target, KtDb::kForWrite) == Tavo::eOk && targetObject) {
        KtDbBlockTableRecord *source = nullptr;
        if (ktdbOpenObjectAs(block, source, KtDb::kForRead) == Tavo::eOk) {
            KtDbWblockCloneFiler filer;
            auto *filerImp = static_cast<KtDbWblockCloneFilerImp *>(
                    KtDbSystemInternals::getImpCloneFiler(&filer));
            if (filerImp)
                filerImp->setIdMapping(&idMap);
            // The calls name KtDbImpObject explicitly, which bypasses the overrides of the block
            // record. Only the common object part travels through the filer, so the target keeps
            // its own block data, such as its name.
            try {
                (void)KtDbSystemInternals::getImpObject(source)->KtDbImpObject::dwgOutFields(
                        &filer);
                (void)filer.seek(0, 0);
                (void)KtDbSystemInternals::getImpObject(targetObject)
                        ->KtDbImpObject::dwgInFields(&filer);
            } catch (const PvException &error) {
                // The error is kept in a variable and not returned at once, so that the source and
                // the target are both closed before the method leaves.
                copied = pvDbCaughtStatus(error, Tavo::eFilerError);
            }
            (void)source->close();
            if (filerImp) {
                // References are processed only after a complete read. They are the ones the filer
                // met while carrying the fields, and processing them is what clones the extension
                // dictionary looked up further down.
                if (copied == Tavo::eOk) {
                    try {
                        (void)filerImp->defaultProcessReferences(idMap);
                    } catch (const PvException &error) {
                        copied = pvDbCaughtStatus(error, Tavo::eFilerError);
                    }
                }
                // The mapping is detached on the failing path too, before the filer goes out of
                // scope.
                filerImp->setIdMapping(nullptr);
            }
        }
        (void)targetObject->close();
    }
    if (copied != Tavo::eOk)
        return copied;
    const KtDbObjectId dictionaryClone = wblockCloneOf(idMap, extensionDictionary);
    KtDbObject *dictionary = nullptr;
    if (!dictionaryClone.isNull()
        && ktdbOpenKtDbObject(dictionary, dictionaryClone, KtDb::kForWrite) == Tavo::eOk
        && dictionary) {
        // The dictionary's owner is set directly to the target space. A block without an extension
        // dictionary gives a null id, for which the lookup returns null and this step is skipped.
        dictionary->setOwnerId(target);
        (void)dictionary->close();
    }

    const KtDbClone::Clone<KtDbClone::Wblock> cloneIntoTarget(target, idMap);
    // The ids are collected before the first clone is made, so the block is no longer open for the
    // walk while its entities are cloned. The first failing entity ends the copy.
    for (const KtDbObjectId &id : ktdbWblockBlockEntities(block)) {
        const Tavo::ErrorStatus es = cloneIntoTarget(id);
        if (es != Tavo::eOk)
            return es;
    }

    wblockInvalidateClonedLayouts(idMap, *this);
    wblockTranslate(idMap, output, m_pOwner);
    wblockPostXLateObjects(m_pOwner, output);
    wblockUpdateClonedSortents(idMap, *this);
    wblockUpdateOverallViewports(idMap, *this);

    transaction.close(false);
    cloneEvent.clear();
    return Tavo::eOk;
}

// Copies the drawing layout by layout: for each layout it finds or makes the clone of its block
// record and fills it with that block's entities. A block that no layout names is not walked here
// and arrives only if something cloned refers to it. The layers of xrefs follow, then the
// translation.
Tavo::ErrorStatus KtDbImpDatabase::wblock(KtDbDatabase *&output)
{
    KtDbIdMapping idMap;
    wblockSetUpMapping(idMap, m_pOwner);
    if (!startWblockCloneDatabaseTransaction(output, idMap))
        return Tavo::eNullPtr;
    WblockTransactionScope transaction(output);
    KtDbWblockCloneEvent cloneEvent(output, m_pOwner, idMap);
    if (KtDbEventImp *event = ktdbEventImp()) {
        event->fire_beginDeepClone(output, idMap);
        event->fire_beginWblock(output, m_pOwner);
    }
    KtDbImpDatabase *outputImp = of(output);

    // The first object whose copy fails ends the walk and fails the wblock.
    Tavo::ErrorStatus copied = Tavo::eOk;
    KtDbDictionary *layouts = nullptr;
    KtDbObject *blockTable = nullptr;
    if (ktdbOpenObjectAs(layoutDictionaryId(), layouts, KtDb::kForRead) == Tavo::eOk) {
        (void)ktdbOpenKtDbObject(blockTable, outputImp->blockTableId(), KtDb::kForWrite);
        std::unique_ptr<KtDbDictionaryIterator> it(layouts->newIterator());
        // The status is part of the loop condition, so a failure deep inside still runs the
        // closing calls of its pass and then ends the walk.
        for (; it && !it->done() && copied == Tavo::eOk; it->next()) {
            KtDbLayout *layout = nullptr;
            if (ktdbOpenObjectAs(it->objectId(), layout, KtDb::kForRead) != Tavo::eOk)
                continue;
            const KtDbObjectId recordId = layout->getBlockTableRecordId();
            (void)layout->close();
            KtDbBlockTableRecord *record = nullptr;
            if (ktdbOpenObjectAs(recordId, record, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbObject *destination = nullptr;
            KtDbObjectId cloneId;
            // The spaces cloned with the header already have a record in the new database, which
            // is only opened here. Cloning them again would ask for a second record, so only a
            // record without a clone goes through wblockClone.
            if (wblockIsCloned(idMap, recordId, &cloneId) && cloneId.database() == output) {
                (void)ktdbOpenKtDbObject(destination, cloneId, KtDb::kForWrite);
            } else if (blockTable) {
                (void)record->wblockClone(blockTable, destination, idMap, true);
                // A clone equal to the source record means no new record was made. Clearing the
                // pointer keeps the entities from being copied into the source and the record from
                // being closed twice.
                if (destination == record)
                    destination = nullptr;
            }
            if (destination) {
                for (const KtDbObjectId &id : ktdbWblockBlockEntities(recordId)) {
                    KtDbObject *entity = nullptr;
                    if (ktdbOpenKtDbObject(entity, id, KtDb::kForRead) != Tavo::eOk || !entity)
                        continue;
                    copied = wblockCloneInto(entity, destination, idMap, true);
                    (void)entity->close();
                    // Leaves only the inner loop; destination, record, table and dictionary are
                    // closed on the way out before the status is returned.
                    if (copied != Tavo::eOk)
                        break;
                }
                (void)destination->close();
            }
            (void)record->close();
        }
        if (blockTable)
            (void)blockTable->close();
        (void)layouts->close();
    }
    if (copied != Tavo::eOk)
        return copied;

    // With visretain on, a drawing keeps its own settings for the layers of its xrefs. Those
    // layers are therefore cloned even when no copied entity uses them.
    if (headerVar().visretain()) {
        KtDbLayerTable *destinationLayers = nullptr;
        KtDbLayerTable *sourceLayers = nullptr;
        if (outputImp->getLayerTable(destinationLayers, KtDb::kForWrite) == Tavo::eOk) {
            if (getLayerTable(sourceLayers, KtDb::kForRead) == Tavo::eOk) {
                KtDbSymbolTableIterator *it = nullptr;
                if (sourceLayers->newIterator(it) == Tavo::eOk && it) {
                    for (; !it->done(); it->step()) {
                        KtDbSymbolTableRecord *layer = nullptr;
                        if (it->getRecord(layer, KtDb::kForRead) != Tavo::eOk || !layer)
                            continue;
                        // Only layers that depend on an xref need this. The status is dropped on
                        // purpose, so a layer that cannot be copied does not fail the wblock the
                        // way an entity does.
                        if (layer->isDependent())
                            (void)wblockCloneInto(layer, destinationLayers, idMap, true);
                        (void)layer->close();
                    }
                }
                delete it;
                (void)sourceLayers->close();
            }
            (void)destinationLayers->close();
        }
    }

    // Translation waits until the entities and the layers are all cloned, so that a reference from
    // one to another finds its pair in the mapping.
    wblockTranslate(idMap, output, m_pOwner);
    wblockPostXLateObjects(m_pOwner, output);
    wblockTransformUcs(idMap);
    wblockUpdateClonedSortents(idMap, *this);
    wblockUpdateOverallViewports(idMap, *this);

    transaction.close(false);
    cloneEvent.clear();
    return Tavo::eOk;
}

// Every wblock form reads a block's entities through this one walk.
std::vector<KtDbObjectId> ktdbWblockBlockEntities(KtDbObjectId blockId)
{
    // The ids are returned with the block closed again, so callers can open it or its entities in
    // any mode. A block that does not open gives an empty list, just as an empty block does, and
    // the callers then copy nothing and carry on.
    std::vector<KtDbObjectId> ids;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return ids;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (block->newIterator(it) == Tavo::eOk && it) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk && !id.isNull())
                ids.push_back(id);
        }
    }
    delete it;
    (void)block->close();
    return ids;
}
