// KtDbAbstractViewTable: forwarding to the generic table, and its iterator.

#include "KtDbAbstractViewTable.h"

#include "KtDbAbstractViewTableRecord.h"
#include "KtDbAbstractViewTableRecordImp.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
// Gives the generic symbol table a typed face for abstract view records. Adding and finding go to
// KtDbSymbolTable, which works with ids, and ktdbOpenSymbolRecord then opens an id as a
// KtDbAbstractViewTableRecord. The table's data sits in an implementation object tied to the
// facade, and that object also makes the iterator implementation which the typed iterator here
// wraps.
KtRxObject *makeKtDbAbstractViewTable()
{
    return new KtDbAbstractViewTable;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbAbstractViewTable, KtDbSymbolTable, L"AcDbAbstractViewTable",
                  L"AcDbSymbolTable", 19, 0, 0, makeKtDbAbstractViewTable, L"TABLE",
                  L"VuzoduDED Classes")

KtDbAbstractViewTable::KtDbAbstractViewTable()
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation needs the facade's address, so the base starts with null internals and
    // gets its implementation only here.
    KtDbSystemInternals::setImpObject(this, new KtDbAbstractViewTableImp(this));
}

KtDbAbstractViewTable::KtDbAbstractViewTable(KtDbSystemInternals *internals)
    : KtDbSymbolTable(internals)
{}

KtDbAbstractViewTable::~KtDbAbstractViewTable() = default;

Tavo::ErrorStatus KtDbAbstractViewTable::add(KtDbAbstractViewTableRecord *record)
{
    return KtDbSymbolTable::add(record);
}

Tavo::ErrorStatus KtDbAbstractViewTable::add(KtDbObjectId &id, KtDbAbstractViewTableRecord *record)
{
    return KtDbSymbolTable::add(id, record);
}

Tavo::ErrorStatus KtDbAbstractViewTable::getAt(const wchar_t *name,
                                               KtDbAbstractViewTableRecord *&record,
                                               KtDb::OpenMode mode, bool openErased) const
{
    // Cleared first, so a name that is not found leaves null and not the caller's old pointer.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = KtDbSymbolTable::getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    // openErased goes to both steps: an erased record that the lookup may return must also be
    // allowed to open.
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbAbstractViewTable::newIterator(KtDbAbstractViewTableIterator *&iterator,
                                                     bool atBeginning, bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // The wrapper is made only around a valid implementation; after a failure the caller gets null
    // together with the status.
    iterator = es == Tavo::eOk ? new KtDbAbstractViewTableIterator(iteratorImp) : nullptr;
    return es;
}

KtDbAbstractViewTableIterator::KtDbAbstractViewTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

Tavo::ErrorStatus KtDbAbstractViewTableIterator::getRecord(KtDbAbstractViewTableRecord *&record,
                                                           KtDb::OpenMode mode,
                                                           bool openErased) const
{
    // Null stays in place when the iterator's position yields no id.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbAbstractViewTableIterator::seek(const KtDbAbstractViewTableRecord *record)
{
    return KtDbSymbolTableIterator::seek(record);
}

KtDbAbstractViewTableImp::KtDbAbstractViewTableImp(KtDbObject *facade, int capacity, int growth)
    : KtDbSymbolTableImp(facade, capacity, growth, true)
{}

KtDbAbstractViewTableImp::~KtDbAbstractViewTableImp() = default;
