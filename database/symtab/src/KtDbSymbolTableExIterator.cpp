// The extended walk over one symbol table: patterns, filters, a held record and the name array.

#include "KtDbSymbolTableExIterator.h"

#include "KtDbBlockTable.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbLayerTable.h"
#include "KtDbLinetypeTable.h"
#include "KtDbRegAppTable.h"
#include "KtDbSymbolServicesImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbTransactionManager.h"
#include "KtDbUCSTable.h"
#include "KtDbViewTable.h"
#include "KtDbViewportTable.h"
#include "TavoFlatUtil.h"
#include "TavoMemory.h"

#include <algorithm>
#include <cwchar>

namespace {

// The block flag of a block that an external reference defines.
constexpr std::uint16_t kExIteratorXrefBlockFlag = 0x04;

const KtDbSymbolUtilities::Services &exIteratorServices()
{
    return KtDbSymbolUtilities::ServicesImp::scgSymbolUtilSvc;
}

// Hands a typed table out as a symbol table.
template <class Table>
Tavo::ErrorStatus
exIteratorOpen(KtDbSymbolTable *&out, KtDb::OpenMode mode, KtDbDatabase *db,
               Tavo::ErrorStatus (KtDbSymbolUtilities::Services::*open)(Table *&, KtDb::OpenMode,
                                                                        KtDbDatabase *) const)
{
    Table *table = nullptr;
    const Tavo::ErrorStatus es = (exIteratorServices().*open)(table, mode, db);
    out = table;
    return es;
}

} // namespace

namespace KtDbSymbolUtilities {

bool compareIdNamePair(const IdNamePair &first, const IdNamePair &second)
{
    return ktdbCompareSymbolNames(first.name.kwszPtr(), second.name.kwszPtr()) < 0;
}

SymbolTableExIterator::SymbolTableExIterator(KtDbDatabase *db, int options, KtDbObjectId,
                                             KtTransaction *transaction)
    : m_options(options), m_db(db), m_transaction(transaction)
{}

SymbolTableExIterator::SymbolTableExIterator(KtDbDatabase *db, int options, const wchar_t *pattern,
                                             bool keepOpen, KtTransaction *transaction)
    : m_options(options), m_keepOpen(keepOpen), m_db(db), m_transaction(transaction)
{
    if ((options & kWildcardCase) && (!pattern || !*pattern))
        m_status = Tavo::eInvalidInput;
}

SymbolTableExIterator::~SymbolTableExIterator()
{
    reset();
}

bool SymbolTableExIterator::done()
{
    return done(m_transaction);
}

KtDbSymbolTableIterator *SymbolTableExIterator::createIterator(KtDbDatabase *db)
{
    releaseHeld();
    delete m_iterator;
    m_iterator = nullptr;
    m_matched = false;
    m_db = db;
    KtDbSymbolTable *table = nullptr;
    m_status = openSymbolTable(table, KtDb::kForRead, db);
    if (m_status != Tavo::eOk)
        return nullptr;
    KtDbSymbolTableIterator *iterator = nullptr;
    m_status = table->newIterator(iterator, true, !hasOption(kIncludeErased));
    (void)table->close();
    if (m_status != Tavo::eOk) {
        delete iterator;
        return nullptr;
    }
    m_iterator = iterator;
    return iterator;
}

bool SymbolTableExIterator::maybeDepend()
{
    return false;
}

bool SymbolTableExIterator::checkValid(KtDbSymbolTableRecord *)
{
    return true;
}

bool SymbolTableExIterator::nameMatches(const wchar_t *name) const
{
    if (!name)
        return false;
    if (!hasOption(kExactCase | kWildcardNoCase | kWildcardCase))
        return ktdbCompareSymbolNames(name, m_pattern) == 0;
    if (hasOption(kWildcardCase))
        return ktutWcMatchEx(name, m_pattern, false);
    if (hasOption(kWildcardNoCase))
        return ktutWcMatchEx(name, m_pattern, true);
    return std::wcscmp(name, m_pattern) == 0;
}

bool SymbolTableExIterator::done(KtTransaction *transaction)
{
    if (arrayInUse())
        return m_position >= static_cast<int>(m_names.size());
    if (!m_iterator)
        return true;
    if (m_pattern || hasOption(kDependentOnly) || maybeDepend()) {
        for (;;) {
            if (m_matched)
                return false;
            if (m_iterator->done())
                break;
            KtDbSymbolTableRecord *record = nullptr;
            if (curTableRecord(record, KtDb::kForRead, transaction) == Tavo::eOk) {
                m_matched = hasOption(kDependentOnly) ? record->isDependent() : true;
                if (m_matched && m_pattern) {
                    const wchar_t *name = nullptr;
                    (void)record->getName(name);
                    m_matched = nameMatches(name);
                }
                if (m_matched)
                    m_matched = checkValid(record);
                if (!transaction) {
                    if (!m_keepOpen)
                        (void)record->close();
                    else if (!m_matched)
                        releaseHeld();
                }
            }
            if (m_matched)
                return false;
            m_iterator->step(true, !hasOption(kIncludeErased));
        }
    }
    return !m_matched && m_iterator->done();
}

void SymbolTableExIterator::prepare(const wchar_t *pattern)
{
    if (m_pattern) {
        void *p = m_pattern;
        ktutDelBuffer(p);
        m_pattern = nullptr;
    }
    m_names.clear();
    m_position = -1;
    if (m_status != Tavo::eOk)
        return;
    if (pattern && ktutNewString(pattern, m_pattern) != Tavo::eOk)
        m_pattern = nullptr;
    if (isSortNameArrayBuilded())
        buildSortedArray();
}

void SymbolTableExIterator::step()
{
    if (arrayInUse()) {
        if (m_position < static_cast<int>(m_names.size()))
            ++m_position;
        return;
    }
    releaseHeld();
    if (m_iterator)
        m_iterator->step(true, !hasOption(kIncludeErased));
    m_matched = false;
}

Tavo::ErrorStatus SymbolTableExIterator::record(KtDbSymbolTableRecord *&record,
                                                KtTransaction *transaction, KtDb::OpenMode mode)
{
    record = nullptr;
    if (arrayInUse()) {
        if (m_position >= static_cast<int>(m_names.size()))
            return Tavo::eIteratorDone;
        if (transaction)
            return recordFromTransaction(record, m_names[m_position].id, mode, transaction);
        KtDbObject *object = nullptr;
        const Tavo::ErrorStatus es =
                ktdbOpenKtDbObject(object, m_names[m_position].id, mode, false);
        if (es != Tavo::eOk)
            return es;
        record = KtDbSymbolTableRecord::cast(object);
        if (record)
            return Tavo::eOk;
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    if (!m_iterator)
        return Tavo::eInvalidOpenState;
    if (done(m_transaction))
        return Tavo::eIteratorDone;
    return curTableRecord(record, mode, transaction);
}

Tavo::ErrorStatus SymbolTableExIterator::record(KtDbSymbolTableRecord *&out, KtDb::OpenMode mode)
{
    return record(out, m_transaction, mode);
}

Tavo::ErrorStatus SymbolTableExIterator::curTableRecord(KtDbSymbolTableRecord *&record,
                                                        KtDb::OpenMode mode,
                                                        KtTransaction *transaction)
{
    if (transaction)
        return curTableRecordFromTransaction(record, mode, transaction);
    return curTableRecordFromTable(record, mode);
}

Tavo::ErrorStatus SymbolTableExIterator::curTableRecordFromTransaction(
        KtDbSymbolTableRecord *&record, KtDb::OpenMode mode, KtTransaction *transaction)
{
    record = nullptr;
    if (!m_iterator)
        return Tavo::eInvalidOpenState;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = m_iterator->getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return recordFromTransaction(record, id, mode, transaction);
}

Tavo::ErrorStatus SymbolTableExIterator::recordFromTransaction(KtDbSymbolTableRecord *&record,
                                                               KtDbObjectId id, KtDb::OpenMode mode,
                                                               KtTransaction *transaction) const
{
    record = nullptr;
    // The transaction keeps what it opens until it ends: nothing here is closed.
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es =
            transaction->getObject(object, id, mode, hasOption(kIncludeErased));
    if (es != Tavo::eOk)
        return es;
    record = KtDbSymbolTableRecord::cast(object);
    return record ? Tavo::eOk : Tavo::eNotThatKindOfClass;
}

Tavo::ErrorStatus SymbolTableExIterator::curTableRecordFromTable(KtDbSymbolTableRecord *&record,
                                                                 KtDb::OpenMode mode)
{
    record = nullptr;
    if (!m_iterator)
        return Tavo::eInvalidOpenState;
    if (m_keepOpen && m_held) {
        if (mode == KtDb::kForWrite && m_heldMode == KtDb::kForRead) {
            const Tavo::ErrorStatus es = m_held->upgradeOpen();
            if (es != Tavo::eOk)
                return es;
            m_heldMode = KtDb::kForWrite;
        }
        record = KtDbSymbolTableRecord::cast(m_held);
        return Tavo::eOk;
    }
    const Tavo::ErrorStatus es = m_iterator->getRecord(record, mode, hasOption(kIncludeErased));
    if (es == Tavo::eOk && m_keepOpen) {
        m_held = record;
        m_heldMode = mode;
    }
    return es;
}

Tavo::ErrorStatus SymbolTableExIterator::recordId(KtDbObjectId &id)
{
    if (arrayInUse()) {
        if (m_position >= static_cast<int>(m_names.size()))
            return Tavo::eIteratorDone;
        id = m_names[m_position].id;
        return Tavo::eOk;
    }
    if (!m_iterator)
        return Tavo::eInvalidOpenState;
    if (done(m_transaction))
        return Tavo::eIteratorDone;
    return m_iterator->getRecordId(id);
}

KtDbObjectId SymbolTableExIterator::recordId() const
{
    return isCurIndexValid() ? m_names[m_position].id : KtDbObjectId();
}

KtString SymbolTableExIterator::symRecName() const
{
    return isCurIndexValid() ? m_names[m_position].name : KtString();
}

bool SymbolTableExIterator::isSortNameArrayBuilded() const
{
    return hasOption(kSortedArray | kTableOrderArray | kSortedArray2);
}

bool SymbolTableExIterator::isCurIndexValid() const
{
    return isSortNameArrayBuilded() && !m_names.empty() && m_position >= 0
           && m_position < static_cast<int>(m_names.size());
}

void SymbolTableExIterator::releaseHeld()
{
    if (m_held)
        (void)m_held->close();
    m_held = nullptr;
    m_heldMode = KtDb::kForRead;
}

void SymbolTableExIterator::reset()
{
    releaseHeld();
    delete m_iterator;
    m_iterator = nullptr;
    if (m_pattern) {
        void *p = m_pattern;
        ktutDelBuffer(p);
        m_pattern = nullptr;
    }
    m_names.clear();
    m_position = -1;
    m_matched = false;
}

Tavo::ErrorStatus SymbolTableExIterator::close()
{
    reset();
    return Tavo::eOk;
}

void SymbolTableExIterator::buildSortedArray()
{
    KtDbSymbolTable *table = nullptr;
    if (openSymbolTable(table, KtDb::kForRead, m_db) != Tavo::eOk)
        return;
    const int count = table->numRecords();
    (void)table->close();
    if (count > 0) {
        while (!done(m_transaction)) {
            KtDbSymbolTableRecord *found = nullptr;
            if (record(found, m_transaction, KtDb::kForRead) == Tavo::eOk) {
                IdNamePair pair;
                pair.id = found->objectId();
                (void)found->getName(pair.name);
                m_names.push_back(pair);
                // A held record is released by step.
                if (!m_transaction && !m_keepOpen)
                    (void)found->close();
            }
            step();
        }
    }
    if (!m_transaction) {
        releaseHeld();
        delete m_iterator;
        m_iterator = nullptr;
    }
    m_position = 0;
    if (hasOption(kSortedArray | kSortedArray2))
        std::stable_sort(m_names.begin(), m_names.end(), compareIdNamePair);
}

Tavo::ErrorStatus KtDbBlockTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                            KtDb::OpenMode mode, KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbBlockTable);
}

bool KtDbBlockTableExIterator::maybeDepend()
{
    return true;
}

bool KtDbBlockTableExIterator::checkValid(KtDbSymbolTableRecord *record)
{
    if (!hasOption(kXrefBlocksOnly))
        return true;
    const auto *imp = static_cast<const KtDbSymbolTableRecordImp *>(
            KtDbSystemInternals::getImpObject(record));
    return (imp->flags() & kExIteratorXrefBlockFlag) != 0;
}

Tavo::ErrorStatus KtDbDimStyleTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                               KtDb::OpenMode mode,
                                                               KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbDimStyleTable);
}

Tavo::ErrorStatus KtDbLinetypeTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                               KtDb::OpenMode mode,
                                                               KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbLinetypeTable);
}

Tavo::ErrorStatus KtDbRegAppTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                             KtDb::OpenMode mode, KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbRegAppTable);
}

Tavo::ErrorStatus KtDbTextStyleTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                                KtDb::OpenMode mode,
                                                                KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbTextStyleTable);
}

bool KtDbTextStyleTableExIterator::maybeDepend()
{
    return true;
}

bool KtDbTextStyleTableExIterator::checkValid(KtDbSymbolTableRecord *record)
{
    const KtDbTextStyleTableRecord *style = KtDbTextStyleTableRecord::cast(record);
    if (!style)
        return false;
    if (style->isShapeFile())
        return !hasOption(kNoShapeFiles);
    return !hasOption(kShapeFilesOnly);
}

Tavo::ErrorStatus KtDbUCSTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                          KtDb::OpenMode mode, KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbUCSTable);
}

Tavo::ErrorStatus KtDbViewTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                           KtDb::OpenMode mode, KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbViewTable);
}

Tavo::ErrorStatus KtDbViewportTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                               KtDb::OpenMode mode,
                                                               KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbViewportTable);
}

Tavo::ErrorStatus KtDbLayerTableExIterator::openSymbolTable(KtDbSymbolTable *&table,
                                                            KtDb::OpenMode mode, KtDbDatabase *db)
{
    return exIteratorOpen(table, mode, db, &Services::openKtDbLayerTable);
}

SymbolTableExIterator *newSymbolTableExIterator(int kind, KtDbDatabase *db, int options,
                                                const wchar_t *pattern, bool keepOpen,
                                                KtTransaction *transaction)
{
    switch (kind) {
    case kBlockTable:
        return new KtDbBlockTableExIterator(db, options, pattern, keepOpen, transaction);
    case kDimStyleTable:
        return new KtDbDimStyleTableExIterator(db, options, pattern, keepOpen, transaction);
    case kLinetypeTable:
        return new KtDbLinetypeTableExIterator(db, options, pattern, keepOpen, transaction);
    case kRegAppTable:
        return new KtDbRegAppTableExIterator(db, options, pattern, keepOpen, transaction);
    case kTextStyleTable:
        return new KtDbTextStyleTableExIterator(db, options, pattern, keepOpen, transaction);
    case kUCSTable:
        return new KtDbUCSTableExIterator(db, options, pattern, keepOpen, transaction);
    case kViewTable:
        return new KtDbViewTableExIterator(db, options, pattern, keepOpen, transaction);
    case kViewportTable:
        return new KtDbViewportTableExIterator(db, options, pattern, keepOpen, transaction);
    case kLayerTable:
        return new KtDbLayerTableExIterator(db, options, pattern, keepOpen, transaction);
    default:
        return nullptr;
    }
}

} // namespace KtDbSymbolUtilities
