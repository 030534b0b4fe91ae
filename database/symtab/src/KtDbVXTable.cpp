// KtDbVXTable: forwarding to the generic table, adding without a name check, and its iterator.

#include "KtDbVXTable.h"

#include "KtDbSymbolTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewportTableImp.h"
#include "KtRxClass.h"

namespace {
// Puts a typed face on the generic symbol table: the facade classes pass adding, iterating and
// seeking on, while the implementation class settles the naming rule. KtDbVXTableImp adds with the
// same flags in both overloads and answers that names need not be unique. The iterator opens the
// records itself and hands them out still open, so whoever receives one must close it.
KtRxObject *makeKtDbVXTable()
{
    return new KtDbVXTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbVXTable, KtDbSymbolTable, L"AcDbVXTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbVXTable, L"TABLE", L"VuzoduDED Classes")

KtDbVXTable::KtDbVXTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The implementation needs the facade's address, so the base is built with null internals and
    // the implementation is attached here. Without this step newIterator, which goes through
    // imp(), would have nothing to work on.
    KtDbSystemInternals::setImpObject(this, new KtDbVXTableImp(this));
}

KtDbVXTable::KtDbVXTable(KtDbSystemInternals *internals) : KtDbSymbolTable(internals) {}

KtDbVXTable::~KtDbVXTable() = default;

Tavo::ErrorStatus KtDbVXTable::add(KtDbVXTableRecord *record)
{
    return KtDbSymbolTable::add(record);
}

Tavo::ErrorStatus KtDbVXTable::add(KtDbObjectId &id, KtDbVXTableRecord *record)
{
    return KtDbSymbolTable::add(id, record);
}

Tavo::ErrorStatus KtDbVXTable::newIterator(KtDbVXTableIterator *&iterator, bool atBeginning,
                                           bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // On failure the caller gets null and not an iterator around a null implementation. On success
    // the caller owns the iterator and deletes it, as syncKtDbViewportInVxTableExtToHeader does.
    iterator = es == Tavo::eOk ? new KtDbVXTableIterator(iteratorImp) : nullptr;
    return es;
}

const wchar_t *KtDbVXTable::dxfTableTypeName() const
{
    return L"VX";
}

KtDbVXTableIterator::KtDbVXTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

Tavo::ErrorStatus KtDbVXTableIterator::getRecord(KtDbVXTableRecord *&record, KtDb::OpenMode mode,
                                                 bool openErased) const
{
    record = nullptr;
    KtDbObjectId id;
    Tavo::ErrorStatus es = getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbVXTableRecord::cast(object);
    // The object was opened by this call, so it is closed before the error goes back; otherwise it
    // would stay open with nobody holding a pointer to it.
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbVXTableIterator::seek(const KtDbVXTableRecord *record)
{
    return KtDbSymbolTableIterator::seek(record);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbVXTableImp::KtDbVXTableImp(KtDbObject *facade) : KtDbSymbolTableImp(facade, 32, 8, true) {}

KtDbVXTableImp::~KtDbVXTableImp() = default;

Tavo::ErrorStatus KtDbVXTableImp::add(KtDbSymbolTableRecord *record)
{
    KtDbObjectId id;
    return _add(id, record, false, true);
}

Tavo::ErrorStatus KtDbVXTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    return _add(id, record, false, true);
}

bool KtDbVXTableImp::needNameUnicity(KtDbSymbolTableRecord *)
{
    return false;
}
