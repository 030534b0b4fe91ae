// KtDbSymbolTable and its iterator: forwarding to their implementations.

#include "KtDbSymbolTable.h"

#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

KTRX_DEFINE_CLASS(KtDbSymbolTable, KtDbObject, L"AcDbSymbolTable", L"AcDbObject", 0, 0, 0, nullptr,
                  nullptr, nullptr)

// ---- The iterator ---------------------------------------------------------------------------

KtDbSymbolTableIterator::KtDbSymbolTableIterator(KtDbSymbolTableIteratorImp *imp) : m_pImp(imp) {}

KtDbSymbolTableIterator::~KtDbSymbolTableIterator()
{
    delete m_pImp;
}

void KtDbSymbolTableIterator::start(bool atBeginning, bool skipErased)
{
    m_pImp->start(atBeginning, skipErased);
}

bool KtDbSymbolTableIterator::done() const
{
    return m_pImp->done();
}

Tavo::ErrorStatus KtDbSymbolTableIterator::getRecordId(KtDbObjectId &id) const
{
    return m_pImp->getRecordId(id);
}

Tavo::ErrorStatus KtDbSymbolTableIterator::getRecord(KtDbSymbolTableRecord *&record,
                                                     KtDb::OpenMode mode, bool openErased) const
{
    return m_pImp->getRecord(record, mode, openErased);
}

void KtDbSymbolTableIterator::step(bool forward, bool skipErased)
{
    m_pImp->step(forward, skipErased);
}

Tavo::ErrorStatus KtDbSymbolTableIterator::seek(KtDbObjectId id)
{
    return m_pImp->seek(id);
}

Tavo::ErrorStatus KtDbSymbolTableIterator::seek(const KtDbSymbolTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The table ------------------------------------------------------------------------------

KtDbSymbolTable::KtDbSymbolTable() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSymbolTableImp(this, 0, 8, true));
}

KtDbSymbolTable::KtDbSymbolTable(KtDbSystemInternals *)
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSymbolTable::~KtDbSymbolTable() = default;

KtDbSymbolTableImp *KtDbSymbolTable::imp() const
{
    return static_cast<KtDbSymbolTableImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSymbolTable *>(this)));
}

Tavo::ErrorStatus KtDbSymbolTable::getAt(const wchar_t *name, KtDbSymbolTableRecord *&record,
                                         KtDb::OpenMode mode, bool openErased) const
{
    return imp()->getAt(name, record, mode, openErased);
}

Tavo::ErrorStatus KtDbSymbolTable::getAt(const wchar_t *name, KtDbObjectId &id,
                                         bool getErased) const
{
    return imp()->getAt(name, id, getErased);
}

bool KtDbSymbolTable::has(const wchar_t *name) const
{
    return imp()->has(name, false);
}

bool KtDbSymbolTable::has(KtDbObjectId id) const
{
    return imp()->has(id);
}

Tavo::ErrorStatus KtDbSymbolTable::newIterator(KtDbSymbolTableIterator *&iterator, bool atBeginning,
                                               bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    (void)imp()->newIterator(iteratorImp, atBeginning, skipErased);
    iterator = new KtDbSymbolTableIterator(iteratorImp);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbSymbolTable::add(KtDbSymbolTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbSymbolTable::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    return imp()->add(id, record);
}

int KtDbSymbolTable::numRecords() const
{
    return imp()->listCount();
}

KtDbObjectId KtDbSymbolTable::recordAt(int index) const
{
    return imp()->listEntry(index);
}

Tavo::ErrorStatus KtDbSymbolTable::getAtIndex(int index, KtDbObjectId &id) const
{
    return imp()->getAtIndex(index, id);
}

Tavo::ErrorStatus KtDbSymbolTable::getIndexById(int &index, KtDbObjectId id) const
{
    return imp()->getIndexById(index, id);
}

const wchar_t *KtDbSymbolTable::dxfTableTypeName() const
{
    return L"";
}

Tavo::ErrorStatus KtDbSymbolTable::subErase(bool erasing)
{
    return imp()->subErase(erasing);
}

Tavo::ErrorStatus KtDbSymbolTable::audit(KtDbAuditInfo *auditInfo)
{
    return imp()->audit(auditInfo);
}

Tavo::ErrorStatus KtDbSymbolTable::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTable::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTable::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTable::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSymbolTable::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return imp()->applyPartialUndo(undoFiler, classObj);
}
