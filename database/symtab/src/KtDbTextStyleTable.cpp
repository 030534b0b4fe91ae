// The text style table: facade, iterator and implementation.

#include "KtDbTextStyleTable.h"

#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"

namespace {
// Gives the symbol table machinery its text style types. Calls on the table and its iterator are
// forwarded to implementation objects that work with generic records, and lookups pass the outcome
// through ktdbNarrowSymbolRecord to reach the typed pointer. The table implementation adds rules
// for shape-file styles, which may be unnamed: they are exempt from unique names, and an unnamed
// one joins by addRecord instead of the generic add.
KtRxObject *makeKtDbTextStyleTable()
{
    return new KtDbTextStyleTable;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbTextStyleTable, KtDbSymbolTable, L"AcDbTextStyleTable", L"AcDbSymbolTable",
                  19, 0, 0, makeKtDbTextStyleTable, L"TABLE", L"VuzoduDED Classes")

// ---- The iterator ---------------------------------------------------------------------------

KtDbTextStyleTableIterator::KtDbTextStyleTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbTextStyleTableIterator::~KtDbTextStyleTableIterator() = default;

Tavo::ErrorStatus KtDbTextStyleTableIterator::getRecord(KtDbTextStyleTableRecord *&record,
                                                        KtDb::OpenMode mode, bool openErased) const
{
    // The implementation fills a generic pointer, so a local receives it; status and pointer then
    // go together to the narrowing helper, which is also how getAt works.
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = m_pImp->getRecord(generic, mode, openErased);
    return ktdbNarrowSymbolRecord(es, generic, record);
}

Tavo::ErrorStatus KtDbTextStyleTableIterator::seek(const KtDbTextStyleTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The table ------------------------------------------------------------------------------

KtDbTextStyleTable::KtDbTextStyleTable()
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTextStyleTableImp(this));
}

// Unlike the default constructor, this one attaches no table implementation itself. One must be in
// place before getAt, add or newIterator runs, since they all go through imp().
KtDbTextStyleTable::KtDbTextStyleTable(KtDbSystemInternals *)
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbTextStyleTable::~KtDbTextStyleTable() = default;

Tavo::ErrorStatus KtDbTextStyleTable::getAt(const wchar_t *name, KtDbTextStyleTableRecord *&record,
                                            KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = imp()->getAt(name, generic, mode, openErased);
    return ktdbNarrowSymbolRecord(es, generic, record);
}

Tavo::ErrorStatus KtDbTextStyleTable::newIterator(KtDbTextStyleTableIterator *&iterator,
                                                  bool atBeginning, bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    (void)imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // The caller receives a newly allocated typed iterator wrapped around the one the
    // implementation made.
    iterator = new KtDbTextStyleTableIterator(iteratorImp);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextStyleTable::add(KtDbTextStyleTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbTextStyleTable::add(KtDbObjectId &id, KtDbTextStyleTableRecord *record)
{
    return imp()->add(id, record);
}

const wchar_t *KtDbTextStyleTable::dxfTableTypeName() const
{
    return L"STYLE";
}

Tavo::ErrorStatus KtDbTextStyleTable::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbTextStyleTableImp::KtDbTextStyleTableImp(KtDbObject *facade)
    : KtDbSymbolTableImp(facade, 8, 8, true)
{}

KtDbTextStyleTableImp::~KtDbTextStyleTableImp() = default;

// A record that does not cast to a text style keeps the unique-name rule; only shape-file styles
// are let off.
bool KtDbTextStyleTableImp::needNameUnicity(KtDbSymbolTableRecord *record)
{
    // Shape-file styles usually have no name, and a loaded drawing may hold several.
    const auto *style = KtDbTextStyleTableRecord::cast(record);
    return style == nullptr || !style->isShapeFile();
}

Tavo::ErrorStatus KtDbTextStyleTableImp::add(KtDbSymbolTableRecord *record)
{
    // The id is dropped, but the call still goes through the overload below so that unnamed shape
    // files get the same treatment.
    KtDbObjectId id;
    return add(id, record);
}

Tavo::ErrorStatus KtDbTextStyleTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    const auto *style = KtDbTextStyleTableRecord::cast(record);
    const wchar_t *name = nullptr;
    // The null test must come first, as isShapeFile is called on the cast result. A shape file
    // named "SYMBOLS" takes the generic add; one whose name is null or empty goes on to addRecord.
    if (style == nullptr || !style->isShapeFile() || record->getName(name) != Tavo::eOk
        || (name != nullptr && *name != L'\0'))
        return KtDbSymbolTableImp::add(id, record);
    // Shape files the linetype definitions name have no name of their own; the generic add
    // refuses an empty name, so the unnamed one joins through the name-checking merge add.
    id = KtDbObjectId();
    // The generic add is bypassed on this path, so write access is tested here. The id is already
    // null by then, so a refusal leaves no stale value with the caller.
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    return addRecord(id, record, true);
}

Tavo::ErrorStatus KtDbTextStyleTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}
