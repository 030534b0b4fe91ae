// KtDbViewTable: forwarding to the generic table, and its iterator.

#include "KtDbViewTable.h"

#include "KtDbSymbolTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewTableRecordImp.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbViewTable()
{
    return new KtDbViewTable;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbViewTable, KtDbAbstractViewTable, L"AcDbViewTable", L"AcDbAbstractViewTable",
                  19, 0, 0, makeKtDbViewTable, L"TABLE", L"VuzoduDED Classes")

KtDbViewTable::KtDbViewTable() : KtDbAbstractViewTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor received null internals, so the implementation has to be attached here
    // before imp() or a forwarded call can reach one.
    KtDbSystemInternals::setImpObject(this, new KtDbViewTableImp(this));
}

KtDbViewTable::KtDbViewTable(KtDbSystemInternals *internals) : KtDbAbstractViewTable(internals) {}

KtDbViewTable::~KtDbViewTable() = default;

// Taking a KtDbViewTableRecord keeps other record kinds out at compile time; the generic table
// does the adding.
Tavo::ErrorStatus KtDbViewTable::add(KtDbViewTableRecord *record)
{
    return KtDbSymbolTable::add(record);
}

Tavo::ErrorStatus KtDbViewTable::add(KtDbObjectId &id, KtDbViewTableRecord *record)
{
    return KtDbSymbolTable::add(id, record);
}

// Works in two steps: the generic table turns the name into an id, then the record is opened from
// that id. The pointer is nulled first, so a failed lookup leaves no old value in it. openErased
// goes to both steps, since an erased record must be accepted by the lookup as well as by the
// open.
Tavo::ErrorStatus KtDbViewTable::getAt(const wchar_t *name, KtDbViewTableRecord *&record,
                                       KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = KtDbSymbolTable::getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

// The implementation builds the walking object and a KtDbViewTableIterator is wrapped around it.
// On failure no wrapper is made and iterator is null.
Tavo::ErrorStatus KtDbViewTable::newIterator(KtDbViewTableIterator *&iterator, bool atBeginning,
                                             bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    iterator = es == Tavo::eOk ? new KtDbViewTableIterator(iteratorImp) : nullptr;
    return es;
}

const wchar_t *KtDbViewTable::dxfTableTypeName() const
{
    return L"VIEW";
}

Tavo::ErrorStatus KtDbViewTable::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

KtDbViewTableIterator::KtDbViewTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbAbstractViewTableIterator(imp)
{}

// Same two steps as getAt(), with the id taken from the iterator's position instead of a name.
Tavo::ErrorStatus KtDbViewTableIterator::getRecord(KtDbViewTableRecord *&record,
                                                   KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbViewTableIterator::seek(const KtDbViewTableRecord *record)
{
    return KtDbSymbolTableIterator::seek(record);
}

KtDbViewTableImp::KtDbViewTableImp(KtDbObject *facade) : KtDbAbstractViewTableImp(facade, 4, 4) {}

KtDbViewTableImp::~KtDbViewTableImp() = default;
