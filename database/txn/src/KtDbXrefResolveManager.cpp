// Resolving the xrefs of a loaded drawing: loading every xref block and the xrefs nested in
// them, post-processing the xref graph, and purging what is left unreferenced or unresolved.

#include "KtDbXrefResolveManager.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFileDependencyManager.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrefGraph.h"
#include "KtDbXrefRecordUtil.h"
#include "KtDbXrefServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <memory>
#include <unordered_set>
#include <vector>

// Resolves the xrefs of a host drawing: it loads them, merges their symbols and then purges what
// is left over. checkIsDependent decides whether there is work and may fill m_xrefBlocks;
// doProcessCurXrefs fills the list if it is still empty and sends its blocks through processXref,
// which also works off nested xrefs. postProcessXrefChanges then builds a graph of the xrefs and
// purges blocks first, symbols second. The stages talk through the kXrefProcessed bit of the block
// records: loading sets it, the block loop skips records that have it, and the purge takes a
// record without it as not reached.
KTRX_DEFINE_CLASS(KtDbXrefResolveManager, KtDbXrefManager, L"KtDbXrefResolveManager",
                  L"KtDbXrefManager", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

KtDbSymbolTableRecordImp *xresolveSymbolImpOf(KtDbSymbolTableRecord *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

bool xresolveHasState(KtDbBlockTableRecord *record, std::uint16_t bit)
{
    // The implementation is dereferenced unchecked, so record must not be null; read access is
    // enough for this test.
    return (xrefBlockImp(record)->blockFlags() & bit) != 0;
}

// Clears the resolved flag and the bit that goes with it on a record open for write.
void xresolveClearResolved(KtDbSymbolTableRecord *record)
{
    KtDbSymbolTableRecordImp *imp = xresolveSymbolImpOf(record);
    // A record that is not writable keeps its flags, and the caller is not told.
    if (imp->assertWriteEnabled(false, true) != Tavo::eOk)
        return;
    (void)imp->setFlags(static_cast<std::uint16_t>(
            imp->flags()
            & ~(KtDbSymbolTableRecordImp::kResolved | KtDbSymbolTableRecordImp::kResolvedExtra)));
}

TavoInternalServices *xresolveInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

// Whether the host application calls path remote.
bool xresolveIsRemote(const wchar_t *path)
{
    // Null and empty paths count as local, and so does everything while no host services are set.
    if (!s_pServices || !path || !*path)
        return false;
    // Only needed as an argument of isRemoteFile; its contents are not used, just the yes or no
    // answer. isRemoteFile is asked only when isURL says no.
    wchar_t url[1024] = {};
    return s_pServices->isURL(path) || s_pServices->isRemoteFile(path, url);
}

} // namespace

// ---- Free functions -------------------------------------------------------------------------

bool checkLayerIsDependent(KtDbDatabase *db)
{
    if (!db)
        return false;
    KtDbLayerTable *table = nullptr;
    if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    std::unique_ptr<KtDbSymbolTableIterator> it;
    // xrefTableIterator closes the table whatever it answers, so no exit below may close it again.
    const Tavo::ErrorStatus es = xrefTableIterator(table, true, it);
    if (es != Tavo::eOk || !it)
        return false;
    for (; !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        // Opened for write because the flags of a dependent layer may be cleared below; a layer
        // that cannot be opened is passed over.
        if (it->getRecord(record, KtDb::kForWrite) != Tavo::eOk)
            continue;
        if (!record->isDependent()) {
            (void)record->close();
            continue;
        }
        auto *layer = KtDbLayerTableRecord::cast(record);
        // The flags are dropped only on a dependent layer that has a linetype; without one the
        // layer still counts as dependent but stays as it is.
        if (layer && !layer->linetypeObjectId().isNull())
            xresolveClearResolved(record);
        (void)record->close();
        // The first dependent layer settles the answer, so later layers are neither opened nor
        // changed.
        return true;
    }
    return false;
}

// Appends the ids of the unerased xref blocks of db to ids. The array is not emptied first, so a
// caller that reuses one has to clear it or it gets duplicates.
Tavo::ErrorStatus getExternalReferenceBTR(KtDbDatabase *db, KtArray<KtDbObjectId> &ids)
{
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbSymbolTableIterator> it;
    es = xrefTableIterator(table, true, it);
    // No iterator is treated as no xrefs: the answer is eOk and ids is unchanged. Only a missing
    // database or block table is reported as an error.
    if (es != Tavo::eOk || !it)
        return Tavo::eOk;
    for (; !it->done(); it->step(true, true)) {
        KtDbObjectId id;
        if (it->getRecordId(id) != Tavo::eOk)
            continue;
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (record->isFromExternalReference())
            ids.append(id);
        (void)record->close();
    }
    return Tavo::eOk;
}

// ---- Construction ---------------------------------------------------------------------------

KtDbXrefResolveManager::KtDbXrefResolveManager(KtDbDatabase *host)
    : KtDbXrefResolveManager(host, true, false)
{}

// secondFlag switches off the layer scan in checkIsDependent. Both flags also take part in the
// load control test of doProcessCurXrefs, which the pair true, false set by the shorter
// constructor passes whatever the control value is.
KtDbXrefResolveManager::KtDbXrefResolveManager(KtDbDatabase *host, bool firstFlag, bool secondFlag)
    : KtDbXrefManager(host), m_firstFlag(firstFlag), m_secondFlag(secondFlag)
{
    m_cachedDependency = 1;
}

KtDbXrefResolveManager::~KtDbXrefResolveManager()
{
    m_xrefBlocks.setPhysicalLength(0);
}

// ---- The run --------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbXrefResolveManager::initialize()
{
    if (checkIsDependent()) {
        // The reactor is looked up only when there is work, and a host without one is no error.
        if (KtDbGoodbyeBlockReactor *reactor = getGoodbyeBlockReactor(m_host, false))
            reactor->initialize(m_host);
    }
    return Tavo::eOk;
}

bool KtDbXrefResolveManager::checkIsDependent()
{
    m_hasWork = false;
    // The cheaper sign of work comes first: one dependent layer is enough, and then the block
    // table is not scanned here. m_xrefBlocks stays empty in that case, and doProcessCurXrefs
    // fills it later.
    if (!m_secondFlag)
        m_hasWork = checkLayerIsDependent(m_host);
    // Emptied on both paths, because getExternalReferenceBTR appends; a second call would
    // otherwise list each block twice.
    m_xrefBlocks.setLogicalLength(0);
    if (m_hasWork)
        return true;
    m_hasWork =
            getExternalReferenceBTR(m_host, m_xrefBlocks) == Tavo::eOk && !m_xrefBlocks.isEmpty();
    return m_hasWork;
}

Tavo::ErrorStatus KtDbXrefResolveManager::doProcessCurXrefs()
{
    // Leaves before any record is touched. With a load control of 2, flags true, false go on,
    // while true, true and false, false both end here.
    if (KtDbXrefServices::xrefLoadControl() == 2 && (m_secondFlag || !m_firstFlag))
        return Tavo::eNotImplementedYet;
    // Still empty when checkIsDependent stopped at a dependent layer, or when it was not called at
    // all.
    if (m_xrefBlocks.isEmpty())
        (void)getExternalReferenceBTR(m_host, m_xrefBlocks);
    (void)processXrefBlkTblRec();
    // Runs even if single xrefs failed to load, since the purge also has to deal with those. The
    // null id means that no particular block is singled out.
    return postProcessXrefChanges(KtDbObjectId());
}

Tavo::ErrorStatus KtDbXrefResolveManager::processXrefBlkTblRec()
{
    for (int i = 0; i < m_xrefBlocks.length(); ++i) {
        const KtDbObjectId id = m_xrefBlocks[i];
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        // The record is opened for read just to look at the bit and must be closed again before
        // processXref, which opens the same id for write.
        const bool handled = xresolveHasState(record, KtDbImpBlockTableRecord::kXrefProcessed);
        (void)record->close();
        // Loaded already as a nested xref of an earlier block.
        if (handled)
            continue;
        // Neither the result nor the status is used: an xref that fails must not keep the
        // following ones from loading.
        KtDbObjectId result;
        (void)processXref(id, result);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefResolveManager::postDoProcessCurXrefs()
{
    // Answers eOk even when the host has no implementation object to mark.
    if (KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(m_host))
        imp->setIsRootXref(true);
    return Tavo::eOk;
}

// ---- One xref and its nested xrefs ----------------------------------------------------------

Tavo::ErrorStatus KtDbXrefResolveManager::processXref(KtDbObjectId blockId, KtDbObjectId &result)
{
    KtDbBlockTableRecord *record = nullptr;
    Tavo::ErrorStatus es = ktdbOpenObjectAs(blockId, record, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // Preset to the block asked for. The helpers that take it as their result fill in only a null
    // id, so it keeps this value, and the caller's result is written only when the whole run
    // succeeds.
    KtDbObjectId found = blockId;
    bool loaded = false;
    KtDbXrefManager *manager = this;
    KtDbDatabase *containing = nullptr;
    KtDbDatabase *xrefDb = nullptr;
    // One pass per drawing: the first is the xref of blockId, each later one a nested xref that
    // the merge of an earlier drawing queued. Nesting deepens the queue, never the call stack.
    for (int i = 1;; ++i) {
        // Null on the first pass, where no containing drawing is known yet; getNextNestedXref sets
        // containing for the passes after it. Example: block A whose merge queues B takes pass 1
        // for A and pass 2 for B, and then a null record ends the loop.
        const KtDbImpDatabase *containingImp =
                containing ? KtDbSystemInternals::getImpDatabase(containing) : nullptr;
        KtDbXrefPathInfo info(L"", L"",
                              containingImp ? containingImp->originalXrefFullPath() : nullptr);
        // Forgets the block of the previous pass. openXrefFile and xrefAfterOpenFile both test the
        // current block for null and would otherwise act on the wrong one.
        setCurrentXrefBlock(KtDbObjectId());
        const FileStaus status = openXrefFile(i > 2, &info, xrefDb, record);
        es = postOpenXrefFile(xrefDb, record, manager, i, status, loaded, found);
        // The record may be closed by now, since linking closes it, or still open after a missing
        // or unloaded file; hence the test instead of a plain close. It has to be let go before
        // the next record is fetched into the same variable.
        xrefCloseIfOpen(record);
        record = nullptr;
        if (es == Tavo::eOk)
            es = getNextNestedXref(record, manager, &containing);
        // Covers a failed pass as well as a failed fetch of the next xref. The drawing of this
        // pass is handed to the host before the error goes out; a null xrefDb is accepted there.
        if (es != Tavo::eOk) {
            xrefCloseIfOpen(record);
            (void)removeBlockReferencesFromXrefDb(xrefDb);
            return es;
        }
        // eOk with a null record means that the queue is empty.
        if (!record)
            break;
        // The drawing of the finished pass is dealt with. Keeping the pointer would let a failure
        // in the next pass hand the same drawing over again.
        xrefDb = nullptr;
    }
    result = found;
    return Tavo::eOk;
}

KtDbXrefManager::FileStaus KtDbXrefResolveManager::openXrefFile(bool existing,
                                                                KtDbXrefPathInfo *pathInfo,
                                                                KtDbDatabase *&xrefDb,
                                                                KtDbBlockTableRecord *&record)
{
    // Without path info the base class does the whole job; existing matters only on this way.
    if (!pathInfo)
        return KtDbXrefManager::openXrefFile(existing, pathInfo, xrefDb, record);
    xrefDb = nullptr;
    const KtString hostName = getHostDwgName();
    if (getBlockTableRecordInfo(record) != Tavo::eOk)
        return kXrefUnusable;
    // Only remembered here and acted on after the block tests, so an unreferenced or unloaded xref
    // with a remote path is still reported as unreferenced or unloaded.
    const bool remote = updateXrefHostPathName() != Tavo::eOk;
    if (!m_currentXrefBlock.isNull() && record) {
        // Returns before kXrefProcessed is set. The missing bit is what later makes
        // purgeUnreferencedXrefsFromBlkTblRec examine the block.
        if (!xrefBlockImp(record)->hasBlockReference())
            return kXrefNoReference;
        // Set before the unloaded test and before the search, so an unloaded or missing xref also
        // counts as reached and is not purged as unreferenced.
        xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, true);
        if (record->isUnloaded())
            return kXrefUnloaded;
    }
    // A path that the host calls remote is never fetched: the xref stays unresolved as if its
    // file were missing.
    if (remote)
        return kXrefNotFound;
    KtString foundPath;
    const FileStaus status =
            findXrefFile(record, pathInfo, KtString(), hostName, xrefDb, foundPath, false);
    // Both answers end the search without a read: a reused drawing is not read a second time, and
    // a missing one has nothing to read.
    if (status == kXrefReused || status == kXrefNotFound)
        return status;
    // The search may answer a remote place as well: that is not read either.
    if (xresolveIsRemote(foundPath.kwszPtr()))
        return kXrefNotFound;
    return readXrefFile(foundPath.kwszPtr(), xrefDb);
}

KtString KtDbXrefResolveManager::getHostDwgName() const
{
    KtString name;
    // For the working database the path is asked of the internal services; any other host answers
    // with its own file name. An empty string means that no name could be found.
    if (s_pServices && m_host && s_pServices->workingDatabase() == m_host) {
        TavoInternalServices *internal = xresolveInternalServices();
        if (!internal)
            return name;
        wchar_t *path = nullptr;
        if (internal->getDrawingPath(path) == Tavo::eOk && path)
            name = path;
        // The services hand over a buffer that must be released here. name has taken its copy by
        // now, so the order of the two steps matters.
        void *buffer = path;
        ktutDelBuffer(buffer);
        return name;
    }
    const wchar_t *file = nullptr;
    if (m_host && m_host->getFilename(file) == Tavo::eOk && file)
        name = file;
    return name;
}

Tavo::ErrorStatus KtDbXrefResolveManager::updateXrefHostPathName() const
{
    // The path comes from a drawing: nothing is fetched for it, so a remote one stays as it is
    // and is reported for the caller to leave the xref unresolved.
    if (m_pathInfo && xresolveIsRemote(m_pathInfo->m_pathName.kwszPtr()))
        return Tavo::eInetValidURL;
    // Also the answer when there is no path info or the path is empty. Nothing is changed in
    // either case; the status only tells local from remote.
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefResolveManager::postOpenXrefFile(KtDbDatabase *&xrefDb,
                                                           KtDbBlockTableRecord *&record,
                                                           KtDbXrefManager *manager, int iteration,
                                                           FileStaus status, bool &loaded,
                                                           KtDbObjectId &result)
{
    // The lambda is called only for kXrefFileRead and runs before this call returns, so capturing
    // the parameters by reference is sound.
    return xrefAfterOpenFile(*this, status, record, iteration, result, [&] {
        return processXrefFileLoaded(xrefDb, record, manager, iteration, loaded, result);
    });
}

Tavo::ErrorStatus KtDbXrefResolveManager::processXrefFileLoaded(KtDbDatabase *&xrefDb,
                                                                KtDbBlockTableRecord *&record,
                                                                KtDbXrefManager *manager,
                                                                int iteration, bool &loaded,
                                                                KtDbObjectId &result)
{
    // Set before resolving, so it says that a file was read, not that its xref was resolved.
    loaded = true;
    return xrefResolveReadFile(*this, xrefDb, record, manager, iteration, result);
}

Tavo::ErrorStatus KtDbXrefResolveManager::resolveXref(KtDbDatabase *&xrefDb,
                                                      KtDbBlockTableRecord *&record)
{
    // A caller without a block gets a new one, handed back through the reference parameter.
    if (!record) {
        record = createXrefBlockTableRecord();
        if (!record)
            return Tavo::eNullObjectPointer;
    }
    // Done before the merge, so that the xref drawing already knows its block in the host while
    // its tables are merged.
    if (KtDbImpDatabase *xrefImp = KtDbSystemInternals::getImpDatabase(xrefDb))
        xrefImp->setXrefBlockId(m_currentXrefBlock);
    // An object open for write cannot be opened a second time, even for read. Lowering the block
    // to read keeps it accessible to other code during the merge.
    Tavo::ErrorStatus es = record->downgradeOpen();
    if (es != Tavo::eOk)
        return es;
    // A table that could not be merged leaves its records to the xref drawing; the block is
    // linked all the same.
    (void)mergeSymbolTablesToHostDb(xrefDb);
    (void)updateMergeTextStyle();
    // Linking writes to the block again. If the upgrade fails the block stays unlinked, and
    // xrefResolveReadFile makes it unresolved and passes the drawing to the host.
    es = record->upgradeOpen();
    if (es != Tavo::eOk)
        return es;
    return setBlockTableRecordInfo(xrefDb, record);
}

Tavo::ErrorStatus KtDbXrefResolveManager::setExternalReferenceFlag(KtDbBlockTableRecord *record)
{
    if (!record)
        return Tavo::eInvalidInput;
    (void)record->setIsFromExternalReference(true);
    // A mark for this run only, which the purge clears again. kXrefProcessed, set next, keeps the
    // block loop from loading the record a second time.
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefExternalFlagged, true);
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefResolveManager::setBlockTableRecordInfo(KtDbDatabase *xrefDb,
                                                                  KtDbBlockTableRecord *record)
{
    if (!xrefDb || !record)
        return Tavo::eNullPtr;
    // Taken while the record is still open, because the id is the only way back to it after the
    // base call.
    const KtDbObjectId id = record->objectId();
    // The base links the record and closes it; the dependency entry is then read on the
    // record opened again.
    Tavo::ErrorStatus es = KtDbXrefManager::setBlockTableRecordInfo(xrefDb, record);
    if (es != Tavo::eOk)
        return es;
    KtDbBlockTableRecord *linked = nullptr;
    // The link is already made, so failing to reopen the record costs only the dependency mark and
    // is not reported as an error.
    if (ktdbOpenObjectAs(id, linked, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eOk;
    if (linked->isFromExternalReference() && hasXrefChanged(linked))
        xrefSetBlockState(linked, KtDbImpBlockTableRecord::kXrefDependencyChanged, true);
    (void)linked->close();
    return Tavo::eOk;
}

bool KtDbXrefResolveManager::hasXrefChanged(KtDbBlockTableRecord *record)
{
    if (!record || !record->isFromExternalReference())
        return false;
    KtFileDependencyInfo *info = nullptr;
    const Tavo::ErrorStatus es = getXrefFileDependencyInfo(record, info);
    // When in doubt the xref counts as changed: a host without dependency support gives true, and
    // so does eOk with no entry. Any other error gives false.
    if (es == Tavo::eNotImplementedYet)
        return true;
    return es == Tavo::eOk && (!info || info->isModified);
}

Tavo::ErrorStatus KtDbXrefResolveManager::removeBlockReferencesFromXrefDb(KtDbDatabase *&xrefDb)
{
    if (!xrefDb)
        return Tavo::eOk;
    KtDbImpDatabase *hostImp = KtDbSystemInternals::getImpDatabase(m_host);
    // Cleaning up after an xref is not to be undone by the user. The switch belongs to the host,
    // so every return below has to turn recording on again.
    if (m_host)
        m_host->disableUndoRecording(true);
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = xrefDb->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk) {
        if (m_host)
            m_host->disableUndoRecording(false);
        return es;
    }
    std::unique_ptr<KtDbSymbolTableIterator> it;
    (void)xrefTableIterator(table, true, it);
    // A missing iterator only skips the clean-up; the drawing still goes to the host below.
    for (; it && !it->done(); it->step(true, true)) {
        KtDbObjectId id;
        if (it->getRecordId(id) != Tavo::eOk)
            continue;
        const KtDbStub *stub = id;
        // Records that were not redirected belong to the xref drawing alone and hold nothing of
        // the host's.
        if (!stub || !stub->isSet(KtDbStub::kRedirected))
            continue;
        // The redirected record opens as the host's record it was mapped to.
        KtDbBlockTableRecord *record = nullptr;
        if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (record->isFromExternalReference() && record->upgradeOpen() == Tavo::eOk) {
            xrefBlockImp(record)->removeBlockReferences(xrefDb);
            (void)record->downgradeOpen();
        }
        (void)record->close();
    }
    if (m_host)
        m_host->disableUndoRecording(false);
    es = hostImp ? hostImp->setXrefDatabase(xrefDb) : Tavo::eNoDatabase;
    // Cleared even if the host refused the drawing, so that the caller cannot use or hand over the
    // pointer again.
    xrefDb = nullptr;
    return es;
}

// ---- After all xrefs ------------------------------------------------------------------------

Tavo::ErrorStatus KtDbXrefResolveManager::postProcessXrefChanges(KtDbObjectId blockId)
{
    KtDbXrefGraph graph;
    Tavo::ErrorStatus es = checkHostFileCycles(blockId, false, graph);
    if (es != Tavo::eOk)
        return es;
    // Node 0 is the host drawing itself, so a graph of 3 nodes has only nodes 1 and 2 processed.
    for (int i = 1; i < graph.numNodes(); ++i) {
        es = postProcessXrefNodeChanges(graph.xrefNode(i));
        if (es != Tavo::eOk)
            return es;
    }
    (void)graph.markUnresolvedTrees();
    // Blocks go before symbols: erasing a block deletes its node, and
    // purgeUnresolvedXrefsFromSpcSymbol takes a missing node as a sign that the symbols of that
    // xref may go too.
    es = purgeUnreferencedXrefsFromBlock(graph);
    if (es != Tavo::eOk)
        return es;
    return purgeUnresolvedXrefsFromSymbols(graph);
}

Tavo::ErrorStatus KtDbXrefResolveManager::purgeUnreferencedXrefsFromBlock(KtDbXrefGraph &graph)
{
    if (graph.numNodes() == 0 || !graph.rootNode())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = graph.rootNode()->database();
    if (!db)
        return Tavo::eNoDatabase;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbSymbolTableIterator> it;
    es = xrefTableIterator(table, true, it);
    // Here a null iterator is an error, unlike in getExternalReferenceBTR, where it means no
    // xrefs.
    if (es != Tavo::eOk || !it)
        return es != Tavo::eOk ? es : Tavo::eOutOfMemory;
    for (; !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *symbol = nullptr;
        if (it->getRecord(symbol, KtDb::kForRead) != Tavo::eOk)
            continue;
        auto *record = KtDbBlockTableRecord::cast(symbol);
        if (record && record->isFromExternalReference())
            es = purgeUnreferencedXrefsFromBlkTblRec(graph, record);
        // The purge may have upgraded or erased the record but leaves closing it to this loop,
        // which does so before looking at the error.
        xrefCloseIfOpen(symbol);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbXrefResolveManager::purgeUnreferencedXrefsFromBlkTblRec(KtDbXrefGraph &graph,
                                                            KtDbBlockTableRecord *record)
{
    // A block that the graph does not know is left alone, marks included.
    KtDbXrefGraphNode *node = graph.xrefNode(record->objectId());
    if (!node)
        return Tavo::eOk;
    // The run reached this block, so it stays whatever its references are; only the temporary mark
    // is taken off.
    if (xresolveHasState(record, KtDbImpBlockTableRecord::kXrefProcessed)) {
        if (xresolveHasState(record, KtDbImpBlockTableRecord::kXrefExternalFlagged)
            && record->upgradeOpen() == Tavo::eOk) {
            xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefExternalFlagged, false);
            (void)record->downgradeOpen();
        }
        return Tavo::eOk;
    }
    // The run did not reach the record.
    Tavo::ErrorStatus es = record->upgradeOpen();
    if (es != Tavo::eOk)
        return es;
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefExternalFlagged, false);
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, true);
    // Some drawing in the graph still contains the xref, so the block is kept. If no insert of it
    // is left and it still counts as resolved, it is only made unresolved. With numIn 0 it is
    // erased further down.
    if (node->numIn() > 0) {
        if (!xrefBlockImp(record)->hasBlockReference() && record->isResolved())
            (void)processXrefUnresolved(record);
        return Tavo::eOk;
    }
    // Neither the host nor any xref drawing inserts it.
    return purgeNestedXrefFromBlock(record, node);
}

namespace {

// Clears the run's marks and the resolved flags of record (open for write), erases it and
// deletes its node.
Tavo::ErrorStatus xresolveEraseXrefBlock(KtDbBlockTableRecord *record, KtDbXrefGraphNode *node)
{
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefExternalFlagged, false);
    xrefSetBlockState(record, KtDbImpBlockTableRecord::kXrefProcessed, true);
    // Has to come before the erase, while the record can still be written as a normal open object.
    xresolveClearResolved(record);
    Tavo::ErrorStatus es = record->erase(true);
    if (es != Tavo::eOk)
        return es;
    // The node is deleted only after a successful erase, so a block that could not be erased stays
    // in the graph.
    KtDbGraph *graph = node->owner();
    return graph ? graph->delNode(node) : Tavo::eOwnerNotSet;
}

// One block on the explicit stack of purgeNestedXrefFromBlock. openedHere tells whether the purge
// has to close the record; it is false for the starting block, which its caller closes. next is
// the index of the first child not yet looked at.
struct XresolvePurgeFrame
{
    KtDbBlockTableRecord *record;
    bool openedHere;
    KtDbXrefGraphNode *node;
    std::vector<KtDbXrefGraphNode *> children;
    std::size_t next;
};

XresolvePurgeFrame xresolvePurgeFrame(KtDbBlockTableRecord *record, bool openedHere,
                                      KtDbXrefGraphNode *node)
{
    XresolvePurgeFrame frame{record, openedHere, node, {}, 0};
    frame.children.reserve(static_cast<std::size_t>(node->numOut()));
    // A copy is needed because deleting a child's node changes the outgoing list of its parent
    // while that list is being walked.
    for (int i = 0; i < node->numOut(); ++i)
        frame.children.push_back(static_cast<KtDbXrefGraphNode *>(node->out(i)));
    return frame;
}

} // namespace

Tavo::ErrorStatus KtDbXrefResolveManager::purgeNestedXrefFromBlock(KtDbBlockTableRecord *record,
                                                                   KtDbXrefGraphNode *node)
{
    if (!record || !node)
        return Tavo::eInvalidInput;
    // Depth first, each block after the blocks that only it contains. The children of a node
    // are taken when it is reached; whether one has this node as its only container is asked
    // when its turn comes, after its elder siblings are gone.
    std::vector<XresolvePurgeFrame> stack;
    // Guards against xrefs that contain each other, which would otherwise be pushed without end.
    std::unordered_set<const KtDbGraphNode *> visited{node};
    stack.push_back(xresolvePurgeFrame(record, false, node));
    Tavo::ErrorStatus es = Tavo::eOk;
    while (!stack.empty()) {
        XresolvePurgeFrame &top = stack.back();
        if (top.next < top.children.size()) {
            KtDbXrefGraphNode *child = top.children[top.next++];
            // Example: A contains B and C, and B also contains C. Under B, C has two containers
            // and is skipped; once B is erased, C has only A left and is taken as A's next child.
            if (visited.count(child) != 0 || child->numIn() != 1 || child->in(0) != top.node)
                continue;
            // Entered only after passing the test, so a child skipped under one parent can still
            // be taken under another.
            visited.insert(child);
            KtDbBlockTableRecord *childRecord = nullptr;
            if (ktdbOpenObjectAs(child->btrId(), childRecord, KtDb::kForWrite) != Tavo::eOk)
                continue;
            // Growing the stack may move its frames, so top must not be used after this; the next
            // round fetches it anew.
            stack.push_back(xresolvePurgeFrame(childRecord, true, child));
            continue;
        }
        // All children are done. The frame is moved out first because the pop destroys it.
        XresolvePurgeFrame done = std::move(top);
        stack.pop_back();
        es = xresolveEraseXrefBlock(done.record, done.node);
        if (done.openedHere)
            (void)done.record->close();
        if (es != Tavo::eOk)
            break;
    }
    // After a failure this closes the ancestors still waiting on the stack. After a success the
    // stack is empty and nothing happens.
    for (XresolvePurgeFrame &left : stack)
        if (left.openedHere)
            (void)left.record->close();
    return es;
}

Tavo::ErrorStatus KtDbXrefResolveManager::purgeUnresolvedXrefsFromSymbols(KtDbXrefGraph &graph)
{
    if (graph.numNodes() == 0 || !graph.rootNode())
        return Tavo::eInvalidInput;
    KtDbDatabase *db = graph.rootNode()->database();
    if (!db)
        return Tavo::eNoDatabase;
    // All six tables are walked, but purgeUnresolvedXrefsFromSymbol acts only on layers, linetypes
    // and text styles. The first table that fails ends the pass.
    const KtDbObjectId tables[] = {db->blockTableId(),    db->layerTableId(),
                                   db->linetypeTableId(), db->textStyleTableId(),
                                   db->regAppTableId(),   db->dimStyleTableId()};
    for (const KtDbObjectId &table : tables) {
        const Tavo::ErrorStatus es = purgeUnresolvedXrefsFromSymbol(table, graph);
        if (es != Tavo::eOk)
            return es;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefResolveManager::purgeUnresolvedXrefsFromSymbol(KtDbObjectId tableId,
                                                                         KtDbXrefGraph &graph)
{
    std::unique_ptr<KtDbSymbolTableIterator> it;
    Tavo::ErrorStatus es = xrefTableIterator(tableId, true, it);
    if (es != Tavo::eOk)
        return es;
    for (; it && !it->done(); it->step(true, true)) {
        KtDbSymbolTableRecord *record = nullptr;
        es = it->getRecord(record, KtDb::kForRead);
        // A record that cannot be opened stops the pass, where the block purge would merely skip
        // it.
        if (es != Tavo::eOk)
            return es;
        // Dependent but not resolved: the symbol came from an xref, and no loaded drawing stands
        // behind it now.
        if (record->isDependent() && !record->isResolved()
            && (KtDbLayerTableRecord::cast(record) || KtDbLinetypeTableRecord::cast(record)
                || KtDbTextStyleTableRecord::cast(record)))
            (void)purgeUnresolvedXrefsFromSpcSymbol(record, graph);
        xrefCloseIfOpen(record);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbXrefResolveManager::purgeUnresolvedXrefsFromSpcSymbol(KtDbSymbolTableRecord *record,
                                                          KtDbXrefGraph &graph)
{
    if (!record)
        return Tavo::eOk;
    const KtDbObjectId xrefBlock = xresolveSymbolImpOf(record)->xrefBlockId();
    // A symbol without an xref block, or whose block has no node any more, falls through to the
    // purge. So does one whose xref is resolved, since that drawing was loaded and did not resolve
    // the symbol.
    if (!xrefBlock.isNull()) {
        const KtDbXrefGraphNode *node = graph.xrefNode(xrefBlock);
        // An xref that is still attached but not loaded keeps its symbols.
        if (node && node->xrefStatus() != KtDb::kXrefResolved)
            return Tavo::eOk;
    }
    if (!record->isWriteEnabled() && record->upgradeOpen() != Tavo::eOk)
        return Tavo::eOk;
    // Text styles are erased whatever their name is; layers and linetypes depend on the name test
    // below.
    if (KtDbTextStyleTableRecord::cast(record)) {
        (void)record->erase(true);
        return Tavo::eOk;
    }
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    const KtDbSymbolUtilities::Services *names = KtDbSymbolUtilities::servicesPtr106();
    // A vertical bar separates xref and symbol name, as in PLAN|WALLS, and such a record is
    // erased. A plain WALLS stays and only loses its dependent flag, which makes it an ordinary
    // record of the host. A name that cannot be read is treated like a plain one.
    if (name && names && names->hasVerticalBar(name)) {
        (void)record->erase(true);
        return Tavo::eOk;
    }
    KtDbSymbolTableRecordImp *imp = xresolveSymbolImpOf(record);
    if (imp->assertWriteEnabled(false, true) == Tavo::eOk)
        (void)imp->setFlags(
                static_cast<std::uint16_t>(imp->flags() & ~KtDbSymbolTableRecordImp::kDependent));
    return Tavo::eOk;
}
