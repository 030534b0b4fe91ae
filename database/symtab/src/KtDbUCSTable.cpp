// The UCS table: facade, iterator and implementation.

#include "KtDbUCSTable.h"

#include "KtDbSystemInternals.h"
#include "KtDbUCSTableImp.h"
#include "KtDbUCSTableRecord.h"
#include "KtRxClass.h"

namespace {
// Gives typed access to a symbol table of UCS records. Lookups by name and through the iterator
// get a generic record from the implementation, cast it to a UCS record and hand it over open,
// while adding and seeking are passed straight on. The implementation object is attached when the
// table is constructed by default.
KtRxObject *makeKtDbUCSTable()
{
    return new KtDbUCSTable;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUCSTable, KtDbSymbolTable, L"AcDbUCSTable", L"AcDbSymbolTable", 19, 0, 0,
                  makeKtDbUCSTable, L"TABLE", L"VuzoduDED Classes")

// ---- The iterator ---------------------------------------------------------------------------

KtDbUCSTableIterator::KtDbUCSTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbUCSTableIterator::~KtDbUCSTableIterator() = default;

Tavo::ErrorStatus KtDbUCSTableIterator::getRecord(KtDbUCSTableRecord *&record, KtDb::OpenMode mode,
                                                  bool openErased) const
{
    // Cleared first, so the caller gets null on each failing path.
    record = nullptr;
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = m_pImp->getRecord(generic, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbUCSTableRecord::cast(generic);
    // The generic record is already open at this point. It has to be closed here, since the caller
    // gets no pointer through which to close it.
    if (record == nullptr) {
        (void)generic->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUCSTableIterator::seek(const KtDbUCSTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The table ------------------------------------------------------------------------------

KtDbUCSTable::KtDbUCSTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is constructed with null internals and the implementation is attached afterwards,
    // because the implementation needs the pointer to this facade.
    KtDbSystemInternals::setImpObject(this, new KtDbUCSTableImp(this));
}

// Hands the given internals to the base and creates no implementation itself, unlike the default
// constructor.
KtDbUCSTable::KtDbUCSTable(KtDbSystemInternals *internals) : KtDbSymbolTable(internals) {}

KtDbUCSTable::~KtDbUCSTable() = default;

Tavo::ErrorStatus KtDbUCSTable::getAt(const wchar_t *name, KtDbUCSTableRecord *&record,
                                      KtDb::OpenMode mode, bool openErased) const
{
    record = nullptr;
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = imp()->getAt(name, generic, mode, openErased);
    if (es != Tavo::eOk)
        return es;
    record = KtDbUCSTableRecord::cast(generic);
    // As in the iterator's getRecord(), a record of another class is closed again before the error
    // is returned.
    if (record == nullptr) {
        (void)generic->close();
        return Tavo::eWrongObjectType;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUCSTable::newIterator(KtDbUCSTableIterator *&iterator, bool atBeginning,
                                            bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // The wrapper is made only around an iterator that was really created; on failure the caller
    // gets null along with the error.
    iterator = es == Tavo::eOk ? new KtDbUCSTableIterator(iteratorImp) : nullptr;
    return es;
}

Tavo::ErrorStatus KtDbUCSTable::add(KtDbUCSTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbUCSTable::add(KtDbObjectId &id, KtDbUCSTableRecord *record)
{
    return imp()->add(id, record);
}

const wchar_t *KtDbUCSTable::dxfTableTypeName() const
{
    return L"UCS";
}

Tavo::ErrorStatus KtDbUCSTable::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbUCSTableImp::KtDbUCSTableImp(KtDbObject *facade) : KtDbSymbolTableImp(facade, 4, 8, true) {}

KtDbUCSTableImp::~KtDbUCSTableImp() = default;

Tavo::ErrorStatus KtDbUCSTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}
