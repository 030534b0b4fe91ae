// The xref manager's per-record work: the block's names, creating and linking the xref block,
// leaving it unresolved and purging the host's xref-dependent symbols, the queue of nested
// xrefs, the file dependency entry and the reset operations.

#include "KtDbXrefManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbNestedList.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbStubContainer.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefRecordUtil.h"
#include "KtDbXrefServices.h"
#include "KtDbXrefSymbolTable.h"
#include "KtRxModuleGlobal.h"
#include "TavoFlatUtil.h"

#include <cstdlib>

KTRX_DEFINE_CLASS(KtDbXrefManager, KtRxObject, L"KtDbXrefManager", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

static_assert(sizeof(KtDbNestedXrefEntry) == 16, "a nested xref element is 16 bytes");

namespace {

constexpr int kXrefManagerQueueElementsPerLink = 10;
// The same feature name is used to look up a dependency entry and to create one, so an entry made
// by getXrefFileDependencyInfo is found again on its next call.
constexpr wchar_t kXrefManagerFeature[] = L"ACAD:XRef";

// A null database gives a null result instead of a dereference. resolveXref tests for that null;
// the other callers dereference the result at once and so must check the database first.
KtDbImpDatabase *xrefManagerDbImp(const KtDbDatabase *db)
{
    return db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
}

} // namespace

// ---- KtDbXrefPathInfo ---------------------------------------------------------------------

KtDbXrefPathInfo::KtDbXrefPathInfo(const wchar_t *blockName, const wchar_t *pathName,
                                   const wchar_t *foundPath)
    : m_blockName(blockName ? blockName : L""),
      m_pathName(pathName ? pathName : L""),
      m_foundPath(foundPath ? foundPath : L"")
{}

void KtDbXrefPathInfo::initialize()
{
    m_blockName.setEmpty();
    m_pathName.setEmpty();
    m_foundPath.setEmpty();
}

// ---- Construction -------------------------------------------------------------------------

KtDbXrefManager::KtDbXrefManager(KtDbDatabase *host)
    : m_host(host ? host : (s_pServices ? s_pServices->workingDatabase() : nullptr)),
      m_styleInfo(new KtDbXrefSymbolStyleInfo),
      m_pathInfo(new KtDbXrefPathInfo),
      m_nestedQueue(new KtDbNestedList(static_cast<int>(sizeof(KtDbNestedXrefEntry)),
                                       kXrefManagerQueueElementsPerLink))
{}

KtDbXrefManager::~KtDbXrefManager()
{
    // The queue, path info and style info are allocated in the constructor and owned by the
    // manager, so they are emptied and deleted here. The host database is only pointed at and is
    // left alone.
    m_nestedQueue->clear();
    delete m_nestedQueue;
    m_pathInfo->initialize();
    delete m_pathInfo;
    m_styleInfo->initialize();
    delete m_styleInfo;
}

// ---- Per-record operations ----------------------------------------------------------------

Tavo::ErrorStatus KtDbXrefManager::getBlockTableRecordInfo(KtDbBlockTableRecord *record)
{
    // Loads m_pathInfo and m_currentXrefBlock, which the later steps read in place of the record.
    // Both reads must succeed before a member changes, so a failure leaves the previous values
    // whole. m_foundPath is not touched here.
    if (!record)
        return Tavo::eNullObjectPointer;
    KtString name;
    Tavo::ErrorStatus es = record->getName(name);
    if (es != Tavo::eOk)
        return es;
    const wchar_t *path = nullptr;
    if ((es = record->pathName(path)) != Tavo::eOk)
        return es;
    m_pathInfo->m_blockName = name;
    // A null path is stored as an empty string, so later code can use m_pathName without a null
    // test.
    m_pathInfo->m_pathName = path ? path : L"";
    m_currentXrefBlock = record->objectId();
    return Tavo::eOk;
}

// Answers true only if the record already has a loaded drawing, the chosen path passes
// hasReferenceSameFile, and that drawing's model space holds at least one entity. A failed open or
// a missing drawing gives false.
bool KtDbXrefManager::xrefFileNotModify(KtDbBlockTableRecord *record, const wchar_t *path,
                                        const wchar_t *foundPath)
{
    KtDbDatabase *loaded = record ? record->xrefDatabase(false) : nullptr;
    if (!loaded)
        return false;
    // The path is picked by falling through empty candidates: foundPath, the loaded drawing's
    // original full path, its file name, then path. With foundPath L"" and an original path of
    // L"D:\\a.dwg", the latter is checked and path is never looked at.
    const wchar_t *asked = foundPath;
    if (!asked || !*asked)
        asked = xrefManagerDbImp(loaded)->originalXrefFullPath();
    const wchar_t *fileName = nullptr;
    if ((!asked || !*asked) && loaded->getFilename(fileName) == Tavo::eOk)
        asked = fileName;
    if (!asked || !*asked)
        asked = path;
    if (!KtDbImpDatabase::hasReferenceSameFile(asked))
        return false;
    KtDbBlockTableRecord *space = nullptr;
    if (ktdbOpenObjectAs(xrefManagerDbImp(loaded)->modelSpace(), space, KtDb::kForRead)
        != Tavo::eOk)
        return false;
    KtDbBlockTableRecordIterator *it = nullptr;
    bool hasEntity = false;
    if (space->newIterator(it) == Tavo::eOk && it) {
        // An iterator that is done as soon as it is created means an empty model space, and the
        // answer is then false.
        hasEntity = !it->done();
        delete it;
    }
    (void)space->close();
    return hasEntity;
}

// Puts a text entity at the origin of the block that names the drawing it refers to. The path
// comes from m_pathInfo, not from the record, so getBlockTableRecordInfo has to run for this
// record first. A path of L"a.dwg" gives the text "XRef a.dwg".
Tavo::ErrorStatus KtDbXrefManager::createXrefPathTextToBlock(KtDbBlockTableRecord *record)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!imp)
        return Tavo::eNullObjectPointer;
    (void)KtDbXrefServices::setXrefFullPath(imp, m_pathInfo->m_pathName.kwszPtr(), false);
    (void)record->setOrigin(KtGePoint3d(0, 0, 0));
    KtString text;
    text.format(L"XRef %ls", m_pathInfo->m_pathName.kwszPtr());
    auto *entity =
            new KtDbText(KtGePoint3d(0, 0, 0), text.kwszPtr(), KtDbObjectId::kNull, 0.0, 0.0);
    const Tavo::ErrorStatus es = record->appendKtDbEntity(entity);
    // An entity that was not appended belongs to no database, so it is discarded. Once appended it
    // is owned by the block and is only closed.
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(entity);
        return es;
    }
    (void)entity->close();
    return es;
}

// Detaches the record from the xref drawing's entity list, clears its two resolved flags, then
// purges the dependent symbols in the host. The record must be open for write. setXrefUnresolved
// also uses this as its way out when one of its steps fails.
Tavo::ErrorStatus KtDbXrefManager::processXrefUnresolved(KtDbBlockTableRecord *record)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!imp)
        return Tavo::eNullObjectPointer;
    KtDbStubContainer *previous = imp->subContainer();
    if (previous && !previous->m_id1.isNull()) {
        // The record stops showing the xref drawing. A list it owned goes with the
        // replacement; one it borrowed stays with the model space that lent it.
        const bool borrowed = previous->m_flags == KtDbImpBlockTableRecord::kBorrowedList;
        auto *own = new KtDbStubContainer(KtDbImpBlockTableRecord::kEntityPageCapacity);
        own->m_id1 = record->objectId();
        imp->setSubContainer(own, false);
        // Comparing the pointers shows whether the record accepted the new container. If it did, a
        // borrowed list is marked as owned again and its second id cleared, since the model space
        // goes on using it. If it did not, the new container has no owner and is deleted.
        if (borrowed && imp->subContainer() == own) {
            previous->m_flags = KtDbImpBlockTableRecord::kOwnedList;
            previous->m_id2 = KtDbObjectId();
        } else if (imp->subContainer() != own) {
            delete own;
        }
    }
    // The second flag is cleared only if the first could be, and the purge runs only when both are
    // clear.
    Tavo::ErrorStatus es = imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolved, false);
    if (es == Tavo::eOk)
        es = imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolvedExtra, false);
    if (es != Tavo::eOk)
        return es;
    return purgeDependentSymbols(record->objectId(), record);
}

// Walks six symbol tables of the host and stops at the first error, so the block references are
// erased only after all the tables were handled.
Tavo::ErrorStatus KtDbXrefManager::purgeDependentSymbols(KtDbObjectId recordId,
                                                         KtDbBlockTableRecord *record)
{
    if (!m_host)
        return Tavo::eNoDatabase;
    const KtDbObjectId tables[] = {m_host->blockTableId(),     m_host->layerTableId(),
                                   m_host->textStyleTableId(), m_host->linetypeTableId(),
                                   m_host->regAppTableId(),    m_host->dimStyleTableId()};
    for (const KtDbObjectId &table : tables) {
        const Tavo::ErrorStatus es = purgeDependentSymbol(recordId, table, record);
        if (es != Tavo::eOk)
            return es;
    }
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    return imp ? imp->eraseBlockReferences(true) : Tavo::eNoDatabase;
}

// Goes through one host table and erases or keeps its dependent entries. m_host is dereferenced
// here without a test, so the check in purgeDependentSymbols has to come first.
Tavo::ErrorStatus KtDbXrefManager::purgeDependentSymbol(KtDbObjectId recordId, KtDbObjectId tableId,
                                                        KtDbBlockTableRecord *record)
{
    if (tableId.isNull())
        return Tavo::eInvalidInput;
    KtDbSymbolTable *table = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(tableId, table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (!table)
        return Tavo::eOk;
    // Decided once per table, because it depends on the table and the host's visretain setting and
    // not on the single entry.
    const bool deleteAll = hasDeleteAllDependentSymbols(table);
    std::unique_ptr<KtDbSymbolTableIterator> it;
    es = xrefTableIterator(table, true, it);
    if (es != Tavo::eOk || !it)
        return es != Tavo::eOk ? es : Tavo::eOutOfMemory;
    const bool layers = tableId == m_host->layerTableId();
    for (; !it->done(); it->step(true, true)) {
        KtDbObjectId entryId;
        (void)it->getRecordId(entryId);
        // The record being left unresolved is open already: it is taken as it is.
        const bool given = record && !entryId.isNull()
                           && (entryId == recordId || entryId == record->objectId());
        KtDbSymbolTableRecord *entry = given ? record : nullptr;
        // An entry that cannot be opened for write ends the walk, and its error is what the method
        // returns.
        if (!given && (es = it->getRecord(entry, KtDb::kForWrite, false)) != Tavo::eOk)
            break;
        if (given) {
            // The xref block itself is not purged with its dependents.
        } else if (entry->isDependent()) {
            // With visretain on, a dependent entry in the registered application table is erased
            // because deleteAll is true. A dependent layer takes the second branch and is kept,
            // since the layer table is exempt from deleteAll.
            if (deleteAll) {
                (void)entry->erase(true);
            } else if (layers || entry->database() == m_host) {
                // Kept; the xref block is reset to unresolved once more.
                if (KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
                    imp && record->isWriteEnabled()) {
                    (void)imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolved, false);
                    (void)imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolvedExtra, false);
                }
            } else {
                (void)entry->erase(true);
            }
        }
        // Only entries opened in this loop are closed. The caller's record stays open, because
        // processXrefUnresolved and its callers still hold it.
        if (!given)
            (void)entry->close();
    }
    return es;
}

// True only while the host's visretain is on, and then for tables other than layer, linetype and
// text style. Of the six tables purged, that leaves block, registered application and dimension
// style.
bool KtDbXrefManager::hasDeleteAllDependentSymbols(KtDbSymbolTable *table) const
{
    if (!m_host || !table || !m_host->visretain())
        return false;
    const KtDbObjectId id = table->objectId();
    return id != m_host->layerTableId() && id != m_host->linetypeTableId()
           && id != m_host->textStyleTableId();
}

Tavo::ErrorStatus KtDbXrefManager::setExternalReferenceFlag(KtDbBlockTableRecord *record)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!imp)
        return Tavo::eInvalidInput;
    const Tavo::ErrorStatus es = imp->setRecordFlag(KtDbImpBlockTableRecord::kFromXref, true);
    if (es != Tavo::eOk)
        return es;
    // This mark keeps the block out of the nested queue: prepareNestedXref refuses a block that
    // has it, and getNextNestedXref passes over one that got it while waiting.
    imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, true);
    return Tavo::eOk;
}

// Links the record to a loaded drawing: shared entity list, database registration, path, origin
// and flags. The record must be open for write. On success it is closed here, so the caller must
// not use the pointer again; on an error return it is still open.
Tavo::ErrorStatus KtDbXrefManager::setBlockTableRecordInfo(KtDbDatabase *xrefDb,
                                                           KtDbBlockTableRecord *record)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!xrefDb || !imp || !m_host)
        return Tavo::eInvalidInput;
    KtDbBlockTableRecord *space = nullptr;
    Tavo::ErrorStatus es =
            ktdbOpenObjectAs(xrefManagerDbImp(xrefDb)->modelSpace(), space, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    // The list is lent, not copied, so the block shows the model space's own entities.
    // processXrefUnresolved relies on the borrowed mark to give it back.
    if (KtDbStubContainer *list = xrefBlockImp(space)->subContainer())
        imp->setSubContainer(list, true);
    (void)space->close();
    // A path found earlier wins; the drawing's original full path only fills the gap.
    if (m_pathInfo->m_foundPath.isEmpty())
        m_pathInfo->m_foundPath = xrefManagerDbImp(xrefDb)->originalXrefFullPath();
    // Tells whether the drawing was found exactly where the record says. A saved path L"a.dwg"
    // found as L"D:\\x\\a.dwg" does not match, so kXrefFromSavedPath is not set. An empty found
    // path never counts as a match.
    const bool samePath = !m_pathInfo->m_foundPath.isEmpty()
                          && m_pathInfo->m_foundPath.compare(m_pathInfo->m_pathName) == 0;
    // The host learns of the drawing before the record points to it. If either registration fails,
    // the method returns before the resolved flag is set.
    if ((es = xrefManagerDbImp(m_host)->setXrefDatabase(xrefDb)) != Tavo::eOk)
        return es;
    if ((es = imp->setXrefDatabase(xrefDb)) != Tavo::eOk)
        return es;
    (void)KtDbXrefServices::setXrefFullPath(imp, m_pathInfo->m_pathName.kwszPtr(), fullPath());
    (void)record->setOrigin(xrefDb->insbase());
    (void)imp->setRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions, false);
    (void)imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolved, true);
    if (samePath)
        imp->setBlockFlag(KtDbImpBlockTableRecord::kXrefFromSavedPath, true);
    (void)record->close();
    return Tavo::eOk;
}

// Takes the drawing away from the caller and touches no block reference itself. With a host the
// pointer is passed to the host's setXrefDatabase; without one the drawing is deleted. The
// caller's pointer is null afterwards in both cases.
Tavo::ErrorStatus KtDbXrefManager::removeBlockReferencesFromXrefDb(KtDbDatabase *&xrefDb)
{
    if (!xrefDb)
        return Tavo::eOk;
    if (!m_host) {
        delete xrefDb;
        xrefDb = nullptr;
        return Tavo::eNoDatabase;
    }
    const Tavo::ErrorStatus es = xrefManagerDbImp(m_host)->setXrefDatabase(xrefDb);
    xrefDb = nullptr;
    return es;
}

Tavo::ErrorStatus KtDbXrefManager::restoreSymbols(KtDbDatabase *, KtDbBlockTableRecord *)
{
    return Tavo::eOk;
}

// Adds a new xref block to the host, named from m_pathInfo->m_blockName, and returns it still
// open, so the caller has to close it. Null is returned when the name is empty, there is no host,
// or the table refuses the record.
KtDbBlockTableRecord *KtDbXrefManager::createXrefBlockTableRecord()
{
    if (m_pathInfo->m_blockName.isEmpty() || !m_host)
        return nullptr;
    KtDbBlockTable *table = nullptr;
    if (m_host->getBlockTable(table, KtDb::kForWrite) != Tavo::eOk || !table)
        return nullptr;
    auto *record = new KtDbBlockTableRecord;
    Tavo::ErrorStatus es = record->setName(m_pathInfo->m_blockName.kwszPtr());
    if (es == Tavo::eOk)
        es = table->add(record);
    (void)table->close();
    // A record that was not added belongs to no table, so it must be discarded and not closed.
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(record);
        return nullptr;
    }
    // The object id is taken after the record has been added, because a new record has none before
    // it joins the database.
    m_currentXrefBlock = record->objectId();
    (void)setExternalReferenceFlag(record);
    return record;
}

// Runs the whole link: find or create the block, tie the drawing to it, merge the symbol tables,
// then store the link in the record. After success the record has been closed by
// setBlockTableRecordInfo, though the caller's reference still holds the old pointer.
Tavo::ErrorStatus KtDbXrefManager::resolveXref(KtDbDatabase *&xrefDb, KtDbBlockTableRecord *&record)
{
    // A block created here is handed back through the reference, so after a later error the caller
    // can still reach it and close it.
    if (!record) {
        record = createXrefBlockTableRecord();
        if (!record)
            return Tavo::eNullObjectPointer;
    }
    // m_currentXrefBlock comes from createXrefBlockTableRecord above or, for an existing record,
    // from an earlier getBlockTableRecordInfo. Without that call the drawing would be tied to a
    // stale or null id.
    if (KtDbImpDatabase *imp = xrefManagerDbImp(xrefDb))
        imp->setXrefBlockId(m_currentXrefBlock);
    // The record is held for read only while the tables are merged. It has to be upgraded again
    // before setBlockTableRecordInfo, which writes to it.
    Tavo::ErrorStatus es = record->downgradeOpen();
    if (es != Tavo::eOk)
        return es;
    if ((es = mergeSymbolTablesToHostDb(xrefDb)) != Tavo::eOk)
        return es;
    (void)updateMergeTextStyle();
    if ((es = record->upgradeOpen()) != Tavo::eOk)
        return es;
    return setBlockTableRecordInfo(xrefDb, record);
}

Tavo::ErrorStatus KtDbXrefManager::updateMergeTextStyle()
{
    if (!m_host)
        return Tavo::eOk;
    KtDbTextStyleTable *table = nullptr;
    Tavo::ErrorStatus es = m_host->getTextStyleTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbSymbolTableIterator> it;
    es = xrefTableIterator(table, true, it);
    if (es != Tavo::eOk || !it)
        return es;
    for (; !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *opened = nullptr;
        if ((es = it->getRecord(opened, KtDb::kForRead, false)) != Tavo::eOk)
            break;
        if (auto *style = KtDbTextStyleTableRecord::cast(opened)) {
            KtString name;
            (void)style->getName(name);
            wchar_t *typeface = nullptr;
            bool bold = false;
            bool italic = false;
            int charset = 0;
            int pitchAndFamily = 0;
            (void)style->font(typeface, bold, italic, charset, pitchAndFamily);
            // The typeface is a buffer handed over to the caller, so it is freed on each pass. It
            // starts as null, and freeing null does nothing, which covers a font call that fails.
            // The big font name is a const pointer and is not freed.
            std::free(typeface);
            const wchar_t *bigFont = nullptr;
            (void)style->bigFontFileName(bigFont);
        }
        (void)opened->close();
    }
    return es;
}

// Queues a block for a later getNextNestedXref. False means it was not queued, either because it
// is already processed or because the queue did not take it.
bool KtDbXrefManager::prepareNestedXref(KtDbDatabase *database, KtDbBlockTableRecord *record,
                                        KtDbNestedList &queue)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!imp || (imp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed) != 0)
        return false;
    KtDbNestedXrefEntry entry;
    // The entry keeps the id and not the pointer, so the caller can close the record right after
    // queuing it, as setXrefSymbolUnresolved does.
    entry.blockId = record->objectId();
    entry.database = database;
    return queue.inProperOrderAdd(&entry) == Tavo::eOk;
}

// Takes entries off the queue until one is an xref block that still needs work, and returns it
// open for write. If A is already processed and B is not, A is closed and dropped and B is
// returned.
Tavo::ErrorStatus KtDbXrefManager::getNextNestedXref(KtDbBlockTableRecord *&record,
                                                     KtDbXrefManager *manager,
                                                     KtDbDatabase **database)
{
    record = nullptr;
    // With another manager given, its queue is drained in place of this one's.
    KtDbNestedList &queue = (manager ? manager : this)->nestedQueue();
    for (;;) {
        KtDbNestedXrefEntry entry;
        // An empty queue is not an error: the result is eOk with a null record, so callers must
        // test the record to end their loop.
        if (!queue.top(&entry))
            return Tavo::eOk;
        // This is written before the entry is examined, so it may name the drawing of a skipped
        // entry. It means something only when a record comes back.
        if (database)
            *database = entry.database;
        (void)queue.inProperOrderRemove();
        KtDbBlockTableRecord *opened = nullptr;
        // The entry has already been removed, so a block that fails to open ends this call with an
        // error but is not met again on the next one.
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(entry.blockId, opened, KtDb::kForRead);
        if (es != Tavo::eOk)
            return es;
        KtDbImpBlockTableRecord *imp = xrefBlockImp(opened);
        // Checked again because the block may have been processed between being queued and being
        // taken off.
        if (opened->isFromExternalReference()
            && (imp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed) == 0) {
            record = opened;
            // record is set before the upgrade, so if that fails the caller receives the pointer
            // together with the error.
            return opened->upgradeOpen();
        }
        (void)opened->close();
    }
}

// Finds the dependency entry for the loaded drawing and creates it when there is none. It needs a
// record that is an xref and has its drawing loaded.
Tavo::ErrorStatus KtDbXrefManager::getXrefFileDependencyInfo(KtDbBlockTableRecord *record,
                                                             KtFileDependencyInfo *&info)
{
    info = nullptr;
    if (!record || !record->isFromExternalReference())
        return Tavo::eInvalidInput;
    KtDbDatabase *xrefDb = record->xrefDatabase(false);
    if (!xrefDb)
        return Tavo::eInvalidInput;
    const wchar_t *path = xrefManagerDbImp(xrefDb)->originalXrefFullPath();
    KtDbObjectId id = record->objectId();
    // The entry is kept with the database that the redirected id leads to, which need not be
    // m_host.
    KtDbDatabase *owner = id.convertToRedirectedId().database();
    if (!owner)
        return Tavo::eInvalidInput;
    KtDbFileDependencyManager *dependencies = owner->fileDependencyManager();
    if (!dependencies)
        return Tavo::eKeyNotFound;
    Tavo::ErrorStatus es =
            dependencies->getEntry(kXrefManagerFeature, path, info, cachedDependency());
    if (es != Tavo::eKeyNotFound)
        return es;
    const int index = dependencies->createEntry(kXrefManagerFeature, path, false, false);
    // Index 0 means that no entry was made.
    if (index == 0)
        return Tavo::eNotImplementedYet;
    if (dependencies->getEntry(index, info, false) == Tavo::eKeyNotFound)
        info = nullptr;
    // eKeyNotFound is returned even when the entry has just been created, and info then points to
    // it. Callers tell a new entry from a failed one by testing info for null.
    return Tavo::eKeyNotFound;
}

// ---- Reset operations ---------------------------------------------------------------------

Tavo::ErrorStatus KtDbXrefManager::setXrefSymbolUnresolved(KtDbBlockTableRecord *,
                                                           KtDbObjectId tableId)
{
    // Despite its name this sets the resolved flag on dependent entries. Erased entries are
    // visited too, because the loop brings them back.
    std::unique_ptr<KtDbSymbolTableIterator> it;
    Tavo::ErrorStatus es = xrefTableIterator(tableId, false, it);
    if (es != Tavo::eOk || !it)
        return es;
    for (; !it->done(); it->step(true, false)) {
        KtDbSymbolTableRecord *entry = nullptr;
        if ((es = it->getRecord(entry, KtDb::kForRead, true)) != Tavo::eOk)
            break;
        // Nested xref blocks are not flagged here but queued for their own turn; erased ones are
        // passed over.
        auto *block = KtDbBlockTableRecord::cast(entry);
        if (block && block->isFromExternalReference()) {
            if (!block->isErased())
                (void)prepareNestedXref(block->database(), block, *m_nestedQueue);
        } else if (entry->isDependent()) {
            if ((es = entry->upgradeOpen()) == Tavo::eOk) {
                // Passing false undoes the erase. This comes before the flag is set, and a failure
                // here skips the flag.
                if (entry->isErased())
                    es = entry->erase(false);
                if (es == Tavo::eOk) {
                    // The bit is added to the existing flags, so the entry's other flags are kept.
                    auto *imp = static_cast<KtDbSymbolTableRecordImp *>(
                            KtDbSystemInternals::getImpObject(entry));
                    (void)imp->setFlags(static_cast<std::uint16_t>(
                            imp->flags() | KtDbSymbolTableRecordImp::kResolved));
                }
            }
        }
        (void)entry->close();
        // Tested after the close, so a failed entry is not left open when the walk stops.
        if (es != Tavo::eOk)
            break;
    }
    return es;
}

// Works on the xref drawing's own tables, restores their dependent entries, lends the model space
// list to the record and ends by marking it resolved. The steps that can fail before that fall
// back to processXrefUnresolved, whose result is ignored so that the first error reaches the
// caller.
Tavo::ErrorStatus KtDbXrefManager::setXrefUnresolved(KtDbDatabase *xrefDb,
                                                     KtDbBlockTableRecord *record)
{
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    if (!imp || !xrefDb)
        return Tavo::eInvalidInput;
    (void)imp->eraseBlockReferences(false);
    if (m_host && !m_host->visretain()) {
        const Tavo::ErrorStatus es = restoreSymbols(xrefDb, record);
        if (es != Tavo::eOk) {
            (void)processXrefUnresolved(record);
            return es;
        }
    }
    // These are the tables of the xref drawing, while purgeDependentSymbols walks those of the
    // host. Nested xrefs found in its block table end up in m_nestedQueue.
    const KtDbObjectId tables[] = {xrefDb->blockTableId(),    xrefDb->layerTableId(),
                                   xrefDb->linetypeTableId(), xrefDb->textStyleTableId(),
                                   xrefDb->regAppTableId(),   xrefDb->dimStyleTableId()};
    for (const KtDbObjectId &table : tables) {
        const Tavo::ErrorStatus es = setXrefSymbolUnresolved(record, table);
        if (es != Tavo::eOk) {
            (void)processXrefUnresolved(record);
            return es;
        }
    }
    KtDbBlockTableRecord *space = nullptr;
    Tavo::ErrorStatus es =
            ktdbOpenObjectAs(xrefManagerDbImp(xrefDb)->modelSpace(), space, KtDb::kForRead);
    if (es != Tavo::eOk) {
        (void)processXrefUnresolved(record);
        return es;
    }
    // The list is borrowed in the same way as in setBlockTableRecordInfo, so a later
    // processXrefUnresolved returns it to this model space.
    if (KtDbStubContainer *list = xrefBlockImp(space)->subContainer())
        imp->setSubContainer(list, true);
    (void)space->close();
    // Set last, so the record counts as resolved only once its symbols and entity list are in
    // place.
    return imp->setRecordFlag(KtDbSymbolTableRecordImp::kResolved, true);
}
