// The symbol services: reserved names, the order of names, validation, repair and the
// conversion between block names and drawing paths.

#include "KtDbSymbolUtilities.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolNameRules.h"
#include "KtDbSymbolServicesImp.h"
#include "KtDbSymbolTable.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbUCSTable.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbViewTable.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "TavoFlatUtil.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <cwchar>
#include <new>
#include <vector>

namespace {

constexpr const wchar_t *kInsertExtensions = L"dwg;dxf";

inline std::uint32_t svcFoldedCode(wchar_t c)
{
    // ASCII settles in place; everything else goes through the Unicode tables.
    if (static_cast<std::uint32_t>(c) < 128)
        return (c >= L'A' && c <= L'Z') ? static_cast<std::uint32_t>(c - L'A' + L'a')
                                        : static_cast<std::uint32_t>(c);
    return static_cast<std::uint32_t>(pvTowFold(c));
}

bool svcEqualsNoCase(const wchar_t *name, const wchar_t *reserved)
{
    return name && ktdbCompareSymbolNames(name, reserved) == 0;
}

void svcFreeText(wchar_t *&text)
{
    void *p = text;
    ktutDelBuffer(p);
    text = nullptr;
}

// Replaces out (freeing it) by a heap copy of text.
Tavo::ErrorStatus svcReplaceText(wchar_t *&out, const std::wstring &text)
{
    svcFreeText(out);
    return ktutNewString(text.c_str(), out);
}

std::vector<std::wstring> svcSplitExtensions(const wchar_t *list)
{
    std::vector<std::wstring> items;
    if (!list)
        return items;
    std::wstring item;
    for (const wchar_t *p = list;; ++p) {
        if (*p == L';' || *p == 0) {
            if (!item.empty())
                items.push_back(item);
            item.clear();
            if (*p == 0)
                break;
        } else {
            item.push_back(*p);
        }
    }
    return items;
}

bool svcListHas(const std::vector<std::wstring> &items, const std::wstring &extension)
{
    for (const std::wstring &item : items) {
        if (item == extension)
            return true;
    }
    return false;
}

// A null database stands for the host's working database.
KtDbDatabase *svcResolveDatabase(KtDbDatabase *db)
{
    if (db)
        return db;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

// Opens the table of the database's id tableId as a Table; erased tables are not opened.
template <class Table>
Tavo::ErrorStatus svcOpenTable(Table *&table, KtDb::OpenMode mode, KtDbDatabase *db,
                               KtDbObjectId (KtDbDatabase::*tableId)() const)
{
    table = nullptr;
    db = svcResolveDatabase(db);
    if (!db)
        return Tavo::eNoDatabase;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, (db->*tableId)(), mode, false);
    if (es != Tavo::eOk)
        return es;
    table = Table::cast(object);
    if (!table) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    return Tavo::eOk;
}

// Opens the table for read through the services' own opening, runs body on it and closes it.
template <class Table, class Body>
Tavo::ErrorStatus
svcReadTable(const KtDbSymbolUtilities::ServicesImp *services,
             Tavo::ErrorStatus (KtDbSymbolUtilities::ServicesImp::*open)(Table *&, KtDb::OpenMode,
                                                                         KtDbDatabase *) const,
             KtDbDatabase *db, const Body &body)
{
    Table *table = nullptr;
    Tavo::ErrorStatus es = (services->*open)(table, KtDb::kForRead, db);
    if (es != Tavo::eOk)
        return es;
    es = body(static_cast<const KtDbSymbolTable &>(*table));
    (void)table->close();
    return es;
}

// As svcReadTable for the record openings, which answer eInvalidInput for a table of another
// kind.
template <class Table, class Open, class Body>
Tavo::ErrorStatus svcReadRecordTable(const KtDbSymbolUtilities::ServicesImp *services, Open open,
                                     KtDbDatabase *db, const Body &body)
{
    const Tavo::ErrorStatus es = svcReadTable<Table>(services, open, db, body);
    return es == Tavo::eNotThatKindOfClass ? Tavo::eInvalidInput : es;
}

// Hands out object as a Record, or closes it: eNotThatKindOfClass.
template <class Record> Tavo::ErrorStatus svcHandOut(Record *&record, KtDbObject *object)
{
    record = Record::cast(object);
    if (record)
        return Tavo::eOk;
    (void)object->close();
    return Tavo::eNotThatKindOfClass;
}

template <class Record>
Tavo::ErrorStatus svcOpenNamed(Record *&record, const KtDbSymbolTable &table, const wchar_t *name,
                               KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbSymbolTableRecord *found = nullptr;
    const Tavo::ErrorStatus es = table.getAt(name, found, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    return svcHandOut(record, found);
}

template <class Record>
Tavo::ErrorStatus svcOpenAt(Record *&record, const KtDbSymbolTable &table, int position,
                            KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = table.getAtIndex(position, id);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    return svcHandOut(record, object);
}

// Makes a record called name in db and adds it to db's table of kind Table; the record is handed
// out open for write. A record the table refuses is erased, so that no id to it is handed out.
template <class Table, class Record>
Tavo::ErrorStatus svcAddRecord(Record *&record, const wchar_t *name, KtDbDatabase *db,
                               KtDbObjectId *id)
{
    if (!name || !*name)
        return Tavo::eInvalidInput;
    record = nullptr;
    if (id)
        *id = KtDbObjectId();
    db = svcResolveDatabase(db);
    if (!db)
        return Tavo::eNoDatabase;
    Record *fresh = nullptr;
    try {
        fresh = new Record;
    } catch (const std::bad_alloc &) {
        return Tavo::eOutOfMemory;
    }
    Tavo::ErrorStatus es = fresh->setName(name);
    KtDbObjectId newId;
    if (es == Tavo::eOk)
        es = db->addKtDbObject(newId, fresh);
    if (es != Tavo::eOk) {
        delete fresh;
        return es;
    }
    Table *table = nullptr;
    es = db->getSymbolTable(table, KtDb::kForWrite);
    if (es == Tavo::eOk) {
        es = table->add(fresh);
        (void)table->close();
    }
    if (es != Tavo::eOk) {
        // The database owns the record now: erasing it is the one sound way to drop it.
        (void)fresh->erase();
        (void)fresh->close();
        return es;
    }
    if (id)
        *id = newId;
    record = fresh;
    return Tavo::eOk;
}

// The id of a reserved record by name; null for a null database or when the lookup fails.
KtDbObjectId svcReservedId(KtDbDatabase *db, const wchar_t *name,
                           Tavo::ErrorStatus (KtDbSymbolUtilities::ServicesImp::*lookup)(
                                   KtDbObjectId &, const wchar_t *, KtDbDatabase *) const)
{
    KtDbObjectId id;
    if (db
        && (KtDbSymbolUtilities::ServicesImp::scgSymbolUtilSvc.*lookup)(id, name, db) != Tavo::eOk)
        id = KtDbObjectId();
    return id;
}

} // namespace

int ktdbCompareSymbolNames(const wchar_t *first, const wchar_t *second)
{
    if (!first || !second)
        return -1;
    if (!*first)
        return *second ? -1 : 0;
    if (!*second)
        return 1;
    for (;; ++first, ++second) {
        const std::uint32_t a = svcFoldedCode(*first);
        const std::uint32_t b = svcFoldedCode(*second);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

namespace KtDbSymbolUtilities {

Services::~Services() = default;

KtDbSymbolTblService::~KtDbSymbolTblService() = default;

const ServicesImp ServicesImp::scgSymbolUtilSvc;

const Services *servicesPtr106()
{
    return &ServicesImp::scgSymbolUtilSvc;
}

int ServicesImp::version() const
{
    return 106;
}

bool ServicesImp::isBlockLayoutName(const wchar_t *name) const
{
    return isBlockPaperSpaceName(name);
}

bool ServicesImp::isBlockModelSpaceName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, blockModelSpaceName());
}

bool ServicesImp::isBlockPaperSpaceName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, blockPaperSpaceName());
}

bool ServicesImp::isLayerDefpointsName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, layerDefpointsName());
}

bool ServicesImp::isLayerZeroName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, layerZeroName());
}

bool ServicesImp::isLinetypeByBlockName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, linetypeByBlockName());
}

bool ServicesImp::isLinetypeByLayerName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, linetypeByLayerName());
}

bool ServicesImp::isLinetypeContinuousName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, linetypeContinuousName());
}

bool ServicesImp::isRegAppTavoName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, regAppTavoName());
}

bool ServicesImp::isTextStyleStandardName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, textStyleStandardName());
}

bool ServicesImp::isViewportActiveName(const wchar_t *name) const
{
    return svcEqualsNoCase(name, viewportActiveName());
}

KtDbObjectId ServicesImp::blockModelSpaceId(KtDbDatabase *db) const
{
    return db ? KtDbObjectId(KtDbSystemInternals::getImpDatabase(db)->headerVar().modelSpace())
              : KtDbObjectId();
}

KtDbObjectId ServicesImp::blockPaperSpaceId(KtDbDatabase *db) const
{
    return db ? KtDbObjectId(KtDbSystemInternals::getImpDatabase(db)->headerVar().paperSpace())
              : KtDbObjectId();
}

KtDbObjectId ServicesImp::layerDefpointsId(KtDbDatabase *db) const
{
    return svcReservedId(db, layerDefpointsName(), &ServicesImp::layerNameToObjectId);
}

KtDbObjectId ServicesImp::layerZeroId(KtDbDatabase *db) const
{
    return db ? db->layerZero() : KtDbObjectId();
}

KtDbObjectId ServicesImp::linetypeByBlockId(KtDbDatabase *db) const
{
    return db ? db->byBlockLinetype() : KtDbObjectId();
}

KtDbObjectId ServicesImp::linetypeByLayerId(KtDbDatabase *db) const
{
    return db ? db->byLayerLinetype() : KtDbObjectId();
}

KtDbObjectId ServicesImp::linetypeContinuousId(KtDbDatabase *db) const
{
    return db ? db->continuousLinetype() : KtDbObjectId();
}

KtDbObjectId ServicesImp::regAppTavoId(KtDbDatabase *db) const
{
    return svcReservedId(db, regAppTavoName(), &ServicesImp::regAppNameToObjectId);
}

KtDbObjectId ServicesImp::textStyleStandardId(KtDbDatabase *db) const
{
    return svcReservedId(db, textStyleStandardName(), &ServicesImp::textStyleNameToObjectId);
}

const wchar_t *ServicesImp::blockModelSpaceName() const
{
    return L"*Model_Space";
}

const wchar_t *ServicesImp::blockPaperSpaceName() const
{
    return L"*Paper_Space";
}

const wchar_t *ServicesImp::layerDefpointsName() const
{
    return L"Defpoints";
}

const wchar_t *ServicesImp::layerZeroName() const
{
    return L"0";
}

const wchar_t *ServicesImp::linetypeByBlockName() const
{
    return L"ByBlock";
}

const wchar_t *ServicesImp::linetypeByLayerName() const
{
    return L"ByLayer";
}

const wchar_t *ServicesImp::linetypeContinuousName() const
{
    return L"Continuous";
}

const wchar_t *ServicesImp::regAppTavoName() const
{
    return L"ACAD";
}

const wchar_t *ServicesImp::textStyleStandardName() const
{
    return L"Standard";
}

const wchar_t *ServicesImp::viewportActiveName() const
{
    return L"*Active";
}

int ServicesImp::compareSymbolName(const wchar_t *first, const wchar_t *second) const
{
    return ktdbCompareSymbolNames(first, second);
}

bool ServicesImp::hasVerticalBar(const wchar_t *name) const
{
    return name && std::wcschr(name, L'|') != nullptr;
}

Tavo::ErrorStatus ServicesImp::makeDependentName(wchar_t *&out, const wchar_t *first,
                                                 const wchar_t *second) const
{
    std::wstring joined = first ? first : L"";
    if (second)
        joined += second;
    return svcReplaceText(out, joined);
}

Tavo::ErrorStatus ServicesImp::repairPreExtendedSymbolName(wchar_t *&out, const wchar_t *name,
                                                           bool allowVerticalBar) const
{
    std::wstring upper = name ? name : L"";
    _wcsupr(upper.data());
    KtDbSymbolFixInfo fix;
    KtDbValidateShortSymbolRules rules(allowVerticalBar);
    rules.setFixInfo(&fix);
    const Tavo::ErrorStatus es = rules.auditSymbolName(name);
    svcFreeText(out);
    if (es != Tavo::eOk)
        return es;
    if (fix.replacedCount() == 0 && upper == name)
        return Tavo::eOk;
    const Tavo::ErrorStatus copied = ktutNewString(fix.fixedString().c_str(), out);
    return copied != Tavo::eOk ? copied : es;
}

Tavo::ErrorStatus ServicesImp::repairSymbolName(wchar_t *&, const wchar_t *, bool) const
{
    return Tavo::eNotImplementedYet;
}

bool ServicesImp::splitDependentName(unsigned long &prefixLength, const wchar_t *&rest,
                                     const wchar_t *name) const
{
    prefixLength = 0;
    rest = nullptr;
    std::size_t count = 0;
    const wchar_t *after = nullptr;
    if (!name || !ktutSplitString(count, after, name, L'|'))
        return false;
    prefixLength = static_cast<unsigned long>(count);
    rest = after;
    return true;
}

Tavo::ErrorStatus ServicesImp::validatePreExtendedSymbolName(const wchar_t *name,
                                                             bool allowVerticalBar) const
{
    KtDbValidateShortSymbolRules rules(allowVerticalBar);
    int read = 0;
    const Tavo::ErrorStatus es = rules.auditSymbolName(name, &read);
    if (es != Tavo::eOk)
        return es;
    return read > rules.symbolMaxLength() ? Tavo::eStringTooLong : Tavo::eOk;
}

Tavo::ErrorStatus ServicesImp::validateSymbolName(const wchar_t *name, bool allowVerticalBar) const
{
    KtDbValidateExtentSymbolRules rules(allowVerticalBar);
    return rules.auditSymbolName(name);
}

bool ServicesImp::compatibilityMode(KtDbDatabase *db) const
{
    if (!db)
        return true;
    bool extnames = true;
    (void)ktdbGetExtnames(extnames, db);
    return extnames;
}

Tavo::ErrorStatus ServicesImp::getBlockNameFromInsertPathName(wchar_t *&out,
                                                              const wchar_t *path) const
{
    return getSymbolNameFromPathName(out, path, kInsertExtensions);
}

Tavo::ErrorStatus ServicesImp::getInsertPathNameFromBlockName(wchar_t *&out,
                                                              const wchar_t *name) const
{
    std::wstring result;
    KtDbSymbolUtilities::getPathNameFromSymbolName(result, name, kInsertExtensions);
    // A fresh buffer: what out held stays the caller's.
    return ktutNewString(result.c_str(), out);
}

bool ServicesImp::getMaxSymbolNameLength(unsigned long &characters, unsigned long &bytes,
                                         bool limitExtendedNames, bool extendedNames) const
{
    if (extendedNames) {
        if (!limitExtendedNames)
            return false;
        const KtDbValidateExtentSymbolRules rules;
        characters = static_cast<unsigned long>(rules.symbolMaxLength());
        bytes = static_cast<unsigned long>(rules.maxBytesLength());
        return true;
    }
    const KtDbValidateShortSymbolRules rules;
    characters = static_cast<unsigned long>(rules.symbolMaxLength());
    bytes = static_cast<unsigned long>(rules.maxBytesLength());
    return true;
}

Tavo::ErrorStatus ServicesImp::getPathNameFromSymbolName(wchar_t *&out, const wchar_t *name,
                                                         const wchar_t *extensions) const
{
    std::wstring result;
    KtDbSymbolUtilities::getPathNameFromSymbolName(result, name, extensions);
    return svcReplaceText(out, result);
}

Tavo::ErrorStatus ServicesImp::getSymbolNameFromPathName(wchar_t *&out, const wchar_t *path,
                                                         const wchar_t *extensions) const
{
    std::wstring result;
    KtDbSymbolUtilities::getSymbolNameFromPathName(result, path, extensions);
    return svcReplaceText(out, result);
}

Tavo::ErrorStatus ServicesImp::preValidateSymbolName(wchar_t *&text, bool extendedNames) const
{
    if (!text)
        return Tavo::eInvalidInput;
    std::wstring copy = text;
    std::size_t begin = 0;
    while (begin < copy.size() && pvIswSpace(copy[begin]))
        ++begin;
    std::size_t end = copy.size();
    while (end > begin && pvIswSpace(copy[end - 1]))
        --end;
    copy = copy.substr(begin, end - begin);
    if (!extendedNames)
        _wcsupr(copy.data());
    return svcReplaceText(text, copy);
}

Tavo::ErrorStatus ServicesImp::validateCompatibleSymbolName(const wchar_t *name,
                                                            bool limitExtendedNames,
                                                            bool allowVerticalBar,
                                                            bool extendedNames) const
{
    const Tavo::ErrorStatus es = extendedNames
                                         ? validateSymbolName(name, allowVerticalBar)
                                         : validatePreExtendedSymbolName(name, allowVerticalBar);
    if (es != Tavo::eOk)
        return es;
    unsigned long characters = 0;
    unsigned long bytes = 0;
    if (name && getMaxSymbolNameLength(characters, bytes, limitExtendedNames, extendedNames)
        && std::wcslen(name) > characters)
        return Tavo::eStringTooLong;
    return Tavo::eOk;
}

// Every group but the opening of the table goes through the group's own openKtDb...; the
// templates hold the bodies, the macro binds them to each group's classes.
#define KTDB_SYMBOL_TABLE_SERVICES_IMPL(S, s, TABLE_ID)                                            \
    Tavo::ErrorStatus ServicesImp::openKtDb##S(KtDb##S *&table, KtDb::OpenMode mode,               \
                                               KtDbDatabase *db) const                             \
    {                                                                                              \
        return svcOpenTable(table, mode, db, &KtDbDatabase::TABLE_ID);                             \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::addKtDb##S##Record(KtDb##S##Record *&record,                    \
                                                      const wchar_t *name, KtDbDatabase *db,       \
                                                      KtDbObjectId *id) const                      \
    {                                                                                              \
        return svcAddRecord<KtDb##S>(record, name, db, id);                                        \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::recordCountInKtDb##S(int &count, KtDbDatabase *db) const        \
    {                                                                                              \
        count = 0;                                                                                 \
        return svcReadTable<KtDb##S>(this, &ServicesImp::openKtDb##S, db,                          \
                                     [&](const KtDbSymbolTable &table) {                           \
                                         count = table.numRecords();                               \
                                         return Tavo::eOk;                                         \
                                     });                                                           \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::s##ObjectIdToIndex(const KtDbObjectId &id, int &position,       \
                                                      KtDbDatabase *db) const                      \
    {                                                                                              \
        position = -1;                                                                             \
        return svcReadTable<KtDb##S>(                                                              \
                this, &ServicesImp::openKtDb##S, db,                                               \
                [&](const KtDbSymbolTable &table) { return table.getIndexById(position, id); });   \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::s##IndexToObjectId(KtDbObjectId &id, int position,              \
                                                      KtDbDatabase *db) const                      \
    {                                                                                              \
        id = KtDbObjectId();                                                                       \
        return svcReadTable<KtDb##S>(                                                              \
                this, &ServicesImp::openKtDb##S, db,                                               \
                [&](const KtDbSymbolTable &table) { return table.getAtIndex(position, id); });     \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::s##NameToObjectId(KtDbObjectId &id, const wchar_t *name,        \
                                                     KtDbDatabase *db) const                       \
    {                                                                                              \
        id = KtDbObjectId();                                                                       \
        return svcReadTable<KtDb##S>(                                                              \
                this, &ServicesImp::openKtDb##S, db,                                               \
                [&](const KtDbSymbolTable &table) { return table.getAt(name, id, false); });       \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::s##NameToIndex(int &position, const wchar_t *name,              \
                                                  KtDbDatabase *db) const                          \
    {                                                                                              \
        position = -1;                                                                             \
        KtDbObjectId id;                                                                           \
        const Tavo::ErrorStatus es = s##NameToObjectId(id, name, db);                              \
        if (es != Tavo::eOk)                                                                       \
            return es;                                                                             \
        return s##ObjectIdToIndex(id, position, db);                                               \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::s##HasRecord(bool &has, const wchar_t *name, KtDbDatabase *db)  \
            const                                                                                  \
    {                                                                                              \
        has = false;                                                                               \
        return svcReadTable<KtDb##S>(this, &ServicesImp::openKtDb##S, db,                          \
                                     [&](const KtDbSymbolTable &table) {                           \
                                         has = table.has(name);                                    \
                                         return Tavo::eOk;                                         \
                                     });                                                           \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::openKtDb##S##Record(KtDb##S##Record *&record,                   \
                                                       const wchar_t *name, KtDb::OpenMode mode,   \
                                                       KtDbDatabase *db, bool openErased) const    \
    {                                                                                              \
        record = nullptr;                                                                          \
        return svcReadRecordTable<KtDb##S>(                                                        \
                this, &ServicesImp::openKtDb##S, db, [&](const KtDbSymbolTable &table) {           \
                    return svcOpenNamed(record, table, name, mode, openErased);                    \
                });                                                                                \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::openKtDb##S##Record(KtDb##S##Record *&record, int position,     \
                                                       KtDb::OpenMode mode, KtDbDatabase *db,      \
                                                       bool openErased) const                      \
    {                                                                                              \
        record = nullptr;                                                                          \
        return svcReadRecordTable<KtDb##S>(                                                        \
                this, &ServicesImp::openKtDb##S, db, [&](const KtDbSymbolTable &table) {           \
                    return svcOpenAt(record, table, position, mode, openErased);                   \
                });                                                                                \
    }                                                                                              \
    Tavo::ErrorStatus ServicesImp::getKtDb##S##RecordId(KtDbObjectId &id, const wchar_t *name,     \
                                                        KtDbDatabase *db) const                    \
    {                                                                                              \
        if (!name || !*name)                                                                       \
            return Tavo::eInvalidInput;                                                            \
        const Tavo::ErrorStatus es = s##NameToObjectId(id, name, db);                              \
        if (es != Tavo::eOk)                                                                       \
            id = KtDbObjectId();                                                                   \
        return es;                                                                                 \
    }

KTDB_SYMBOL_TABLE_SERVICES_IMPL(BlockTable, block, blockTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(DimStyleTable, dimStyle, dimStyleTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(LinetypeTable, lineType, linetypeTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(RegAppTable, regApp, regAppTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(TextStyleTable, textStyle, textStyleTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(UCSTable, ucs, UCSTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(ViewTable, view, viewTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(ViewportTable, viewport, viewportTableId)
KTDB_SYMBOL_TABLE_SERVICES_IMPL(LayerTable, layer, layerTableId)

#undef KTDB_SYMBOL_TABLE_SERVICES_IMPL

Tavo::ErrorStatus makeDefpointsLayer(KtDbObjectId &id, KtDbDatabase *db)
{
    id = ServicesImp::scgSymbolUtilSvc.layerDefpointsId(db);
    if (!id.isNull() || !db)
        return Tavo::eOk;
    KtDbLayerTable *table = nullptr;
    Tavo::ErrorStatus es = db->getLayerTable(table, KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    auto *layer = new KtDbLayerTableRecord;
    es = layer->setName(ServicesImp::scgSymbolUtilSvc.layerDefpointsName());
    if (es == Tavo::eOk) {
        layer->setLinetypeObjectId(db->continuousLinetype());
        es = table->add(id, layer);
    }
    if (es == Tavo::eOk || !layer->objectId().isNull()) {
        if (es != Tavo::eOk) {
            (void)layer->erase();
            id = KtDbObjectId();
        }
        (void)layer->close();
    } else {
        delete layer;
    }
    (void)table->close();
    return es;
}

KtDbObjectId getSymbolTableRecordIdByIndex(const KtDbSymbolTable *table, int position)
{
    KtDbObjectId id;
    if (table)
        (void)table->getAtIndex(position, id);
    return id;
}

KtDbSymbolTableRecord *getSymbolTableRecordByIndex(const KtDbSymbolTable *table, int position,
                                                   KtDb::OpenMode mode, bool openErased)
{
    KtDbSymbolTableRecord *record = nullptr;
    if (table)
        (void)svcOpenAt(record, *table, position, mode, openErased);
    return record;
}

int getIndexBySymbolTableRecordId(const KtDbSymbolTable *table, KtDbObjectId id)
{
    int position = -1;
    if (table && table->getIndexById(position, id) != Tavo::eOk)
        position = -1;
    return position;
}

void getSymbolNameFromPathName(std::wstring &result, const wchar_t *path, const wchar_t *extensions)
{
    result.clear();
    if (!path || !*path)
        return;
    std::wstring text = path;
    if (text.size() >= 2 && text[1] == L':'
        && ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z')))
        text.erase(0, 2);
    const std::size_t slash = text.find_last_of(L"\\/");
    const std::wstring file = slash == std::wstring::npos ? text : text.substr(slash + 1);
    const std::size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos) {
        result = file;
        return;
    }
    const std::wstring extension = file.substr(dot + 1);
    if (extensions && *extensions && !extension.empty()) {
        const bool matches = std::wcscmp(extensions, L"*") == 0
                             || svcListHas(svcSplitExtensions(extensions), extension);
        if (matches)
            result = file.substr(0, dot);
    }
    if (result.empty())
        result = file;
}

void getPathNameFromSymbolName(std::wstring &result, const wchar_t *name, const wchar_t *extensions)
{
    result.clear();
    const std::vector<std::wstring> items = svcSplitExtensions(extensions);
    if (items.empty())
        return;
    result = name ? name : L"";
    const std::size_t dot = result.rfind(L'.');
    if (dot != std::wstring::npos && dot + 1 < result.size()
        && svcListHas(items, result.substr(dot + 1)))
        return;
    result += L'.';
    result += items.front();
}

Tavo::ErrorStatus applyCurDwgLayerTableChanges()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->pvApplyCurDwgLayerTableChanges() : Tavo::eNotApplicable;
}

} // namespace KtDbSymbolUtilities

const KtDbSymbolUtilities::Services *ktdbGetSymbolSvc()
{
    return KtDbSymbolUtilities::servicesPtr106();
}
