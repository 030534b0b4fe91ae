// The registered application table: facade, iterator and implementation.

#include "KtDbRegAppTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbFunctions.h"
#include "KtDbRegAppTableImp.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtString.h"

namespace {
KtRxObject *makeKtDbRegAppTable()
{
    return new KtDbRegAppTable;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbRegAppTable, KtDbSymbolTable, L"AcDbRegAppTable", L"AcDbSymbolTable", 19, 0,
                  0, makeKtDbRegAppTable, L"TABLE", L"VuzoduDED Classes")

// ---- The iterator ---------------------------------------------------------------------------

KtDbRegAppTableIterator::KtDbRegAppTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbRegAppTableIterator::~KtDbRegAppTableIterator() = default;

Tavo::ErrorStatus KtDbRegAppTableIterator::getRecord(KtDbRegAppTableRecord *&record,
                                                     KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = m_pImp->getRecord(generic, mode, openErased);
    return ktdbNarrowSymbolRecord(es, generic, record);
}

Tavo::ErrorStatus KtDbRegAppTableIterator::seek(const KtDbRegAppTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The table ------------------------------------------------------------------------------

KtDbRegAppTable::KtDbRegAppTable() : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbRegAppTableImp(this));
}

KtDbRegAppTable::KtDbRegAppTable(KtDbSystemInternals *)
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbRegAppTable::~KtDbRegAppTable() = default;

Tavo::ErrorStatus KtDbRegAppTable::getAt(const wchar_t *name, KtDbRegAppTableRecord *&record,
                                         KtDb::OpenMode mode, bool openErased) const
{
    KtDbSymbolTableRecord *generic = nullptr;
    const Tavo::ErrorStatus es = imp()->getAt(name, generic, mode, openErased);
    return ktdbNarrowSymbolRecord(es, generic, record);
}

Tavo::ErrorStatus KtDbRegAppTable::newIterator(KtDbRegAppTableIterator *&iterator, bool atBeginning,
                                               bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    (void)imp()->newIterator(iteratorImp, atBeginning, skipErased);
    iterator = new KtDbRegAppTableIterator(iteratorImp);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegAppTable::add(KtDbRegAppTableRecord *record)
{
    return imp()->add(record);
}

Tavo::ErrorStatus KtDbRegAppTable::add(KtDbObjectId &id, KtDbRegAppTableRecord *record)
{
    return imp()->add(id, record);
}

const wchar_t *KtDbRegAppTable::dxfTableTypeName() const
{
    return L"APPID";
}

Tavo::ErrorStatus KtDbRegAppTable::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbRegAppTableImp::KtDbRegAppTableImp(KtDbObject *facade) : KtDbSymbolTableImp(facade, 32, 8, true)
{}

KtDbRegAppTableImp::~KtDbRegAppTableImp() = default;

Tavo::ErrorStatus KtDbRegAppTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRegAppTableImp::auditDefaultObjects(KtDbAuditInfo *auditInfo)
{
    const bool fixing = auditInfo == nullptr || auditInfo->fixErrors();
    const wchar_t *const acad = L"ACAD";
    int errors = 0;
    KtDbObjectId acadId;
    if (getAt(acad, acadId, false) != Tavo::eOk) {
        if (auditInfo)
            auditInfo->printError(facade(), L"RegApp ACAD missing", L"Invalid", L"Created");
        errors = 1;
        if (fixing) {
            auto *record = new KtDbRegAppTableRecord;
            (void)record->setName(acad);
            if (add(acadId, record) == Tavo::eOk)
                (void)record->close();
            else
                delete record;
        }
    }
    // Without any record there is no first entry to compare, so nothing more is reported.
    if (listCount() > 0 && (acadId.isNull() || listEntry(0) != acadId)) {
        int position = -1;
        (void)getIndexById(position, acadId);
        if (acadId.isNull())
            position = -1;
        if (auditInfo) {
            const KtString value =
                    ktdbFormatErrMessage(L"RegApp ACAD has invalid index %d", position);
            const KtString validation = ktdbFormatErrMessage(L"Not %d", 0);
            const KtString fix = ktdbFormatErrMessage(L"Set to %d", 0);
            auditInfo->printError(facade(), value.kwszPtr(), validation.kwszPtr(), fix.kwszPtr());
        }
        ++errors;
        if (fixing && !acadId.isNull())
            (void)makeRecordFirst(acadId, 0);
    }
    if (errors > 0 && auditInfo) {
        auditInfo->errorsFound(errors);
        if (fixing)
            auditInfo->errorsFixed(errors);
    }
    return Tavo::eOk;
}
