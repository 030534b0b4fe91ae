// The block merger of an xref merge: ordinary blocks join the host under the xref form of their
// names, nested xref blocks get host blocks that share their entities and are queued for
// loading, and a nested xref that leads back to the host shows the goodbye block.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbGoodbyeBlockReactor.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbNestedList.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbStubContainer.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefMergeUtil.h"
#include "KtDbXrefServices.h"
#include "KtDbXrefSymbolTable.h"
#include "TavoMemory.h"

#include <climits>
#include <new>

namespace {

// Returns null for a record that is not a block table record, so callers that have not already
// cast the record must test the result. The cast comes first because the static_cast to the block
// implementation is valid for block records alone.
KtDbImpBlockTableRecord *xrefBlockImp(KtDbSymbolTableRecord *record)
{
    return KtDbBlockTableRecord::cast(record) != nullptr ? static_cast<KtDbImpBlockTableRecord *>(
                   KtDbSystemInternals::getImpObject(record))
                                                         : nullptr;
}

/// Renames a block record in place, keeping the name it presents in step.
Tavo::ErrorStatus xrefBlockRename(KtDbImpBlockTableRecord *imp, const KtString &name)
{
    // The presented name is changed only after updateName() accepts the new one. A refused name
    // therefore leaves both as they were.
    const Tavo::ErrorStatus es = imp->updateName(name.kwszPtr());
    if (es == Tavo::eOk)
        imp->setIndexedName(name);
    return es;
}

} // namespace

KtDbXrefBlockTable::KtDbXrefBlockTable() = default;

KtDbXrefBlockTable::~KtDbXrefBlockTable()
{
    // The qualified call names this class's own version, which is also the one a virtual call
    // would reach while the destructor runs.
    KtDbXrefBlockTable::closeAllData(true);
}

// The nested list is borrowed from the caller and must outlive the merge, because
// cloneXrefRecordToHost() adds to it. The per-record flags are cleared here and again for each
// record in checkNeedCloneRecord().
bool KtDbXrefBlockTable::initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                                    KtDbNestedList *nestedList, bool keep)
{
    m_pNestedList = nestedList;
    m_nestedXref = false;
    m_nestedListLent = false;
    return KtDbXrefSymbolTable::initialize(xrefDb, manager, nestedList, keep);
}

void KtDbXrefBlockTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefBlockTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->blockTableId() : KtDbObjectId();
}

// Opens the host's block table. postCheckNotCloneRecord() calls this overload again after it has
// closed that table to let the goodbye block be made.
bool KtDbXrefBlockTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->blockTableId());
}

int KtDbXrefBlockTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

// Keeps layout blocks out of the merge. The layout test on the record comes first. The model and
// paper space ids of the xref drawing and then the layout block names are compared as well, when
// the name services are available.
bool KtDbXrefBlockTable::canProcessXrefRecord() const
{
    const KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (block == nullptr || block->isLayout())
        return false;
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    if (names != nullptr) {
        const KtDbObjectId id = block->objectId();
        if (id == names->blockModelSpaceId(m_pXrefDb) || id == names->blockPaperSpaceId(m_pXrefDb))
            return false;
        if (names->isBlockLayoutName(m_name.kwszPtr()))
            return false;
    }
    return true;
}

// Decides whether the current record goes on to be cloned. Both flags describe a single record, so
// they are reset before the base check. An early false then leaves nothing over from the previous
// block.
bool KtDbXrefBlockTable::checkNeedCloneRecord(KtDbObjectId id)
{
    m_nestedXref = false;
    m_nestedListLent = false;
    if (!KtDbXrefSymbolTable::checkNeedCloneRecord(id))
        return false;
    return postCheckNotCloneRecord();
}

// True sends the block on to be cloned. False means there is nothing left to clone: the block was
// rejected, dropped as uninserted, or redirected to the goodbye block here. Ordinary blocks pass
// right after the layout check, and the rest of the method deals with nested xrefs.
bool KtDbXrefBlockTable::postCheckNotCloneRecord()
{
    if (!canProcessXrefRecord())
        return false;
    auto *block = KtDbBlockTableRecord::cast(m_pXrefRecord);
    m_nestedXref = block->isFromExternalReference();
    if (!m_nestedXref)
        return true;
    // An overlay is not carried through a second level of nesting, so a nested overlay gets no
    // host block and no entry in the nested list.
    if (block->isFromOverlayReference())
        return false;
    KtDbImpBlockTableRecord *imp = xrefBlockImp(block);
    if (!imp->hasBlockReference()) {
        // A nested xref nothing in its drawing inserts is dropped there and not loaded.
        Tavo::ErrorStatus es = Tavo::eOk;
        // The helper returns true when it had to upgrade the record. A false result with eOk means
        // the record was already open for write, so both cases may erase.
        if (xrefMergeUpgrade(block, es) || es == Tavo::eOk)
            (void)block->erase(true);
        closeAllData(false);
        return false;
    }
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    // A nested xref with the same name as the xref being merged would land on that xref's own
    // block in the host. It needs a new name first, and if none can be made the record is not
    // cloned.
    if (names != nullptr && names->compareSymbolName(m_name.kwszPtr(), xrefName()) == 0) {
        const KtString baseName(xrefName());
        if (generateXrefName(baseName.kwszPtr()) != Tavo::eOk)
            return false;
    }
    // This test comes after the renaming, so setXrefPathName() looks up the host block under the
    // final name. Its result is ignored, since a host without such a block is an ordinary case.
    if (!KtDbXrefServices::isReferenceToHostDatabase(block, m_pHostDb)) {
        (void)setXrefPathName();
        return true;
    }
    // It leads back to the host: its inserts show the host's goodbye block.
    KtDbGoodbyeBlockReactor *reactor = KtDbXrefManager::getGoodbyeBlockReactor(m_pHostDb, true);
    if (reactor == nullptr)
        return false;
    // Making the goodbye block adds to the host's table, which this merger holds open for read.
    if (m_pHostTable != nullptr) {
        (void)m_pHostTable->close();
        m_pHostTable = nullptr;
    }
    KtDbObjectId goodbyeId;
    const Tavo::ErrorStatus made = reactor->getBlockTableRecordId(goodbyeId);
    // initialize() stands first in the condition so that the host table is reopened even when
    // making the goodbye block failed. Moving it behind the other tests would leave the merger
    // without a host table for the records that follow.
    if (!initialize(m_pHostDb) || made != Tavo::eOk || goodbyeId.isNull())
        return false;
    KtDbBlockTableRecord *goodbye = nullptr;
    if (ktdbOpenObjectAs(goodbyeId, goodbye, KtDb::kForWrite) == Tavo::eOk) {
        (void)xrefBlockImp(goodbye)->appendBlockReferences(imp);
        (void)goodbye->close();
    }
    // The goodbye block takes the place of a cloned host record as the redirection target. The id
    // has to be set before the redirect, and the false below keeps the block from being cloned as
    // well.
    m_hostRecordId = goodbyeId;
    (void)redirectedRecord();
    return false;
}

// Gives a host block that already has this name the path of the nested xref, unless that block is
// marked as processed. The host block is opened for write and closed again whether or not the path
// was set.
Tavo::ErrorStatus KtDbXrefBlockTable::setXrefPathName()
{
    auto *block = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (block == nullptr || m_pHostTable == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbSymbolTableRecord *found = nullptr;
    Tavo::ErrorStatus es = m_pHostTable->getAt(m_name.kwszPtr(), found, KtDb::kForWrite, false);
    if (es != Tavo::eOk)
        return es;
    KtDbImpBlockTableRecord *hostImp = xrefBlockImp(found);
    if (hostImp != nullptr
        && (hostImp->blockFlags() & KtDbImpBlockTableRecord::kXrefProcessed) == 0)
        es = hostImp->setPathName(xrefBlockImp(block)->pathName().kwszPtr());
    (void)found->close();
    return es;
}

// Makes a new name for a nested xref whose name collides with baseName, but only if its path
// points to a different drawing. Success stores the name through setNewXrefName(); every other
// outcome returns eDuplicateRecordName.
Tavo::ErrorStatus KtDbXrefBlockTable::generateXrefName(const wchar_t *baseName)
{
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    KtDbImpBlockTableRecord *imp = xrefBlockImp(m_pXrefRecord);
    if (names == nullptr || imp == nullptr || baseName == nullptr)
        return Tavo::eDuplicateRecordName;
    wchar_t *derived = nullptr;
    // Starts as true so that a path yielding no valid block name counts as the same drawing and
    // gets no new name. With base name Plan, a path that yields Site clears it, and the block
    // becomes Plan0 if that name is free.
    bool sameDrawing = true;
    if (names->getBlockNameFromInsertPathName(derived, imp->pathName().kwszPtr()) == Tavo::eOk
        && derived != nullptr && names->preValidateSymbolName(derived, true) == Tavo::eOk)
        sameDrawing = names->compareSymbolName(derived, baseName) == 0;
    // The name services allocate this buffer and the caller frees it. It is released after the
    // last comparison and ahead of the returns below.
    if (derived != nullptr) {
        void *buffer = derived;
        ktutDelBuffer(buffer);
    }
    if (sameDrawing)
        return Tavo::eDuplicateRecordName;
    KtString freeName;
    generateIdenticalXrefName(baseName, freeName);
    if (freeName.isEmpty())
        return Tavo::eDuplicateRecordName;
    setNewXrefName(freeName.kwszPtr());
    return Tavo::eOk;
}

// Appends 0, 1, 2 and so on to the base name until the host table has no such name. If the table
// has Plan0 and Plan1, the result is Plan2. An empty result tells the caller that no name was
// found.
void KtDbXrefBlockTable::generateIdenticalXrefName(const wchar_t *baseName, KtString &name)
{
    name = L"";
    if (baseName == nullptr || m_pHostTable == nullptr)
        return;
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    unsigned long characters = 0;
    unsigned long bytes = 0;
    // Without name services, or when they give no limit, candidates of any length are accepted.
    const bool limited = names != nullptr
                         && names->getMaxSymbolNameLength(characters, bytes, true,
                                                          names->compatibilityMode(m_pHostDb));
    // The table holds fewer names than this, so one of the candidates is free.
    const long long records = m_pHostTable->numRecords();
    // With 3 records last is 4, so the counters 0 to 4 give five candidates, more than the table
    // can hold. The comparison with INT_MAX is made before the cast, so a huge record count cannot
    // overflow the int.
    const int last = records < INT_MAX - 1 ? static_cast<int>(records) + 1 : INT_MAX;
    for (int counter = 0; counter <= last; ++counter) {
        KtString number;
        number.format(L"%d", counter);
        KtString candidate(baseName);
        candidate.append(number);
        // Later counters are never shorter, so once one candidate is too long the rest would be
        // too, and the search ends with an empty name.
        if (limited && static_cast<unsigned long>(candidate.length()) > characters)
            return;
        if (!m_pHostTable->has(candidate.kwszPtr())) {
            name = candidate;
            return;
        }
        // When last is INT_MAX the loop condition never turns false, and the increment after this
        // pass would overflow the counter.
        if (counter == INT_MAX)
            return;
    }
}

// Looks for a host block the current record can be merged into. It returns 1 with m_pHostRecord
// set when there is one, 0 when the record must be added as new, and -1 on failure.
int KtDbXrefBlockTable::checkGenerateIdenticalRecord()
{
    auto *block = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (block == nullptr)
        return -1;
    // Nested xrefs keep their plain name in the host, and anonymous blocks get theirs later in
    // updateXrefRecordDataForClone(). Building the xref form is therefore left to named ordinary
    // blocks.
    if (!m_nestedXref && !block->isAnonymous() && buildingXrefName() != Tavo::eOk)
        return -1;
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    const wchar_t *name = m_name.kwszPtr();
    // Names with a vertical bar or a leading asterisk skip the host lookup and are reported as
    // having no match.
    if ((names != nullptr && names->hasVerticalBar(name)) || name[0] == L'*')
        return 0;
    // Erased host records are considered just for a resolve with visretain on. That is how the
    // erased branch below can be reached.
    const bool erasedToo = xrefMergeIsResolveManager(m_pManager) && isVisretain();
    const int found = getHostRecordDataByXrefName(erasedToo);
    if (found != 1)
        return found;
    if (m_pHostRecord->isErased()) {
        Tavo::ErrorStatus es = Tavo::eOk;
        const bool upgraded = xrefMergeUpgrade(m_pHostRecord, es);
        if (es != Tavo::eOk)
            return -1;
        (void)m_pHostRecord->erase(false);
        // Clearing the mark makes the revived block count as not yet handled, so setXrefPathName()
        // may update its path and the purge after the merge looks at it again.
        if (KtDbImpBlockTableRecord *hostImp = xrefBlockImp(m_pHostRecord))
            hostImp->setBlockFlag(KtDbImpBlockTableRecord::kXrefProcessed, false);
        if (upgraded)
            (void)m_pHostRecord->downgradeOpen();
    }
    return 1;
}

// Merges a nested xref into the host block of the same name instead of adding a second one. The
// inserts are handed to the host block before the redirect, because the nested record gives way to
// it there.
Tavo::ErrorStatus KtDbXrefBlockTable::redirectorToIdenticalRecord()
{
    auto *host = KtDbBlockTableRecord::cast(m_pHostRecord);
    auto *nested = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (host == nullptr || nested == nullptr)
        return Tavo::eNullObjectPointer;
    // An ordinary host block with this name cannot stand in for an xref, so the clash is reported
    // as an error.
    if (!host->isFromExternalReference())
        return Tavo::eDuplicateRecordName;
    Tavo::ErrorStatus es = Tavo::eOk;
    (void)xrefMergeUpgrade(host, es);
    if (es != Tavo::eOk)
        return es;
    const bool queued = m_pManager != nullptr && m_pNestedList != nullptr
                        && m_pManager->prepareNestedXref(m_pXrefDb, host, *m_pNestedList);
    // When the block was not queued for loading, a resolve still records the path found in the
    // nested drawing, as a temporary path on the host block.
    if (!queued && xrefMergeIsResolveManager(m_pManager))
        (void)host->setTempXrefPath(xrefBlockImp(nested)->pathName().kwszPtr());
    es = xrefBlockImp(host)->appendBlockReferences(xrefBlockImp(nested));
    if (es != Tavo::eOk)
        return es;
    return redirectedRecord();
}

// Prepares an ordinary block for its move into the host: it is marked dependent and resolved, tied
// to the xref block it came from, and renamed. From the upgrade on, the open mode is restored even
// if one of these steps fails.
Tavo::ErrorStatus KtDbXrefBlockTable::updateXrefRecordDataForClone()
{
    auto *block = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (block == nullptr)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = Tavo::eOk;
    const bool upgraded = xrefMergeUpgrade(block, es);
    if (es != Tavo::eOk)
        return es;
    KtDbImpBlockTableRecord *imp = xrefBlockImp(block);
    (void)imp->setFlags(static_cast<std::uint16_t>(imp->flags()
                                                   | KtDbSymbolTableRecordImp::kDependent
                                                   | KtDbSymbolTableRecordImp::kResolved));
    es = imp->setXrefBlockId(currentXrefBlockId());
    if (es == Tavo::eOk) {
        if (block->isAnonymous()) {
            const wchar_t *name = m_name.kwszPtr();
            const wchar_t first = name[0];
            const wchar_t second = first != L'\0' ? name[1] : L'\0';
            KtString anonymous;
            // Keeps the first two characters and replaces the rest, so *U12 becomes *U|REF.
            // Setting m_nameBuilt makes the rename below apply to it.
            anonymous.format(L"%c%c|REF", first, second);
            m_name = anonymous;
            m_nameBuilt = 1;
        }
        if (m_nameBuilt)
            es = xrefBlockRename(imp, m_name);
    }
    if (upgraded)
        (void)block->downgradeOpen();
    return es;
}

// Builds a host block for a nested xref from its flags, name, path and origin, and lets it share
// the entity list for now. The block is not in the table yet, and fireRedirectedNotify() settles
// who keeps the list.
Tavo::ErrorStatus KtDbXrefBlockTable::generateHostRecordForClone()
{
    auto *nested = KtDbBlockTableRecord::cast(m_pXrefRecord);
    if (nested == nullptr || m_pHostDb == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbImpBlockTableRecord *nestedImp = xrefBlockImp(nested);
    auto *host = new KtDbBlockTableRecord;
    if (host == nullptr)
        return Tavo::eOutOfMemory;
    KtDbImpBlockTableRecord *hostImp = xrefBlockImp(host);
    // Just these four flags are taken over. Any other flag of the nested record stays behind.
    constexpr std::uint16_t kCopiedFlags =
            KtDbImpBlockTableRecord::kAnonymous | KtDbImpBlockTableRecord::kHasAttributeDefinitions
            | KtDbImpBlockTableRecord::kFromXref | KtDbImpBlockTableRecord::kFromOverlay;
    (void)hostImp->setFlags(static_cast<std::uint16_t>(nestedImp->flags() & kCopiedFlags));
    Tavo::ErrorStatus es = hostImp->updateName(m_name.kwszPtr());
    if (es == Tavo::eOk)
        hostImp->setIndexedName(m_name);
    if (es == Tavo::eOk)
        es = hostImp->setPathName(nestedImp->pathName().kwszPtr());
    if (es == Tavo::eOk)
        es = hostImp->setOrigin(nestedImp->origin());
    if (es != Tavo::eOk) {
        // The new block belongs to no database yet, so it is deleted rather than closed. It has
        // not been given the shared entity list at this point.
        delete host;
        return es;
    }
    hostImp->setBlockFlag(KtDbImpBlockTableRecord::kXrefExternalFlagged,
                          (nestedImp->blockFlags() & KtDbImpBlockTableRecord::kXrefExternalFlagged)
                                  != 0);
    m_nestedListLent = false;
    if (KtDbStubContainer *entities = nestedImp->subContainer()) {
        // The mark has to be read before the host block borrows the list, since sharing may change
        // it. The saved value lets a failed add restore the mark and tells fireRedirectedNotify()
        // whether the list may be owned.
        m_nestedListLent = entities->m_flags == KtDbImpBlockTableRecord::kBorrowedList;
        hostImp->setSubContainer(entities, true);
    }
    (void)hostImp->appendBlockReferences(nestedImp);
    m_pHostRecord = host;
    return Tavo::eOk;
}

// An ordinary block is moved into the host table itself, while a nested xref gets a new host block
// and is then queued for loading.
Tavo::ErrorStatus KtDbXrefBlockTable::cloneXrefRecordToHost(KtDbIdMapping &)
{
    if (m_pXrefRecord == nullptr)
        return Tavo::eNullObjectPointer;
    const bool nested = m_nestedXref;
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!nested) {
        es = updateXrefRecordDataForClone();
        if (es != Tavo::eOk)
            return es;
        // The record itself moves into the host's table.
        m_pHostRecord = m_pXrefRecord;
    } else {
        es = generateHostRecordForClone();
        if (es != Tavo::eOk)
            return es;
    }
    es = addRecordToHostTable();
    if (es != Tavo::eOk) {
        // A null id shows that the new block never entered the host database, so this method still
        // owns it and must delete it. The list's mark then goes back to its earlier state, or the
        // nested block's own entities would look borrowed.
        if (nested && m_pHostRecord != nullptr && m_pHostRecord->objectId().isNull()) {
            // The entities stay with the nested block.
            delete m_pHostRecord;
            m_pHostRecord = nullptr;
            if (KtDbStubContainer *entities = xrefBlockImp(m_pXrefRecord)->subContainer())
                entities->m_flags = m_nestedListLent ? KtDbImpBlockTableRecord::kBorrowedList
                                                     : KtDbImpBlockTableRecord::kOwnedList;
        }
        return es;
    }
    // Taken before the notification, which closes the merger's open data. The queue entry below
    // still needs the id.
    const KtDbObjectId hostId = m_hostRecordId;
    fireRedirectedNotify();
    if (nested && m_pNestedList != nullptr) {
        KtDbNestedXrefEntry entry;
        entry.blockId = hostId;
        entry.database = m_pXrefDb;
        (void)m_pNestedList->inProperOrderAdd(&entry);
    }
    return Tavo::eOk;
}

void KtDbXrefBlockTable::fireRedirectedNotify()
{
    // For an ordinary block the host and xref pointers are the same record, so there is no list to
    // hand over and the base handling is enough.
    if (m_pHostRecord == nullptr || m_pHostRecord == m_pXrefRecord) {
        KtDbXrefSymbolTable::fireRedirectedNotify();
        return;
    }
    // A new host block for a nested xref: the nested block goes and the host block keeps the
    // entities the two shared. The nested block is left a list of its own, and the host block
    // takes the shared one over as its own, unless a deeper drawing's model space lent it:
    // that one keeps it and the host block goes on borrowing it.
    KtDbImpBlockTableRecord *hostImp = xrefBlockImp(m_pHostRecord);
    KtDbImpBlockTableRecord *nestedImp = xrefBlockImp(m_pXrefRecord);
    KtDbStubContainer *entities = hostImp->subContainer();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (entities != nullptr && nestedImp != nullptr && nestedImp->subContainer() == entities) {
        (void)xrefMergeUpgrade(m_pXrefRecord, es);
        Tavo::ErrorStatus hostEs = Tavo::eOk;
        (void)xrefMergeUpgrade(m_pHostRecord, hostEs);
        // Both blocks must be writable before either list is touched. A half-done exchange would
        // leave the entities with two owners or none.
        if (es == Tavo::eOk && hostEs == Tavo::eOk) {
            nestedImp->setSubContainer(
                    new KtDbStubContainer(KtDbImpBlockTableRecord::kEntityPageCapacity), false);
            hostImp->setSubContainer(
                    new KtDbStubContainer(KtDbImpBlockTableRecord::kEntityPageCapacity), false);
            hostImp->setSubContainer(entities, m_nestedListLent);
        }
    }
    // Both records are closed first; the redirect then works with their ids.
    closeAllData(false);
    (void)xrefMergeRedirect(m_xrefRecordId, m_hostRecordId, false);
}
