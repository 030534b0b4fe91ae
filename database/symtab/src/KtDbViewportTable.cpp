// KtDbViewportTable: forwarding to the generic table, adding without a name check, and its
// iterator.

#include "KtDbViewportTable.h"

#include "KtDbSymbolTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewportTable()
{
    return new KtDbViewportTable;
}

// Opens id and hands it out typed. record is cleared first and set only by a successful cast, so
// it is null after every failure. An object of another class is closed before the error goes back,
// since the caller receives no pointer through which to close it.
Tavo::ErrorStatus viewportTableOpen(KtDbObjectId id, KtDbViewportTableRecord *&record,
                                    KtDb::OpenMode mode, bool openErased)
{
    record = nullptr;
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbViewportTableRecord::cast(object);
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewportTable, KtDbAbstractViewTable, L"AcDbViewportTable",
                  L"AcDbAbstractViewTable", 19, 0, 0, makeKtDbViewportTable, L"TABLE",
                  L"VuzoduDED Classes")

KtDbViewportTable::KtDbViewportTable()
    : KtDbAbstractViewTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base class starts with null internals because the implementation needs this as its
    // facade, so it can only be created and attached in the constructor body.
    KtDbSystemInternals::setImpObject(this, new KtDbViewportTableImp(this));
}

KtDbViewportTable::KtDbViewportTable(KtDbSystemInternals *internals)
    : KtDbAbstractViewTable(internals)
{}

KtDbViewportTable::~KtDbViewportTable() = default;

Tavo::ErrorStatus KtDbViewportTable::add(KtDbViewportTableRecord *record)
{
    return KtDbSymbolTable::add(record);
}

Tavo::ErrorStatus KtDbViewportTable::add(KtDbObjectId &id, KtDbViewportTableRecord *record)
{
    return KtDbSymbolTable::add(id, record);
}

Tavo::ErrorStatus KtDbViewportTable::getAt(const wchar_t *name, KtDbViewportTableRecord *&record,
                                           KtDb::OpenMode mode, bool openErased) const
{
    // Cleared before the lookup, so a name that is not found leaves the caller with null and not
    // an old pointer. openErased governs both the lookup and the open that follows.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = KtDbSymbolTable::getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    return viewportTableOpen(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbViewportTable::newIterator(KtDbViewportTableIterator *&iterator,
                                                 bool atBeginning, bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // The caller receives a newly allocated iterator wrapped around iteratorImp, or null together
    // with the error status.
    iterator = es == Tavo::eOk ? new KtDbViewportTableIterator(iteratorImp) : nullptr;
    return es;
}

const wchar_t *KtDbViewportTable::dxfTableTypeName() const
{
    return L"VPORT";
}

Tavo::ErrorStatus KtDbViewportTable::getClassID(GUID *) const
{
    // The GUID argument is left untouched, so callers must look at the status before reading it.
    return Tavo::eNotImplementedYet;
}

KtDbViewportTableIterator::KtDbViewportTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbAbstractViewTableIterator(imp)
{}

Tavo::ErrorStatus KtDbViewportTableIterator::getRecord(KtDbViewportTableRecord *&record,
                                                       KtDb::OpenMode mode, bool openErased) const
{
    // Same contract as the table's getAt: null unless the current entry opens as a viewport table
    // record.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return viewportTableOpen(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbViewportTableIterator::seek(const KtDbViewportTableRecord *record)
{
    return KtDbSymbolTableIterator::seek(record);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbViewportTableImp::KtDbViewportTableImp(KtDbObject *facade)
    : KtDbAbstractViewTableImp(facade, 4, 8)
{}

KtDbViewportTableImp::~KtDbViewportTableImp() = default;

Tavo::ErrorStatus KtDbViewportTableImp::add(KtDbSymbolTableRecord *record)
{
    // This id is dropped on return; a caller that needs the new record's id uses the other
    // overload, which passes the same flags to _add.
    KtDbObjectId id;
    return _add(id, record, false, true);
}

Tavo::ErrorStatus KtDbViewportTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    return _add(id, record, false, true);
}

// False for every record, since several viewport records may share one name: a tiled screen layout
// is stored as several records all called *Active.
bool KtDbViewportTableImp::needNameUnicity(KtDbSymbolTableRecord *)
{
    return false;
}
