// Attaching a drawing file as an xref of a host, the xref operations that are not available,
// and the registration of the xref managers' runtime classes.

#include "KtDbXrefAttach.h"

#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbNestedList.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrefAttachManager.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefRecordUtil.h"
#include "KtDbXrefResolveManager.h"
#include "KtDbXrefServices.h"
#include "KtRxClass.h"

// Attaches a drawing to a host by opening its file, merging it and then working through the nested
// xrefs that each merge queues. ktdbAttachXref drives it: processXref loops until no nested record
// is left, and postProcessXrefChanges then checks the xref graph for cycles and finishes its
// nodes. The attach manager adds little of its own, since opening, resolving and fetching the next
// nested xref go to the base manager. On every way out the host may be marked as a root of xrefs,
// because that mark decides whether it deletes the databases it was given.
KTRX_DEFINE_CLASS(KtDbXrefAttachManager, KtDbXrefManager, L"KtDbXrefAttachManager",
                  L"KtDbXrefManager", 0, 0, 0, nullptr, nullptr, nullptr)

// ---- The attach manager ---------------------------------------------------------------------

KtDbXrefAttachManager::KtDbXrefAttachManager(KtDbDatabase *host, const wchar_t *pathName,
                                             const wchar_t *blockName, bool fullPath)
    : KtDbXrefManager(host),
      m_blockName(blockName ? blockName : L""),
      m_pathName(pathName ? pathName : L"")
{
    m_fullPath = fullPath ? 1 : 0;
}

KtDbXrefAttachManager::~KtDbXrefAttachManager() = default;

// If A is attached and A itself refers to B, pass 1 opens A as a new xref, its merge queues B, and
// getNextNestedXref returns B's record. Pass 2 opens B through that record. When the queue gives
// no further record, the loop ends. The result is written only on success, so after an error the
// caller's id is unchanged.
Tavo::ErrorStatus KtDbXrefAttachManager::processXref(KtDbObjectId blockId, KtDbObjectId &result)
{
    KtDbObjectId found = blockId;
    KtDbBlockTableRecord *record = nullptr;
    KtDbXrefManager *manager = this;
    KtDbDatabase *containing = nullptr;
    KtDbDatabase *xrefDb = nullptr;
    // The first pass opens the file as a new xref; each later one a nested xref that the merge
    // of an earlier drawing queued, as the record it was queued with.
    for (int i = 1;; ++i) {
        const KtDbImpDatabase *containingImp =
                containing ? KtDbSystemInternals::getImpDatabase(containing) : nullptr;
        // Rebuilt on each pass because the containing drawing changes: the path of a nested xref
        // is seen from the drawing that refers to it. On the first pass there is no containing
        // drawing and the last argument is null.
        KtDbXrefPathInfo info(m_blockName.kwszPtr(), m_pathName.kwszPtr(),
                              containingImp ? containingImp->originalXrefFullPath() : nullptr);
        // The flag is false only for the first pass, where no block record exists yet. From the
        // second pass on, the record fetched from the queue is passed in.
        const FileStaus status = openXrefFile(i > 1, &info, xrefDb, record);
        Tavo::ErrorStatus es = postOpenXrefFile(xrefDb, record, manager, i, status, found);
        // The record is closed and cleared on success and on failure alike, so the same variable
        // can receive the next nested record, and null after the fetch reliably means that nothing
        // is left.
        xrefCloseIfOpen(record);
        record = nullptr;
        if (es == Tavo::eOk)
            es = getNextNestedXref(record, manager, &containing);
        // Reached by a failed open or merge and by a failed fetch. In the second case a record may
        // have been handed out already, so it is closed before the error is returned.
        if (es != Tavo::eOk) {
            xrefCloseIfOpen(record);
            (void)removeBlockReferencesFromXrefDb(xrefDb);
            return es;
        }
        if (!record)
            break;
        // Cleared so that the next pass starts without a database and a failure there cannot act
        // on the drawing merged before it.
        xrefDb = nullptr;
    }
    result = found;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefAttachManager::postOpenXrefFile(KtDbDatabase *&xrefDb,
                                                          KtDbBlockTableRecord *&record,
                                                          KtDbXrefManager *manager, int iteration,
                                                          FileStaus status, KtDbObjectId &result)
{
    // The shared helper judges the file status and receives the loading step as a callable. The
    // lambda holds references to this method's parameters, so it can be run only during this call.
    return xrefAfterOpenFile(*this, status, record, iteration, result, [&] {
        return processXrefFileLoaded(xrefDb, record, manager, iteration, result);
    });
}

Tavo::ErrorStatus KtDbXrefAttachManager::processXrefFileLoaded(KtDbDatabase *&xrefDb,
                                                               KtDbBlockTableRecord *&record,
                                                               KtDbXrefManager *manager,
                                                               int iteration, KtDbObjectId &result)
{
    return xrefResolveReadFile(*this, xrefDb, record, manager, iteration, result);
}

// Returns true when the record was put in the queue that processXref works through, and false when
// there is nothing to do for it.
bool KtDbXrefAttachManager::prepareNestedXref(KtDbDatabase *database, KtDbBlockTableRecord *record,
                                              KtDbNestedList &queue)
{
    if (!record)
        return false;
    KtDbImpBlockTableRecord *imp = xrefBlockImp(record);
    // Both conditions are needed to skip a record. One that is marked as processed but has no
    // block reference is queued again.
    if ((imp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed) != 0
        && imp->hasBlockReference())
        return false;
    KtDbNestedXrefEntry entry;
    entry.blockId = record->objectId();
    entry.database = database;
    (void)queue.inProperOrderAdd(&entry);
    // The processed mark is cleared because the record now waits for its turn. The change needs
    // write access: a record open for read is upgraded for it and then downgraded, so the caller
    // gets it back in the mode it was in. If the upgrade fails, the mark stays and the record is
    // queued all the same.
    if (record->isWriteEnabled()) {
        xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, false);
    } else if (record->upgradeOpen() == Tavo::eOk) {
        xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, false);
        (void)record->downgradeOpen();
    }
    return true;
}

// This method and the two after it pass their arguments unchanged to the base manager, so
// attaching adds no rule of its own to these steps.
KtDbXrefManager::FileStaus KtDbXrefAttachManager::openXrefFile(bool existing,
                                                               KtDbXrefPathInfo *pathInfo,
                                                               KtDbDatabase *&xrefDb,
                                                               KtDbBlockTableRecord *&record)
{
    return KtDbXrefManager::openXrefFile(existing, pathInfo, xrefDb, record);
}

Tavo::ErrorStatus KtDbXrefAttachManager::resolveXref(KtDbDatabase *&xrefDb,
                                                     KtDbBlockTableRecord *&record)
{
    return KtDbXrefManager::resolveXref(xrefDb, record);
}

Tavo::ErrorStatus KtDbXrefAttachManager::getNextNestedXref(KtDbBlockTableRecord *&record,
                                                           KtDbXrefManager *manager,
                                                           KtDbDatabase **database)
{
    return KtDbXrefManager::getNextNestedXref(record, manager, database);
}

Tavo::ErrorStatus KtDbXrefAttachManager::postProcessXrefChanges(KtDbObjectId blockId)
{
    KtDbXrefGraph graph;
    // The check comes first because it receives the graph that the loop below walks. If it fails,
    // no node is processed.
    Tavo::ErrorStatus es = checkHostFileCycles(blockId, false, graph);
    if (es != Tavo::eOk)
        return es;
    // The count starts at 1, so node 0 is left out: a graph of 3 nodes has nodes 1 and 2
    // processed. The first failure ends the loop, and nodes already processed stay as they are.
    for (int i = 1; i < graph.numNodes(); ++i) {
        es = postProcessXrefNodeChanges(graph.xrefNode(i));
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

// ---- The exported operations ----------------------------------------------------------------

Tavo::ErrorStatus ktdbAttachXref(KtDbDatabase *host, const wchar_t *pathName,
                                 const wchar_t *blockName, KtDbObjectId &blockId)
{
    // The block name may be null, as the manager's constructor turns it into an empty string. Host
    // and path are required, and without them blockId is left untouched.
    if (!host || !pathName)
        return Tavo::eInvalidInput;
    // The id names the block this call makes, never one the caller had in the variable.
    blockId = KtDbObjectId();
    KtDbXrefAttachManager manager(host, pathName, blockName, true);
    // The id goes in by value and comes back by reference, so using one variable for both is fine.
    // It is still null after an error.
    Tavo::ErrorStatus es = manager.processXref(blockId, blockId);
    if (es != Tavo::eOk) {
        // The attempt may already have handed xref databases to the host, so the host is marked
        // before the error is returned.
        KtDbXrefServices::keepXrefDatabasesWithHost(host);
        return es;
    }
    // Nothing was attached (a file not found or not usable): the host stays as it was.
    if (blockId.isNull()) {
        // This path returns eOk with a null id, so a caller has to look at blockId, and not only
        // at the status, to know whether a block was made.
        KtDbXrefServices::keepXrefDatabasesWithHost(host);
        return Tavo::eOk;
    }
    es = manager.postProcessXrefChanges(blockId);
    // The block exists by now, so on this error blockId still names it, unlike after a failure of
    // processXref.
    if (es != Tavo::eOk) {
        KtDbXrefServices::keepXrefDatabasesWithHost(host);
        return es;
    }
    // After a successful attach the mark is set without looking for an xref database, which the
    // error paths do through keepXrefDatabasesWithHost.
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(host))
        imp->setIsRootXref(true);
    return Tavo::eOk;
}

void KtDbXrefServices::keepXrefDatabasesWithHost(KtDbDatabase *host)
{
    // A host deletes the xref databases handed to it only as a root of xrefs.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(host);
    // A host that was given no xref database keeps its present mark, so a failed attach does not
    // turn an ordinary drawing into a root of xrefs.
    if (imp && imp->xrefDatabase())
        imp->setIsRootXref(true);
}

Tavo::ErrorStatus ktdbOverlayXref(KtDbDatabase *, const wchar_t *, const wchar_t *, KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbDetachXref(KtDbDatabase *, const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbUnloadXrefs(KtDbDatabase *, const KtArray<KtDbObjectId> &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbReloadXrefs(KtDbDatabase *, const KtArray<KtDbObjectId> &, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbBindXrefs(KtDbDatabase *, const KtArray<KtDbObjectId> &, bool, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus ktdbXBindXrefs(KtDbDatabase *, KtArray<KtDbObjectId> &, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

// ---- Runtime classes ------------------------------------------------------------------------

void initXrefManagerApp()
{
    // The base first: the two managers name it as their parent. A name registered already is
    // kept when it is the same description and is fatal otherwise.
    (void)KtDbXrefManager::rxInit();
    (void)KtDbXrefResolveManager::rxInit();
    (void)KtDbXrefAttachManager::rxInit();
    // Run once all three classes are registered. The hierarchy links classes to their parents by
    // name, so the base has to be known by then.
    ktrxBuildClassHierarchy();
}

void uninitXrefManagerApp()
{
    // Removal goes in the reverse order of registration: the two derived managers first and their
    // common parent last, so that no registered class is left naming a parent that is gone.
    deleteKtRxClass(ktrxFindClass(L"KtDbXrefAttachManager"));
    deleteKtRxClass(ktrxFindClass(L"KtDbXrefResolveManager"));
    deleteKtRxClass(ktrxFindClass(L"KtDbXrefManager"));
}
