// The merge of a loaded xref drawing's symbol tables into its host: the run inside one deep
// clone, the common steps of the table mergers, the dimension style and registered application
// mergers, the plot style names, and the registration of the mergers on the table classes.

#include "KtDbXrefSymbolTable.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbHandleTable.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpIdMapping.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPlaceHolder.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbTextStyleTable.h"
#include "KtDbXrefManager.h"
#include "KtDbXrefMergeUtil.h"
#include "KtDbXrefRecordUtil.h"

// Brings the symbol table records of a loaded xref drawing into its host.
// mergeSymbolTablesToHostDb opens a deep clone, and cloneXrefSymbolTables then runs one registered
// merger per table class. Each merger walks its xref table, checks a record, lets its kind decide
// whether the host has a match, and clones or redirects. Mergers are shared instances that hold
// the current record, name and databases in members, so initialize comes before a run and
// closeAllData(true) after it. Plot style names follow through a dictionary helper, and redirected
// ids are finally entered in the mapping.
KTRX_DEFINE_CLASS(KtDbXrefSymbolTable, KtRxObject, L"KtDbXrefSymbolTable", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

/// The merge's duplicate-record rule and clone kind.
constexpr int kXrefMergeDuplicateRule = 3;
constexpr int kXrefMergeCloneContext = 4;

/// The mergers registered on the six table classes, in merge order.
enum XrefMergerKind {
    kXrefMergeBlock,
    kXrefMergeLayer,
    kXrefMergeLinetype,
    kXrefMergeTextStyle,
    kXrefMergeRegApp,
    kXrefMergeDimStyle,
    // Has to stay last: it is the count, 6 here, that sizes g_xrefMergers and bounds the loops.
    // The values before it are both slot numbers and the order of the merge.
    kXrefMergeKinds
};

// Owned here from addExtensions until removeExtensions. A null slot means that the kind is not
// registered.
KtDbXrefSymbolTable *g_xrefMergers[kXrefMergeKinds] = {};

// A new kind needs a case here and in xrefMergeNewMerger. Without one here, addExtensions passes
// the kind over, mergerOf gets a null class, and the merge ends with eNotImplementedYet.
KtRxClass *xrefMergeTableClass(int kind)
{
    switch (kind) {
    case kXrefMergeBlock:
        return KtDbBlockTable::desc();
    case kXrefMergeLayer:
        return KtDbLayerTable::desc();
    case kXrefMergeLinetype:
        return KtDbLinetypeTable::desc();
    case kXrefMergeTextStyle:
        return KtDbTextStyleTable::desc();
    case kXrefMergeRegApp:
        return KtDbRegAppTable::desc();
    case kXrefMergeDimStyle:
        return KtDbDimStyleTable::desc();
    default:
        return nullptr;
    }
}

KtDbXrefSymbolTable *xrefMergeNewMerger(int kind)
{
    switch (kind) {
    case kXrefMergeBlock:
        return new KtDbXrefBlockTable;
    case kXrefMergeLayer:
        return new KtDbXrefLayerTable;
    case kXrefMergeLinetype:
        return new KtDbXrefLinetypeTable;
    case kXrefMergeTextStyle:
        return new KtDbXrefTextStyleTable;
    case kXrefMergeRegApp:
        return new KtDbXrefRegAppTable;
    case kXrefMergeDimStyle:
        return new KtDbXrefDimStyleTable;
    default:
        return nullptr;
    }
}

/// Whether id is in list.
bool xrefMergeHolds(const KtArray<KtDbObjectId> &list, KtDbObjectId id)
{
    return !id.isNull() && list.contains(id);
}

// Null ids and repeats are dropped silently, which is why the append methods built on this report
// eOk even when their list did not grow.
void xrefMergeAppendOnce(KtArray<KtDbObjectId> &list, KtDbObjectId id)
{
    if (!id.isNull() && !list.contains(id))
        list.append(id);
}

} // namespace

// ---- Style lists ----------------------------------------------------------------------------

KtDbXrefSymbolStyleInfo::KtDbXrefSymbolStyleInfo() = default;

KtDbXrefSymbolStyleInfo::~KtDbXrefSymbolStyleInfo() = default;

void KtDbXrefSymbolStyleInfo::initialize()
{
    m_linetypes.removeAll();
    m_shapeStyles.removeAll();
    m_textStyles.removeAll();
    m_flag = 0;
}

Tavo::ErrorStatus KtDbXrefSymbolStyleInfo::appendLinetype(KtDbObjectId linetypeId)
{
    xrefMergeAppendOnce(m_linetypes, linetypeId);
    return Tavo::eOk;
}

// Keeps each shape style once, in dash order. Four dashes with the styles null, A, A and B leave A
// and B in the list.
Tavo::ErrorStatus
KtDbXrefSymbolStyleInfo::appendShapeFromLinetype(const KtDbLinetypeTableRecord *linetype)
{
    if (linetype == nullptr)
        return Tavo::eNullObjectPointer;
    const int dashes = linetype->numDashes();
    for (int i = 0; i < dashes; ++i)
        xrefMergeAppendOnce(m_shapeStyles, linetype->shapeStyleAt(i));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXrefSymbolStyleInfo::appendTextStyle(KtDbObjectId textStyleId)
{
    xrefMergeAppendOnce(m_textStyles, textStyleId);
    return Tavo::eOk;
}

bool KtDbXrefSymbolStyleInfo::hasLinetype(KtDbObjectId id) const
{
    return xrefMergeHolds(m_linetypes, id);
}

bool KtDbXrefSymbolStyleInfo::hasShapeStyle(KtDbObjectId id) const
{
    return xrefMergeHolds(m_shapeStyles, id);
}

bool KtDbXrefSymbolStyleInfo::hasTextStyle(KtDbObjectId id) const
{
    return xrefMergeHolds(m_textStyles, id);
}

// ---- The merger base ------------------------------------------------------------------------

KtDbXrefSymbolTable::KtDbXrefSymbolTable() = default;

KtDbXrefSymbolTable::~KtDbXrefSymbolTable()
{
    // The kinds close their records in their own destructors; the table is the base's.
    if (m_pHostTable != nullptr)
        (void)m_pHostTable->close();
    m_pHostTable = nullptr;
}

// Starts by closing what an earlier run left open, while the old pointers are still there to
// close. The host is taken from the database of the manager's current xref block, so that block
// must be set before this call. False means that the merger is not ready for a walk.
bool KtDbXrefSymbolTable::initialize(KtDbDatabase *xrefDb, KtDbXrefManager *manager,
                                     KtDbNestedList *, bool keep)
{
    closeAllData(true);
    m_pXrefDb = xrefDb;
    m_pManager = manager;
    m_keep = keep;
    m_recordGiven = 0;
    m_nameBuilt = 0;
    m_xrefRecordId = KtDbObjectId();
    m_hostRecordId = KtDbObjectId();
    m_name = L"";
    m_skipList.removeAll();
    m_pPathInfo = manager != nullptr ? manager->pathInfo() : nullptr;
    m_pHostDb = manager != nullptr ? manager->currentXrefBlock().database() : nullptr;
    if (xrefDb == nullptr || manager == nullptr || m_pHostDb == nullptr)
        return false;
    // The overload with one argument belongs to the kind, which opens its own host table.
    return initialize(m_pHostDb);
}

// Sets the caller's pointer to null through the reference, so closing twice does no harm.
void KtDbXrefSymbolTable::closeRecord(KtDbSymbolTableRecord *&record)
{
    if (record != nullptr)
        (void)record->close();
    record = nullptr;
}

// With all false only the pair of records is released and the host table stays open for the next
// record; with all true the table is closed as well.
void KtDbXrefSymbolTable::closeAllData(bool all)
{
    KtDbSymbolTableRecord **xrefRecord = getXrefRecord();
    KtDbSymbolTableRecord **hostRecord = getHostRecord();
    // A record moved into the host is both; it is closed once.
    if (xrefRecord != nullptr && hostRecord != nullptr && *xrefRecord == *hostRecord)
        *hostRecord = nullptr;
    if (hostRecord != nullptr)
        closeRecord(*hostRecord);
    if (xrefRecord != nullptr)
        closeRecord(*xrefRecord);
    if (all && m_pHostTable != nullptr) {
        (void)m_pHostTable->close();
        m_pHostTable = nullptr;
    }
}

// Closes the table held so far before opening the new one, so the merger has one host table open
// at most. It is opened for read; addRecordToHostTable upgrades it just for the time of adding.
bool KtDbXrefSymbolTable::openHostTable(KtDbObjectId tableId)
{
    if (m_pHostTable != nullptr) {
        (void)m_pHostTable->close();
        m_pHostTable = nullptr;
    }
    if (tableId.isNull())
        return false;
    return ktdbOpenObjectAs(tableId, m_pHostTable, KtDb::kForRead) == Tavo::eOk;
}

// Used as the prefix of the built names. It is empty when no path info was found, and otherwise
// points into the path info's own string.
const wchar_t *KtDbXrefSymbolTable::xrefName() const
{
    return m_pPathInfo != nullptr ? m_pPathInfo->m_blockName.kwszPtr() : L"";
}

KtDbObjectId KtDbXrefSymbolTable::currentXrefBlockId() const
{
    return m_pManager != nullptr ? m_pManager->currentXrefBlock() : KtDbObjectId();
}

// Makes id the current record, with its name in m_name and the record open for read. False means
// there is nothing to merge: the id is null or already redirected, the record does not open, its
// owner lies in another database, or it is itself dependent on an xref. A record turned down after
// opening stays in the member until the next closeAllData.
bool KtDbXrefSymbolTable::checkNeedCloneRecord(KtDbObjectId id)
{
    if (id.isNull())
        return false;
    closeAllData(false);
    m_hostRecordId = KtDbObjectId();
    m_xrefRecordId = id;
    m_recordGiven = 1;
    m_nameBuilt = 0;
    if (xrefMergeIsRedirected(id))
        return false;
    KtDbSymbolTableRecord *&record = *getXrefRecord();
    if (xrefMergeOpenRecord(id, record, KtDb::kForRead) != Tavo::eOk)
        return false;
    if (record->getName(m_name) != Tavo::eOk)
        m_name = L"";
    return record->ownerId().database() == m_pXrefDb && !record->isDependent();
}

// The base cannot join two records of one name, so it refuses. A kind that can map its record onto
// the host's replaces this, as the registered applications do.
Tavo::ErrorStatus KtDbXrefSymbolTable::redirectorToIdenticalRecord()
{
    return Tavo::eDuplicateRecordName;
}

// Points the xref record's id at the host record found by lookUpHostRecord. Both records are
// closed first, so no open pointer remains to an id that is about to lead elsewhere. With m_keep
// set nothing is redirected, the records stay open, and the answer is still eOk.
Tavo::ErrorStatus KtDbXrefSymbolTable::redirectedRecord()
{
    if (m_xrefRecordId.isNull() || m_hostRecordId.isNull())
        return Tavo::eNullObjectId;
    if (!m_keep) {
        closeAllData(false);
        return xrefMergeRedirect(m_xrefRecordId, m_hostRecordId, false);
    }
    return Tavo::eOk;
}

// After a clone the two members are different objects and both are closed here. After a move they
// are the same object, which stays open until the next closeAllData.
void KtDbXrefSymbolTable::fireRedirectedNotify()
{
    KtDbSymbolTableRecord **xrefRecord = getXrefRecord();
    KtDbSymbolTableRecord **hostRecord = getHostRecord();
    if (xrefRecord != nullptr && hostRecord != nullptr && *xrefRecord != *hostRecord)
        closeAllData(false);
}

bool KtDbXrefSymbolTable::canProcessXrefRecord() const
{
    return true;
}

// Looks up m_name in the host table and answers 1 for a match, 0 for none and -1 when it cannot
// tell. The table walk acts on these numbers: 0 clones, 1 redirects, and anything else ends the
// walk. On 1 the host record is left open with its id in m_hostRecordId.
int KtDbXrefSymbolTable::lookUpHostRecord(bool openErased)
{
    KtDbSymbolTableRecord *&host = *getHostRecord();
    // After a move both members hold the same object; closing it here would take the xref record
    // away as well.
    if (host != nullptr && host != *getXrefRecord())
        (void)host->close();
    host = nullptr;
    m_hostRecordId = KtDbObjectId();
    if (m_pHostTable == nullptr)
        return -1;
    Tavo::ErrorStatus es = m_pHostTable->getAt(m_name.kwszPtr(), host, KtDb::kForRead, openErased);
    // Unless erased records were asked for, a name held only by an erased one counts as free.
    if (es == Tavo::eKeyNotFound || (es == Tavo::eWasErased && !openErased)) {
        host = nullptr;
        return 0;
    }
    if (es != Tavo::eOk || host == nullptr) {
        host = nullptr;
        return -1;
    }
    m_hostRecordId = host->objectId();
    return 1;
}

// True when the current record has already been merged: its id is redirected, or its owner is no
// longer in the xref drawing. If the record is not open yet, it is opened and left in the member
// together with its name. A record that cannot be opened gives false.
bool KtDbXrefSymbolTable::isRepetitionAttach()
{
    if (m_xrefRecordId.isNull())
        return false;
    if (xrefMergeIsRedirected(m_xrefRecordId))
        return true;
    KtDbSymbolTableRecord *&record = *getXrefRecord();
    if (record == nullptr) {
        if (xrefMergeOpenRecord(m_xrefRecordId, record, KtDb::kForRead) != Tavo::eOk)
            return false;
        if (record->getName(m_name) != Tavo::eOk)
            m_name = L"";
    }
    return record->ownerId().database() != m_pXrefDb;
}

void KtDbXrefSymbolTable::clearPreProcessData()
{
    closeAllData(false);
    m_recordGiven = 0;
    m_nameBuilt = 0;
    m_xrefRecordId = KtDbObjectId();
    m_hostRecordId = KtDbObjectId();
}

// Puts the xref's name and a bar before the record's name: xref SITE and record DIM1 give
// SITE|DIM1, 9 characters. A missing or dependent record keeps its name and still gives eOk.
// m_name and m_nameBuilt change only after the length check, so eStringTooLong leaves the old name
// in place. Only the character limit is compared, not the byte limit, and without name services
// there is no check.
Tavo::ErrorStatus KtDbXrefSymbolTable::buildingXrefName()
{
    KtDbSymbolTableRecord *record = *getXrefRecord();
    if (record == nullptr || record->isDependent())
        return Tavo::eOk;
    KtString built(xrefName());
    built.append(L"|");
    built.append(m_name);
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    unsigned long characters = 0;
    unsigned long bytes = 0;
    if (names != nullptr
        && names->getMaxSymbolNameLength(characters, bytes, true,
                                         names->compatibilityMode(m_pHostDb))
        && static_cast<unsigned long>(built.length()) > characters)
        return Tavo::eStringTooLong;
    m_name = built;
    m_nameBuilt = 1;
    return Tavo::eOk;
}

// Erases the host record that lookUpHostRecord left open, to free its name. The record is closed
// and its id cleared even when the erase fails.
Tavo::ErrorStatus KtDbXrefSymbolTable::purgeIdenticalHostRecord()
{
    KtDbSymbolTableRecord *&host = *getHostRecord();
    if (host == nullptr)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = Tavo::eOk;
    // Tells whether this call raised the open mode. Only then is it lowered again, so a record
    // that was already open for write keeps that mode.
    const bool upgraded = xrefMergeUpgrade(host, es);
    if (es == Tavo::eOk)
        es = host->erase(true);
    if (upgraded)
        (void)host->downgradeOpen();
    closeRecord(host);
    m_hostRecordId = KtDbObjectId();
    return es;
}

// Switches the record between the two states. One that is not dependent becomes dependent and
// resolved and gets the current xref block id; one that is dependent loses its block id and both
// resolved flags, but keeps the dependent flag.
Tavo::ErrorStatus KtDbXrefSymbolTable::updateXrefRecordState()
{
    KtDbSymbolTableRecord *record = *getXrefRecord();
    if (record == nullptr)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = Tavo::eOk;
    const bool upgraded = xrefMergeUpgrade(record, es);
    if (es != Tavo::eOk)
        return es;
    KtDbSymbolTableRecordImp *imp = xrefMergeRecordImp(record);
    if (!record->isDependent()) {
        (void)imp->setFlags(static_cast<std::uint16_t>(imp->flags()
                                                       | KtDbSymbolTableRecordImp::kDependent
                                                       | KtDbSymbolTableRecordImp::kResolved));
        es = imp->setXrefBlockId(currentXrefBlockId());
    } else {
        (void)imp->setXrefBlockId(KtDbObjectId());
        (void)imp->setFlags(
                static_cast<std::uint16_t>(imp->flags()
                                           & ~(KtDbSymbolTableRecordImp::kResolved
                                               | KtDbSymbolTableRecordImp::kResolvedExtra)));
    }
    // The name goes in only if one was built or given by setNewXrefName; otherwise the record
    // keeps the name it has.
    if (es == Tavo::eOk && m_nameBuilt)
        es = imp->updateName(m_name.kwszPtr());
    if (upgraded)
        (void)record->downgradeOpen();
    return es;
}

void KtDbXrefSymbolTable::setNewXrefName(const wchar_t *name)
{
    m_name = name != nullptr ? name : L"";
    m_nameBuilt = 1;
}

// Takes the record from the host member, so a kind must set that member first. With none set there
// is nothing to add, and the answer is eOk.
Tavo::ErrorStatus KtDbXrefSymbolTable::addRecordToHostTable()
{
    KtDbSymbolTableRecord *host = *getHostRecord();
    if (host == nullptr)
        return Tavo::eOk;
    if (m_pHostTable == nullptr)
        return Tavo::eNullObjectPointer;
    Tavo::ErrorStatus es = Tavo::eOk;
    const bool upgraded = xrefMergeUpgrade(m_pHostTable, es);
    if (es != Tavo::eOk)
        return es;
    es = xrefMergeTableImp(m_pHostTable)->addRecord(m_hostRecordId, host, false);
    if (upgraded)
        (void)m_pHostTable->downgradeOpen();
    return es;
}

bool KtDbXrefSymbolTable::isVisretain() const
{
    return m_pHostDb != nullptr && m_pHostDb->visretain();
}

// Merges a single record, outside the table walk. True also covers a record that needs no merging.
bool KtDbXrefSymbolTable::cloneXrefSymbolTableRecord(KtDbObjectId id, KtDbIdMapping &mapping)
{
    if (!checkNeedCloneRecord(id))
        return true;
    const int answer = checkGenerateIdenticalRecord();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (answer == 0)
        es = cloneXrefRecordToHost(mapping);
    else if (answer == 1)
        es = redirectorToIdenticalRecord();
    return es == Tavo::eOk;
}

// Needs a successful initialize before it, since the table id comes from the kind and the host
// table must be open. The host table stays open afterwards, and cloneXrefSymbolTables closes it.
Tavo::ErrorStatus KtDbXrefSymbolTable::cloneXrefSymbolTable(const KtArray<KtDbObjectId> &skipList,
                                                            KtDbIdMapping &mapping)
{
    m_skipList = skipList;
    std::unique_ptr<KtDbSymbolTableIterator> iterator;
    Tavo::ErrorStatus es = xrefTableIterator(getSymbolTableId(), true, iterator);
    if (es != Tavo::eOk)
        return es;
    if (iterator == nullptr)
        return Tavo::eOutOfMemory;
    for (; !iterator->done(); iterator->step(true, true)) {
        KtDbObjectId id;
        es = iterator->getRecordId(id);
        if (es != Tavo::eOk)
            break;
        if (!checkNeedCloneRecord(id))
            continue;
        const int answer = checkGenerateIdenticalRecord();
        Tavo::ErrorStatus action = Tavo::eOk;
        if (answer == 0)
            action = cloneXrefRecordToHost(mapping);
        else if (answer == 1)
            action = redirectorToIdenticalRecord();
        else
            break;
        if (action != Tavo::eOk)
            break;
    }
    iterator.reset();
    closeAllData(false);
    return es;
}

// ---- Registration ---------------------------------------------------------------------------

void KtDbXrefSymbolTable::rxInitMergers()
{
    KtDbXrefSymbolTable::rxInit();
}

// Needs rxInitMergers first, as the class descriptor is the key and nothing is registered without
// it. Calling it again is harmless, because slots already filled are passed over.
void KtDbXrefSymbolTable::addExtensions()
{
    KtRxClass *key = KtDbXrefSymbolTable::desc();
    if (key == nullptr)
        return;
    for (int kind = 0; kind < kXrefMergeKinds; ++kind) {
        KtRxClass *table = xrefMergeTableClass(kind);
        if (g_xrefMergers[kind] != nullptr || table == nullptr)
            continue;
        g_xrefMergers[kind] = xrefMergeNewMerger(kind);
        (void)table->addX(key, g_xrefMergers[kind]);
    }
}

// Takes each merger off its table class before deleting it, so that a later query cannot return a
// deleted object. Cleared slots let addExtensions register anew.
void KtDbXrefSymbolTable::removeExtensions()
{
    KtRxClass *key = KtDbXrefSymbolTable::desc();
    for (int kind = 0; kind < kXrefMergeKinds; ++kind) {
        if (g_xrefMergers[kind] == nullptr)
            continue;
        KtRxClass *table = xrefMergeTableClass(kind);
        if (table != nullptr && key != nullptr)
            (void)table->delX(key);
        delete g_xrefMergers[kind];
        g_xrefMergers[kind] = nullptr;
    }
}

// Null means that the class has no merger under this key, which the merge treats as an error. The
// object returned stays owned by the registration, so callers must not delete it.
KtDbXrefSymbolTable *KtDbXrefSymbolTable::mergerOf(const KtRxClass *tableClass)
{
    KtRxClass *key = KtDbXrefSymbolTable::desc();
    if (tableClass == nullptr || key == nullptr)
        return nullptr;
    return KtDbXrefSymbolTable::cast(const_cast<KtRxClass *>(tableClass)->queryX(key));
}

// ---- Dimension styles -----------------------------------------------------------------------

KtDbXrefDimStyleTable::KtDbXrefDimStyleTable() = default;

// Records have to be closed at this level, before the base destructor runs. A virtual call made
// from a destructor does not reach a further derived class, so the qualified name shows what runs.
KtDbXrefDimStyleTable::~KtDbXrefDimStyleTable()
{
    KtDbXrefDimStyleTable::closeAllData(true);
}

void KtDbXrefDimStyleTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefDimStyleTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->dimStyleTableId() : KtDbObjectId();
}

bool KtDbXrefDimStyleTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->dimStyleTableId());
}

int KtDbXrefDimStyleTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

// In the usual case the built name holds a bar, as in SITE|DIM1, so the answer is 0 and the style
// moves into the host. The host is searched only for a name with neither a bar nor a leading
// asterisk. A name that cannot be built gives -1.
int KtDbXrefDimStyleTable::checkGenerateIdenticalRecord()
{
    if (buildingXrefName() != Tavo::eOk)
        return -1;
    const KtDbSymbolUtilities::Services *names = xrefMergeNames();
    const wchar_t *name = m_name.kwszPtr();
    if (names != nullptr && !names->hasVerticalBar(name) && name[0] != L'*')
        return getHostRecordDataByXrefName(false);
    return 0;
}

// Nothing is cloned, so the mapping is not used. The state is updated before the record is added
// so that the host table receives it under its prefixed name; under its plain name it could meet a
// host style called the same.
Tavo::ErrorStatus KtDbXrefDimStyleTable::cloneXrefRecordToHost(KtDbIdMapping &)
{
    Tavo::ErrorStatus es = updateXrefRecordState();
    if (es != Tavo::eOk)
        return es;
    // The record itself moves into the host's table.
    m_pHostRecord = m_pXrefRecord;
    es = addRecordToHostTable();
    if (es != Tavo::eOk)
        return es;
    fireRedirectedNotify();
    return Tavo::eOk;
}

// ---- Registered applications ----------------------------------------------------------------

KtDbXrefRegAppTable::KtDbXrefRegAppTable() = default;

KtDbXrefRegAppTable::~KtDbXrefRegAppTable()
{
    KtDbXrefRegAppTable::closeAllData(true);
}

void KtDbXrefRegAppTable::closeAllData(bool all)
{
    KtDbXrefSymbolTable::closeAllData(all);
}

KtDbObjectId KtDbXrefRegAppTable::getSymbolTableId() const
{
    return m_pXrefDb != nullptr ? m_pXrefDb->regAppTableId() : KtDbObjectId();
}

bool KtDbXrefRegAppTable::initialize(KtDbDatabase *hostDb)
{
    return hostDb != nullptr && openHostTable(hostDb->regAppTableId());
}

int KtDbXrefRegAppTable::getHostRecordDataByXrefName(bool openErased)
{
    return lookUpHostRecord(openErased);
}

int KtDbXrefRegAppTable::checkGenerateIdenticalRecord()
{
    // Applications keep their names.
    return getHostRecordDataByXrefName(false);
}

// The host already has this application name, so references to the xref's record are led to the
// host's.
Tavo::ErrorStatus KtDbXrefRegAppTable::redirectorToIdenticalRecord()
{
    return redirectedRecord();
}

// Unlike a dimension style, the record is copied: deepClone makes a new one with the host table as
// its owner and notes the pair in the mapping. mergeSymbolTablesToHostDb later uses such pairs to
// redirect the originals.
Tavo::ErrorStatus KtDbXrefRegAppTable::cloneXrefRecordToHost(KtDbIdMapping &mapping)
{
    if (m_pXrefRecord == nullptr || m_pHostTable == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbObject *clone = nullptr;
    Tavo::ErrorStatus es = m_pXrefRecord->deepClone(m_pHostTable, clone, mapping, true);
    if (es != Tavo::eOk)
        return es;
    // The cast gives the same open object, which is now closed through m_pHostRecord. A clone of
    // another type never gets into that member, so it is closed by hand.
    m_pHostRecord = KtDbSymbolTableRecord::cast(clone);
    if (m_pHostRecord == nullptr) {
        if (clone != nullptr)
            (void)clone->close();
        return Tavo::eWrongObjectType;
    }
    m_hostRecordId = clone->objectId();
    es = addRecordToHostTable();
    if (es != Tavo::eOk)
        return es;
    fireRedirectedNotify();
    return Tavo::eOk;
}

// ---- Plot style names -----------------------------------------------------------------------

KtDbXrefDictionary::KtDbXrefDictionary(KtDbDatabase *hostDb, KtDbDatabase *xrefDb)
    : m_pHostDb(hostDb), m_pXrefDb(xrefDb)
{
    // Each dictionary is opened for read and held until the destructor. One that does not open is
    // simply not stored, and the methods check for that: without the xref's, resolveDictionary
    // answers eInvalidInput; without the host's, addXrefDictionaryToHost does.
    KtDbDictionaryWithDefault *dict = nullptr;
    if (hostDb != nullptr && hostDb->getPlotStyleNameDictionary(dict, KtDb::kForRead) == Tavo::eOk)
        m_pHostDict = dict;
    dict = nullptr;
    if (xrefDb != nullptr && xrefDb->getPlotStyleNameDictionary(dict, KtDb::kForRead) == Tavo::eOk)
        m_pXrefDict = dict;
}

KtDbXrefDictionary::~KtDbXrefDictionary()
{
    closeEntries();
    if (m_pHostDict != nullptr)
        (void)m_pHostDict->close();
    if (m_pXrefDict != nullptr)
        (void)m_pXrefDict->close();
}

void KtDbXrefDictionary::closeEntries()
{
    // Both members may hold the same object, which must be closed only once.
    if (m_pHostEntry != nullptr && m_pHostEntry != m_pXrefEntry)
        (void)m_pHostEntry->close();
    if (m_pXrefEntry != nullptr)
        (void)m_pXrefEntry->close();
    m_pHostEntry = nullptr;
    m_pXrefEntry = nullptr;
}

// Makes entryId the current entry and notes its name, as checkNeedCloneRecord does for table
// records. False tells the loop to pass over the entry: it is null, already redirected, cannot be
// opened, or is owned by another database.
bool KtDbXrefDictionary::processXrefDictionary(KtDbObjectId entryId)
{
    closeEntries();
    m_xrefEntryId = entryId;
    m_hostEntryId = KtDbObjectId();
    m_entryName = L"";
    if (entryId.isNull() || xrefMergeIsRedirected(entryId))
        return false;
    if (ktdbOpenKtDbObject(m_pXrefEntry, entryId, KtDb::kForRead) != Tavo::eOk) {
        m_pXrefEntry = nullptr;
        return false;
    }
    if (m_pXrefDict != nullptr)
        (void)m_pXrefDict->nameAt(entryId, m_entryName);
    return m_pXrefEntry->ownerId().database() == m_pXrefDb;
}

// Entries match by name alone; their contents are not compared. On true the host's entry is open
// and its id kept for the redirection. An entry without a name never matches.
bool KtDbXrefDictionary::checkIdenticalDictionary()
{
    if (m_pHostDict == nullptr || m_entryName.isEmpty())
        return false;
    KtDbObjectId id;
    if (m_pHostDict->getAt(m_entryName.kwszPtr(), id) != Tavo::eOk || id.isNull())
        return false;
    if (ktdbOpenKtDbObject(m_pHostEntry, id, KtDb::kForRead) != Tavo::eOk) {
        m_pHostEntry = nullptr;
        return false;
    }
    m_hostEntryId = id;
    return true;
}

Tavo::ErrorStatus KtDbXrefDictionary::redirectorToIdenticalDictionary()
{
    if (m_pHostEntry == nullptr || m_pXrefEntry == nullptr)
        return Tavo::eInvalidInput;
    // Closing clears the pointers but not the two ids, which the redirection still needs.
    closeEntries();
    if (m_hostEntryId.isNull() || m_xrefEntryId.isNull())
        return Tavo::eNullObjectId;
    return xrefMergeRedirect(m_xrefEntryId, m_hostEntryId, false);
}

// The xref's entry is not moved. A new placeholder takes its name in the host's dictionary, and
// the old id is then redirected to the placeholder.
Tavo::ErrorStatus KtDbXrefDictionary::addXrefDictionaryToHost()
{
    if (m_pHostDict == nullptr || m_xrefEntryId.isNull() || m_entryName.isEmpty())
        return Tavo::eInvalidInput;
    auto *holder = new KtDbPlaceHolder;
    if (holder == nullptr)
        return Tavo::eOutOfMemory;
    Tavo::ErrorStatus es = Tavo::eOk;
    const bool upgraded = xrefMergeUpgrade(m_pHostDict, es);
    if (es == Tavo::eOk)
        es = m_pHostDict->setAt(m_entryName.kwszPtr(), holder, m_hostEntryId);
    if (upgraded)
        (void)m_pHostDict->downgradeOpen();
    // A placeholder the dictionary did not take is still owned here and has to be deleted. Once
    // setAt has succeeded it belongs to the host database and may only be closed.
    if (es != Tavo::eOk) {
        delete holder;
        return es;
    }
    (void)holder->close();
    closeEntries();
    return xrefMergeRedirect(m_xrefEntryId, m_hostEntryId, false);
}

Tavo::ErrorStatus KtDbXrefDictionary::resolveDictionary()
{
    if (m_pXrefDict == nullptr)
        return Tavo::eInvalidInput;
    // The ids are gathered first, so the iterator is gone before the first entry is redirected.
    KtArray<KtDbObjectId> entries;
    KtDbDictionaryIterator *iterator = m_pXrefDict->newIterator();
    for (; iterator != nullptr && !iterator->done(); iterator->next())
        entries.append(iterator->objectId());
    delete iterator;
    for (int i = 0; i < entries.length(); ++i) {
        if (!processXrefDictionary(entries[i]))
            continue;
        const Tavo::ErrorStatus es = checkIdenticalDictionary() ? redirectorToIdenticalDictionary()
                                                                : addXrefDictionaryToHost();
        // Stops at the first failure; entries handled before it stay redirected.
        if (es != Tavo::eOk) {
            closeEntries();
            return es;
        }
    }
    closeEntries();
    return Tavo::eOk;
}

// ---- The manager's merge --------------------------------------------------------------------

Tavo::ErrorStatus KtDbXrefManager::getSkipListWithXref(KtDbDatabase *xrefDb,
                                                       KtArray<KtDbObjectId> &list)
{
    // Gathers the erased block records that are external or overlay references. The list is
    // emptied first, so nothing from an earlier call is left in it.
    list.removeAll();
    if (xrefDb == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbBlockTable *table = nullptr;
    Tavo::ErrorStatus es = xrefDb->getBlockTable(table, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    std::unique_ptr<KtDbSymbolTableIterator> iterator;
    es = xrefTableIterator(table, false, iterator);
    if (es != Tavo::eOk)
        return es;
    for (; iterator != nullptr && !iterator->done(); iterator->step(true, false)) {
        KtDbObjectId id;
        if (iterator->getRecordId(id) != Tavo::eOk || !id.isErased())
            continue;
        KtDbBlockTableRecord *block = nullptr;
        // Opened with erased records allowed, since only erased ones get this far. One that still
        // does not open is listed as well, because its kind cannot be checked.
        if (ktdbOpenObjectAs(id, block, KtDb::kForRead, true) != Tavo::eOk) {
            list.append(id);
            continue;
        }
        if (block->isFromExternalReference() || block->isFromOverlayReference())
            list.append(id);
        (void)block->close();
    }
    return Tavo::eOk;
}

// Once the arguments are accepted, each error return has ended the deep clone with abortDeepClone,
// so the caller must not abort it again.
Tavo::ErrorStatus KtDbXrefManager::cloneXrefSymbolTables(KtDbDatabase *xrefDb,
                                                         KtDbIdMapping &mapping)
{
    KtDbDatabase *host = hostDatabase();
    KtDbImpDatabase *hostImp =
            host != nullptr ? KtDbSystemInternals::getImpDatabase(host) : nullptr;
    if (xrefDb == nullptr || hostImp == nullptr)
        return Tavo::eNullObjectPointer;
    KtArray<KtDbObjectId> skipList;
    (void)getSkipListWithXref(xrefDb, skipList);
    for (int kind = 0; kind < kXrefMergeKinds; ++kind) {
        KtDbXrefSymbolTable *merger = KtDbXrefSymbolTable::mergerOf(xrefMergeTableClass(kind));
        if (merger == nullptr) {
            hostImp->abortDeepClone(mapping);
            return Tavo::eNotImplementedYet;
        }
        // Registered applications are redirected even when dictionaries are kept: they carry the
        // same plain name in both drawings, so the host's record serves for both.
        const bool keep = kind == kXrefMergeRegApp ? false : keepDictionaries();
        Tavo::ErrorStatus es = Tavo::eOk;
        if (merger->initialize(xrefDb, this, m_nestedQueue, keep)) {
            es = merger->cloneXrefSymbolTable(skipList, mapping);
            if (es != Tavo::eOk)
                hostImp->abortDeepClone(mapping);
        }
        // Runs on failure too. The merger is shared, and a record or table left open in it would
        // stay open after this merge.
        merger->closeAllData(true);
        if (es != Tavo::eOk)
            return es;
    }
    // With dictionaries kept, the plot style names and the walk over redirected stubs are both
    // left out.
    if (keepDictionaries())
        return Tavo::eOk;
    {
        // The inner block makes the helper's destructor close both dictionaries before the handle
        // table is walked.
        KtDbXrefDictionary dictionary(host, xrefDb);
        const Tavo::ErrorStatus es = dictionary.resolveDictionary();
        if (es != Tavo::eOk) {
            hostImp->abortDeepClone(mapping);
            return es;
        }
    }
    // References to records mapped onto host records are translated to those records.
    KtDbImpDatabase *xrefImp = KtDbSystemInternals::getImpDatabase(xrefDb);
    KtDbHandleTable *handles = xrefImp != nullptr ? xrefImp->handleTable() : nullptr;
    if (handles == nullptr)
        return Tavo::eOk;
    KtDbStubTableIterator walk(handles);
    for (walk.start(); !walk.done(); walk.next()) {
        KtDbStub *stub = walk.stub();
        if (stub == nullptr || !stub->isSet(KtDbStub::kRedirected))
            continue;
        KtDbStub *target = stub->resolved();
        // A stub that resolves to nothing or to itself has no host record to translate to.
        if (target == nullptr || target == stub)
            continue;
        (void)mapping.assign(
                KtDbIdPair(KtDbObjectId(stub), KtDbObjectId(target), false, false, true));
    }
    return Tavo::eOk;
}

// The order matters: the mapping gets its rule and context before beginDeepClone, the tables are
// merged between begin and end, and the originals are redirected last. A failure in endDeepClone
// therefore returns before the cloned pairs are redirected.
Tavo::ErrorStatus KtDbXrefManager::mergeSymbolTablesToHostDb(KtDbDatabase *xrefDb)
{
    KtDbDatabase *host = hostDatabase();
    KtDbImpDatabase *hostImp =
            host != nullptr ? KtDbSystemInternals::getImpDatabase(host) : nullptr;
    if (xrefDb == nullptr || hostImp == nullptr)
        return Tavo::eNullObjectPointer;
    KtDbIdMapping mapping;
    KtDbImpIdMapping *mappingImp = KtDbSystemInternals::getImpIdMapping(&mapping);
    if (mappingImp == nullptr)
        return Tavo::eOutOfMemory;
    mappingImp->setDuplicateRecordCloning(
            static_cast<KtDb::DuplicateRecordCloning>(kXrefMergeDuplicateRule));
    mappingImp->setDeepCloneContext(static_cast<KtDb::DeepCloneType>(kXrefMergeCloneContext));
    Tavo::ErrorStatus es = hostImp->beginDeepClone(mapping, xrefDb, host);
    if (es != Tavo::eOk)
        return es;
    // No abort here on an error, as cloneXrefSymbolTables has already done it.
    es = cloneXrefSymbolTables(xrefDb, mapping);
    if (es != Tavo::eOk)
        return es;
    es = hostImp->endDeepClone(mapping, true);
    if (es != Tavo::eOk)
        return es;
    // Each cloned record of the xref drawing now stands for its clone in the host.
    KtDbIdMappingIter iterator(mapping);
    for (iterator.start(); !iterator.done(); iterator.next()) {
        KtDbIdPair pair;
        if (!iterator.getMap(pair))
            break;
        // If record A was cloned to B, the id of A leads to B from here on. A pair that maps an id
        // to itself is passed over, as there is nothing to redirect.
        if (pair.isCloned() && pair.key() != pair.value())
            (void)xrefMergeRedirect(pair.key(), pair.value(), false);
    }
    return Tavo::eOk;
}
